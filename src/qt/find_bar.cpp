/*
 * Reads the texts of the previewed document in small passes of the event loop, finds the query in
 * them and walks from hit to hit. startIndex sizes the per-page store, a single-shot timer runs
 * indexSome until every page is read, and each pass searches just its new pages. Typing searches
 * again from the first page read. A move sets the current hit and either marks it at once or asks
 * for its page, whose pageShown call then marks it. Hits stay in page order, which the next and
 * previous moves rely on.
 */
#include "find_bar.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace folivex::qt {

namespace {

// Pages read per pass of the event loop while the index is built.
constexpr int kPagesPerPass = 25;

// CR LF is reduced first: replacing single CRs before it would turn "a\r\nb" into three lines
// instead of two. hitRect splits with this too, so its line numbers must agree with those
// matchesIn counts.
QStringList linesOf(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s.split(QChar('\n'));
}

// In UTF-8 every byte of a character beyond ASCII is 0x80 or more, so one such byte settles it. An
// empty string counts as ASCII.
bool IsAscii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// Prepares the query anew on each call; for many texts, keep one TextQuery instead, as search
// does.
std::vector<TextMatch> MatchesIn(const std::string& text, const QString& query) {
  std::vector<TextMatch> found;
  TextQuery(query).matchesIn(text, found);
  return found;
}

// The lowered form is made only for an all-ASCII query; otherwise lower_ stays empty and matchesIn
// takes the UTF-16 path.
TextQuery::TextQuery(const QString& query) : query_(query) {
  const std::string q = query.toStdString();
  ascii_ = IsAscii(q);
  if (ascii_) {
    lower_ = q;
    for (char& c : lower_) c = AsciiLower(c);
  }
}

// An empty query must return here: the ASCII search steps on by the query's length and would never
// advance. The lowered text is kept in the mutable text_, so one TextQuery must not be used by two
// threads at once, const or not.
void TextQuery::matchesIn(const std::string& text, std::vector<TextMatch>& found) const {
  if (query_.isEmpty()) return;
  // Both in ASCII, as report texts mostly are: a letter matches its other case only, and the
  // text is searched as it is, without a copy in UTF-16. One pass lowers the text, sees
  // whether it is all ASCII and whether it has more than one line.
  bool ascii = ascii_;
  bool severalLines = false;
  if (ascii) {
    text_.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      severalLines = severalLines || c == '\r' || c == '\n';
      text_[i] = AsciiLower(c);
    }
  }
  if (ascii) {
    // Steps past the whole match, so "aa" in "aaaa" is found at 0 and 2, not at 1. In ASCII a byte
    // offset equals a QString index, so both paths give hitRect the same kind of position.
    auto search = [&](std::string_view one, int line) {
      for (std::size_t at = one.find(lower_); at != std::string_view::npos;
           at = one.find(lower_, at + lower_.size()))
        found.push_back(TextMatch{line, static_cast<int>(at)});
    };
    const std::string_view all(text_);
    if (!severalLines) {
      search(all, 0);
      return;
    }
    int line = 0;
    for (std::size_t start = 0;;) {
      const std::size_t brk = all.find_first_of("\r\n", start);
      search(all.substr(start, brk == std::string_view::npos ? brk : brk - start), line);
      if (brk == std::string_view::npos) break;
      start = brk + (all[brk] == '\r' && brk + 1 < all.size() && all[brk + 1] == '\n' ? 2 : 1);
      ++line;
    }
    return;
  }
  // With a character beyond ASCII on either side, Qt compares the case, and positions count UTF-16
  // units, which need not equal bytes.
  const QStringList lines = linesOf(text);
  for (int l = 0; l < lines.size(); ++l) {
    for (qsizetype at = lines[l].indexOf(query_, 0, Qt::CaseInsensitive); at >= 0;
         at = lines[l].indexOf(query_, at + query_.size(), Qt::CaseInsensitive))
      found.push_back(TextMatch{l, static_cast<int>(at)});
  }
}

FindBar::FindBar(WindowEvents& events, PicturePreview& picture, QScrollBar& hScroll,
                 QScrollBar& vScroll, QWidget* parent)
    : QFrame(parent), ev_(events), picture_(picture), hScroll_(hScroll), vScroll_(vScroll) {
  setObjectName("FindBar");
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);
  auto* label = new QLabel(QStringLiteral("Find:"), this);
  field_ = new QLineEdit(this);
  field_->setObjectName("FindText");
  field_->setPlaceholderText(QStringLiteral("Text in the document"));
  field_->setClearButtonEnabled(true);
  status_ = new QLabel(this);
  status_->setObjectName("FindStatus");
  status_->setMinimumWidth(70);
  previous_ = new QToolButton(this);
  previous_->setArrowType(Qt::UpArrow);
  previous_->setToolTip(QStringLiteral("Previous match (Shift+F3)"));
  next_ = new QToolButton(this);
  next_->setArrowType(Qt::DownArrow);
  next_->setToolTip(QStringLiteral("Next match (F3)"));
  closer_ = new QToolButton(this);
  closer_->setText(QStringLiteral("\u2715"));
  closer_->setToolTip(QStringLiteral("Close (Escape)"));
  closer_->setAutoRaise(true);
  row->addWidget(label);
  row->addWidget(field_, 1);
  row->addWidget(status_);
  row->addWidget(previous_);
  row->addWidget(next_);
  row->addWidget(closer_);
  connect(field_, &QLineEdit::textChanged, this, [this] { search(0); });
  connect(previous_, &QToolButton::clicked, this, &FindBar::findPrevious);
  connect(next_, &QToolButton::clicked, this, &FindBar::findNext);
  connect(closer_, &QToolButton::clicked, this, &FindBar::dismiss);
  // An interval of 0 fires once the pending events are handled, so the window stays responsive
  // between passes. Being single-shot, the timer runs on only while indexSome reports pages left.
  idle_.setInterval(0);
  idle_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, [this] {
    if (indexSome()) idle_.start();
  });
  hide();
}

void FindBar::open() {
  startIndex();
  show();
  raise();
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

// The texts, hits and current hit are kept, so reading may go on while hidden, and after reopening
// on the same document the next move continues from that hit.
void FindBar::dismiss() {
  hide();
  picture_.setHighlights({});
  // The focus goes back to the page.
  if (ev_.previewActive()) picture_.setFocus(Qt::OtherFocusReason);
}

// A documentPages_ of -1 equals no page count, so the next startIndex reads afresh even when the
// next document has as many pages as the last.
void FindBar::reset() {
  idle_.stop();
  documentPages_ = -1;
  texts_.clear();
  indexed_ = 0;
  hits_.clear();
  current_ = -1;
  showStatus();
}

void FindBar::setQuery(const QString& text) {
  field_->setText(text);
}

QString FindBar::query() const {
  return field_->text();
}

// Can be called on every page shown: while the page count is unchanged it keeps what was read and
// only restarts the timer if pages remain.
void FindBar::startIndex() {
  const int pages = ev_.previewActive() ? ev_.lastPage() : 0;
  // A new document (or the first search of this one) is read again from its first page.
  if (pages != documentPages_ || !ev_.previewActive()) {
    documentPages_ = pages;
    texts_.assign(static_cast<std::size_t>(std::max(0, pages)), {});
    indexed_ = 0;
    searchedTo_ = 0;
    hits_.clear();
    current_ = -1;
  }
  if (indexed_ < static_cast<int>(texts_.size())) idle_.start();
}

// Reads and searches one batch and returns whether pages remain; 60 pages take passes of 25, 25
// and 10. While a dialog or popup is open or the picture is disabled it reads nothing and lets the
// timer stop; the next startIndex resumes at indexed_.
bool FindBar::indexSome() {
  if (!ev_.previewActive() || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget() || !picture_.isEnabled())
    return false;
  const int end = std::min(static_cast<int>(texts_.size()), indexed_ + kPagesPerPass);
  for (; indexed_ < end; ++indexed_) {
    std::vector<RenderedText>& page = texts_[static_cast<std::size_t>(indexed_)];
    page.clear();
    // Only the texts are wanted: the page's records are read without drawing anything.
    ev_.pageTexts(indexed_ + 1, [&page](const RenderedText& t) { page.push_back(t); });
  }
  search(searchedTo_);
  return indexed_ < static_cast<int>(texts_.size());
}

// The dynamic property "lastQuery" holds the query that hits_ belongs to. It is compared twice,
// first to choose the starting page and then to drop the current hit, so it may be updated only in
// the second place.
void FindBar::search(int fromPage) {
  const QString q = field_->text();
  // A new query searches every page read so far; more pages read search only the new ones.
  if (q != property("lastQuery").toString()) fromPage = 0;
  if (fromPage == 0) hits_.clear();
  searchedTo_ = indexed_;
  if (!q.isEmpty()) {
    const TextQuery query(q);
    std::vector<TextMatch> found;
    for (int p = fromPage; p < indexed_; ++p) {
      const auto& page = texts_[static_cast<std::size_t>(p)];
      for (int r = 0; r < static_cast<int>(page.size()); ++r) {
        found.clear();
        query.matchesIn(page[static_cast<std::size_t>(r)].text, found);
        for (const TextMatch& m : found)
          hits_.push_back(Hit{p + 1, r, m.line, m.from, static_cast<int>(q.size())});
      }
    }
  }
  // A search of a longer index keeps the hit gone to; a new query starts afresh.
  if (q != property("lastQuery").toString()) {
    setProperty("lastQuery", q);
    current_ = -1;
    moved_ = false;
    picture_.setHighlights({});
  }
  if (current_ >= static_cast<int>(hits_.size())) current_ = -1;
  showStatus();
}

void FindBar::showStatus() {
  QString text;
  if (field_->text().isEmpty())
    text.clear();
  else if (hits_.empty())
    text = indexed() ? QStringLiteral("No matches") : QStringLiteral("Searching…");
  else if (current_ < 0)
    text = QStringLiteral("%1 matches").arg(hits_.size());
  else
    text = QStringLiteral("%1 of %2").arg(current_ + 1).arg(hits_.size());
  status_->setText(text);
}

QString FindBar::status() const {
  return status_->text();
}

// With hits on pages 3 and 7, page 5 leads to the one on 7, while page 8 has none after it and
// wraps to the first.
void FindBar::findNext() {
  if (hits_.empty()) return;
  if (current_ < 0) {
    // The first hit on or after the page shown.
    const int page = ev_.page();
    auto it =
        std::find_if(hits_.begin(), hits_.end(), [&](const Hit& h) { return h.page >= page; });
    goTo(it == hits_.end() ? 0 : static_cast<int>(it - hits_.begin()));
  } else {
    goTo((current_ + 1) % static_cast<int>(hits_.size()));
  }
}

// Searches backwards for the last hit on or before the page shown, else wraps to the last one. The
// distance to rend less one is the forward index: the second from the end of 5 hits gives 4 - 1 =
// 3.
void FindBar::findPrevious() {
  if (hits_.empty()) return;
  if (current_ < 0) {
    const int page = ev_.page();
    auto it =
        std::find_if(hits_.rbegin(), hits_.rend(), [&](const Hit& h) { return h.page <= page; });
    goTo(it == hits_.rend() ? static_cast<int>(hits_.size()) - 1
                            : static_cast<int>(hits_.rend() - it) - 1);
  } else {
    goTo((current_ + static_cast<int>(hits_.size()) - 1) % static_cast<int>(hits_.size()));
  }
}

// Needs a valid index into hits_. The current hit is set before the page is changed, because
// pageShown marks whatever is current.
void FindBar::goTo(int index) {
  current_ = index;
  moved_ = true;
  showStatus();
  const Hit& hit = hits_[static_cast<std::size_t>(index)];
  if (hit.page != ev_.page()) {
    picture_.setHighlights({});
    // The page changes the way the page box changes it; the mark follows once it is shown.
    ev_.pageChosen(hit.page);
    return;
  }
  mark();
}

void FindBar::pageShown(int) {
  if (!isVisible()) return;
  // A bar opened before the preview began reads the document once its first page is shown.
  startIndex();
  if (current_ >= 0) mark();
}

// Positions are in twips: an x of 1440 at 15 twips per pixel is 96 pixels at zoom 1 and 192 at
// zoom 2. Text before the match is measured to find its left edge.
QRectF FindBar::hitRect(const Hit& hit) const {
  const auto& page = texts_[static_cast<std::size_t>(hit.page - 1)];
  const RenderedText& t = page[static_cast<std::size_t>(hit.record)];
  const QString line = linesOf(t.text)[hit.line];
  const double zoom = ev_.zoom();
  // The text is drawn in its font at the zoomed size; measured here at the picture's logical
  // resolution.
  QFont font(QString::fromStdString(t.fontName));
  // Keeps the size above zero, which QFont requires.
  font.setPointSizeF(std::max(0.1, static_cast<double>(t.fontSize) * zoom));
  font.setBold(t.bold);
  font.setItalic(t.italic);
  const QFontMetricsF metrics(font, &picture_);
  const double left = t.x * zoom / picture_.twipsPerPixelX();
  const double top = t.y * zoom / picture_.twipsPerPixelY() + hit.line * metrics.height();
  return QRectF(left + metrics.horizontalAdvance(line.left(hit.from)), top,
                metrics.horizontalAdvance(line.mid(hit.from, hit.length)), metrics.height());
}

void FindBar::mark() {
  if (current_ < 0 || current_ >= static_cast<int>(hits_.size())) return;
  const Hit& hit = hits_[static_cast<std::size_t>(current_)];
  if (hit.page != ev_.page()) {
    picture_.setHighlights({});
    return;
  }
  const QRectF box = hitRect(hit).adjusted(-2, -1, 2, 1);
  picture_.setHighlights({box});
  // Scrolls the hit into view, a third of the way down the frame (below this bar).
  QWidget* frame = picture_.parentWidget();
  if (!frame) return;
  // The scroll bars' own positions give the edges of the visible area.
  const double visibleHeight = vScroll_.x() > 0 ? hScroll_.y() : frame->height();
  const double visibleWidth = vScroll_.x();
  const double overhangY = picture_.height() - visibleHeight;
  const double overhangX = picture_.width() - visibleWidth;
  const double shownTop = -picture_.y();
  const double shownLeft = -picture_.x();
  if (overhangY > 0 &&
      (box.top() < shownTop + height() || box.bottom() > shownTop + visibleHeight)) {
    // The scroll value is a share of the overhang, scaled to 0 to 90. With a picture 1200 high,
    // 600 visible and a hit at 500, it is (500 - 200) / 600 * 90 = 45. The test above also counts
    // a hit beneath this bar as out of view.
    const double want = (box.top() - visibleHeight / 3) / overhangY * 90;
    vScroll_.setValue(std::clamp(static_cast<int>(std::lround(want)), 0, 90));
  }
  if (overhangX > 0 && (box.left() < shownLeft || box.right() > shownLeft + visibleWidth)) {
    const double want = (box.left() - visibleWidth / 4) / overhangX * 90;
    hScroll_.setValue(std::clamp(static_cast<int>(std::lround(want)), 0, 90));
  }
}

// Keys the text field leaves unhandled arrive here from it as its parent.
void FindBar::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
      if (event->modifiers() & Qt::ShiftModifier)
        findPrevious();
      else
        findNext();
      return;
    case Qt::Key_Escape:
      dismiss();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}

}  // namespace folivex::qt
