#include "qt/viewer/find_bar.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "qt/viewer/idle_work.h"
#include "qt/viewer/scroll_bars_as_needed.h"

namespace folivex::qt {

namespace {

// Pages read per pass of the event loop while the index is built.
constexpr int kPagesPerPass = 25;
// Pages a pass when they are read from the document's text index.
constexpr int kIndexedPagesPerPass = 400;
// A pass put off by a dialog over the preview, a popup or a page being played is tried again
// this much later.
constexpr int kPutOffMs = 50;

QStringList linesOf(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s.split(QChar('\n'));
}

bool IsAscii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The characters of the Basic Multilingual Plane whose upper case is more than one character
// ("ß" is "SS", "ﬁ" is "FI").
bool UpperIsLonger(char32_t c) {
  static const std::vector<bool> longer = [] {
    std::vector<bool> table(0x10000);
    for (char32_t u = 0x80; u < 0x10000; ++u) {
      if (u >= 0xD800 && u < 0xE000) continue;
      table[u] = QString(QChar(static_cast<char16_t>(u))).toUpper().size() != 1;
    }
    return table;
  }();
  return c < 0x10000 && longer[c];
}

// Appends the form of the character c that ignores case and how it is composed: its upper case
// in lower case (Unicode's full case mapping, "ß" as "ss"), decomposed ("é" as "e" and a
// combining acute).
void AppendFolded(char32_t c, QString& out) {
  if (c < 0x80) {
    out.append(QChar(AsciiLower(static_cast<char>(c))));
    return;
  }
  // The capital I with a dot is an i, as the simple case folding has it (the full one adds a
  // combining dot, which would keep "istanbul" from finding "İstanbul").
  if (c == 0x130) {
    out.append(QChar('i'));
    return;
  }
  if (UpperIsLonger(c)) {
    out.append(QString(QChar(static_cast<char16_t>(c)))
                   .toUpper()
                   .toLower()
                   .normalized(QString::NormalizationForm_D));
    return;
  }
  const char32_t f = QChar::toLower(QChar::toUpper(c));
  if (QChar::decompositionTag(f) == QChar::Canonical || (f >= 0xAC00 && f <= 0xD7A3)) {
    out.append(QString::fromUcs4(&f, 1).normalized(QString::NormalizationForm_D));
  } else if (QChar::requiresSurrogates(f)) {
    out.append(QChar(QChar::highSurrogate(f)));
    out.append(QChar(QChar::lowSurrogate(f)));
  } else {
    out.append(QChar(static_cast<char16_t>(f)));
  }
}

// The folded form of line, letter (grapheme cluster) by letter, into key; starts[i] is where in
// line the letter begins whose form begins at key[i], -1 inside a letter's form, and
// starts[key.size()] is the line's length.
void Fold(const QString& line, QString& key, std::vector<int>& starts) {
  key.clear();
  starts.clear();
  key.reserve(line.size());
  QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, line);
  QString several;
  for (qsizetype from = 0; from < line.size();) {
    qsizetype to = letters.toNextBoundary();
    if (to <= from) to = line.size();
    const qsizetype before = key.size();
    auto codePoint = [&](qsizetype& i) {
      const char16_t u = line[i].unicode();
      if (QChar::isHighSurrogate(u) && i + 1 < to && line[i + 1].isLowSurrogate()) {
        const char32_t c = QChar::surrogateToUcs4(u, line[i + 1].unicode());
        i += 2;
        return c;
      }
      ++i;
      return static_cast<char32_t>(u);
    };
    qsizetype i = from;
    const char32_t first = codePoint(i);
    if (i == to) {
      AppendFolded(first, key);
    } else {
      // A letter of several characters (a base and its accents): folded, then put in the
      // canonical order of its accents.
      several.clear();
      AppendFolded(first, several);
      while (i < to) AppendFolded(codePoint(i), several);
      key.append(several.normalized(QString::NormalizationForm_D));
    }
    if (key.size() > before) {
      starts.push_back(static_cast<int>(from));
      starts.resize(static_cast<std::size_t>(key.size()), -1);
    }
    from = to;
  }
  starts.push_back(static_cast<int>(line.size()));
}

}  // namespace

std::vector<TextMatch> MatchesIn(const std::string& text, const QString& query) {
  std::vector<TextMatch> found;
  TextQuery(query).matchesIn(text, found);
  return found;
}

TextQuery::TextQuery(const QString& query) : query_(query) {
  const std::string q = query.toStdString();
  ascii_ = IsAscii(q);
  if (ascii_) {
    lower_ = q;
    for (char& c : lower_) c = AsciiLower(c);
  }
  std::vector<int> starts;
  Fold(query, key_, starts);
}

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
    const int length = static_cast<int>(lower_.size());
    auto search = [&](std::string_view one, int line) {
      for (std::size_t at = one.find(lower_); at != std::string_view::npos;
           at = one.find(lower_, at + lower_.size()))
        found.push_back(TextMatch{line, static_cast<int>(at), length});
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
  const QStringList lines = linesOf(text);
  for (int l = 0; l < lines.size(); ++l) matchesInLine(lines[l], l, found);
}

void TextQuery::matchesInLine(const QString& line, int index, std::vector<TextMatch>& found) const {
  if (key_.isEmpty()) return;
  Fold(line, lineKey_, lineStarts_);
  const qsizetype n = key_.size();
  for (qsizetype at = lineKey_.indexOf(key_); at >= 0;) {
    const int from = lineStarts_[static_cast<std::size_t>(at)];
    const int to = lineStarts_[static_cast<std::size_t>(at + n)];
    // A match from the beginning of a letter to the end of one.
    if (from >= 0 && to >= 0) {
      found.push_back(TextMatch{index, from, to - from});
      at = lineKey_.indexOf(key_, at + n);
    } else {
      at = lineKey_.indexOf(key_, at + 1);
    }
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
  auto* label = new QLabel(tr("Find:"), this);
  field_ = new QLineEdit(this);
  field_->setObjectName("FindText");
  field_->setPlaceholderText(tr("Text in the document"));
  field_->setClearButtonEnabled(true);
  status_ = new QLabel(this);
  status_->setObjectName("FindStatus");
  status_->setMinimumWidth(70);
  previous_ = new QToolButton(this);
  previous_->setArrowType(Qt::UpArrow);
  previous_->setToolTip(tr("Previous match (Shift+F3)"));
  next_ = new QToolButton(this);
  next_->setArrowType(Qt::DownArrow);
  next_->setToolTip(tr("Next match (F3)"));
  closer_ = new QToolButton(this);
  closer_->setText(QStringLiteral("\u2715"));
  closer_->setToolTip(tr("Close (Escape)"));
  closer_->setAutoRaise(true);
  // Named for a screen reader in the words of their label and tooltips.
  label->setBuddy(field_);
  field_->setAccessibleName(tr("Find"));
  previous_->setAccessibleName(tr("Previous match"));
  next_->setAccessibleName(tr("Next match"));
  closer_->setAccessibleName(tr("Close find bar"));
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
  idle_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, [this] {
    switch (indexSome()) {
      case Pass::More:
        idle_.start(0);
        break;
      case Pass::Blocked:
        idle_.start(kPutOffMs);
        break;
      case Pass::Done:
        break;
    }
  });
  hide();
}

void FindBar::open() {
  reveal();
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void FindBar::reveal() {
  startIndex();
  if (isHidden()) {
    setFrameGeometry();
    show();
  }
  raise();
  // The hit gone to before the bar was closed, when its page is shown.
  mark();
}

void FindBar::setFrameGeometry() {
  if (QWidget* frame = picture_.parentWidget())
    setGeometry(frame->x(), frame->y(), std::max(120, ShownWidth(*frame, vScroll_)),
                sizeHint().height());
}

void FindBar::place() {
  if (!isVisible()) return;
  setFrameGeometry();
  if (ev_.previewActive() && picture_.isEnabled()) mark();
}

void FindBar::dismiss() {
  hide();
  pending_ = 0;
  scrollToMark_ = false;
  picture_.setHighlights({});
  showStatus();
  // The focus goes back to the page.
  if (ev_.previewActive()) picture_.setFocus(Qt::OtherFocusReason);
}

void FindBar::reset() {
  idle_.stop();
  documentPages_ = -1;
  texts_.clear();
  placed_.clear();
  indexed_ = 0;
  searchedTo_ = 0;
  hits_.clear();
  current_ = -1;
  pending_ = 0;
  scrollToMark_ = false;
  showStatus();
}

void FindBar::setQuery(const QString& text) {
  field_->setText(text);
}

QString FindBar::query() const {
  return field_->text();
}

void FindBar::startIndex() {
  // Before the preview (and while it prints the whole document) there is nothing to read: the
  // pages are read once a page is shown.
  if (!ev_.previewActive()) return;
  const int pages = ev_.lastPage();
  // A new document (or the first search of this one) is read again from its first page.
  if (pages != documentPages_) {
    documentPages_ = pages;
    texts_.assign(static_cast<std::size_t>(std::max(0, pages)), {});
    placed_.assign(texts_.size(), false);
    indexed_ = 0;
    searchedTo_ = 0;
    hits_.clear();
    current_ = -1;
    picture_.setHighlights({});
    showStatus();
  }
  if (indexed_ < static_cast<int>(texts_.size()) && !idle_.isActive()) idle_.start(0);
}

FindBar::Pass FindBar::indexSome() {
  // The preview has ended, or prints the whole document: reading goes on when a page is shown.
  if (!ev_.previewActive()) return Pass::Done;
  // Nothing is read while a menu or a dialog other than the preview's own window is open, or a
  // page is being played.
  if (IdleWork::coveredFor(this) || !picture_.isEnabled()) return Pass::Blocked;
  // The document's text index answers at a fraction of reading the pages: many more pages a
  // pass.
  const int first = indexed_;
  bool fromIndex = true;
  for (; indexed_ < static_cast<int>(texts_.size()); ++indexed_) {
    if (indexed_ - first >= (fromIndex ? kIndexedPagesPerPass : kPagesPerPass)) break;
    std::vector<RenderedText>& page = texts_[static_cast<std::size_t>(indexed_)];
    page.clear();
    fromIndex = useIndex_ && ev_.recordedTexts(indexed_ + 1, [&page](std::string_view t) {
      page.push_back(RenderedText{std::string(t)});
    });
    placed_[static_cast<std::size_t>(indexed_)] = !fromIndex;
    // Without the index only the texts are wanted: the page's records are read without drawing
    // anything.
    if (!fromIndex)
      ev_.pageTexts(indexed_ + 1, [&page](const RenderedText& t) { page.push_back(t); });
  }
  search(searchedTo_);
  // A hit asked for before it was read.
  if (pending_ != 0) find(pending_);
  return indexed_ < static_cast<int>(texts_.size()) ? Pass::More : Pass::Done;
}

void FindBar::search(int fromPage) {
  const QString q = field_->text();
  // A new query searches every page read so far; more pages read search only the new ones.
  const bool newQuery = q != searched_;
  if (newQuery) fromPage = 0;
  if (fromPage == 0) hits_.clear();
  searchedTo_ = indexed_;
  if (!q.isEmpty()) {
    const TextQuery query(q);
    for (int p = fromPage; p < indexed_; ++p) hitsOn(p + 1, query, hits_);
  }
  // A search of a longer index keeps the hit gone to; a new query starts afresh.
  if (newQuery) {
    searched_ = q;
    current_ = -1;
    pending_ = 0;
    scrollToMark_ = false;
    picture_.setHighlights({});
  }
  if (current_ >= static_cast<int>(hits_.size())) current_ = -1;
  showStatus();
}

void FindBar::hitsOn(int page, const TextQuery& query, std::vector<Hit>& into) const {
  std::vector<TextMatch> found;
  const auto& texts = texts_[static_cast<std::size_t>(page - 1)];
  for (int r = 0; r < static_cast<int>(texts.size()); ++r) {
    found.clear();
    query.matchesIn(texts[static_cast<std::size_t>(r)].text, found);
    for (const TextMatch& m : found) into.push_back(Hit{page, r, m.line, m.from, m.length});
  }
}

void FindBar::placeTexts(int page) {
  const auto p = static_cast<std::size_t>(page - 1);
  if (p >= placed_.size() || placed_[p]) return;
  placed_[p] = true;
  std::vector<RenderedText> played;
  ev_.pageTexts(page, [&played](const RenderedText& t) { played.push_back(t); });
  const bool same =
      std::equal(played.begin(), played.end(), texts_[p].begin(), texts_[p].end(),
                 [](const RenderedText& a, const RenderedText& b) { return a.text == b.text; });
  texts_[p] = std::move(played);
  if (same || searched_.isEmpty()) return;
  // The page plays other texts than it recorded (a record that cannot be played): its hits are
  // those of the texts played, and the hit shown becomes the page's first.
  const auto begin =
      std::find_if(hits_.begin(), hits_.end(), [&](const Hit& h) { return h.page >= page; });
  const auto end = std::find_if(begin, hits_.end(), [&](const Hit& h) { return h.page > page; });
  const int at = static_cast<int>(begin - hits_.begin());
  const int removed = static_cast<int>(end - begin);
  std::vector<Hit> found;
  hitsOn(page, TextQuery(searched_), found);
  const auto inserted = hits_.erase(begin, end);
  hits_.insert(inserted, found.begin(), found.end());
  const int added = static_cast<int>(found.size());
  if (current_ >= at && current_ < at + removed)
    current_ = added > 0 ? at : -1;
  else if (current_ >= at + removed)
    current_ += added - removed;
  showStatus();
}

void FindBar::showStatus() {
  // Until every page has been read, the count is the count so far.
  const bool searching = !indexed();
  QString text;
  if (field_->text().isEmpty())
    text.clear();
  else if (hits_.empty())
    text = searching ? tr("Searching\u2026") : tr("No matches");
  else if (current_ < 0)
    text = hits_.size() == 1 ? tr("1 match") : tr("%1 matches").arg(hits_.size());
  else
    text = tr("%1 of %2").arg(current_ + 1).arg(hits_.size());
  if (searching && !hits_.empty()) text += QChar(0x2026);
  status_->setText(text);
}

QString FindBar::status() const {
  return status_->text();
}

void FindBar::findNext() {
  reveal();
  find(1);
}

void FindBar::findPrevious() {
  reveal();
  find(-1);
}

void FindBar::find(int direction) {
  pending_ = tryFind(direction) ? 0 : direction;
  showStatus();
}

bool FindBar::tryFind(int direction) {
  const bool complete = indexed();
  if (hits_.empty()) return complete;
  const int count = static_cast<int>(hits_.size());
  const int page = ev_.page();
  // From the hit gone to while its page is shown; from the page shown once the page has been
  // changed otherwise.
  const bool fromHit = current_ >= 0 && hits_[static_cast<std::size_t>(current_)].page == page;
  int index = -1;
  if (direction > 0) {
    if (fromHit) {
      if (current_ + 1 < count) index = current_ + 1;
    } else {
      auto it =
          std::find_if(hits_.begin(), hits_.end(), [&](const Hit& h) { return h.page >= page; });
      if (it != hits_.end()) index = static_cast<int>(it - hits_.begin());
    }
    // Round to the first hit once there is surely none after.
    if (index < 0) {
      if (!complete) return false;
      index = 0;
    }
  } else {
    if (fromHit) {
      index = current_ - 1;
    } else {
      // The pages are read from the first on: the hits up to the page shown are all known once
      // it has been read.
      if (!complete && indexed_ < page) return false;
      auto it =
          std::find_if(hits_.rbegin(), hits_.rend(), [&](const Hit& h) { return h.page <= page; });
      if (it != hits_.rend()) index = static_cast<int>(hits_.rend() - it) - 1;
    }
    if (index < 0) {
      if (!complete) return false;
      index = count - 1;
    }
  }
  goTo(index);
  return true;
}

void FindBar::goTo(int index) {
  current_ = index;
  scrollToMark_ = true;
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
  // A hidden bar marks nothing.
  if (isHidden()) return;
  // A bar opened before the preview began reads the document once its first page is shown.
  startIndex();
  mark();
}

QRectF FindBar::hitRect(const Hit& hit) const {
  const auto& page = texts_[static_cast<std::size_t>(hit.page - 1)];
  const RenderedText& t = page[static_cast<std::size_t>(hit.record)];
  const QString line = linesOf(t.text).value(hit.line);
  const double zoom = ev_.zoom();
  // The text is drawn in its font at the zoomed size; measured here at the picture's logical
  // resolution.
  QFont font(QString::fromStdString(t.fontName));
  font.setPointSizeF(std::max(0.1, static_cast<double>(t.fontSize) * zoom));
  font.setBold(t.bold);
  font.setItalic(t.italic);
  const QFontMetricsF metrics(font, &picture_);
  // The text's first line begins at its position; each line after it at the page's left edge,
  // where a line's end takes the position on the picture (the left of its scale).
  const double left = hit.line == 0 ? t.x * zoom / picture_.twipsPerPixelX() : 0.0;
  const double top = t.y * zoom / picture_.twipsPerPixelY() + hit.line * metrics.height();
  const QString word = line.mid(hit.from, hit.length);
  const double from = left + metrics.horizontalAdvance(line.left(hit.from));
  const QRectF advance(from, top, metrics.horizontalAdvance(word), metrics.height());
  // An italic letter reaches beyond its advance, an accent above the line: the ink as well.
  const QRectF ink = metrics.tightBoundingRect(word).translated(from, top + metrics.ascent());
  return ink.isEmpty() ? advance : advance.united(ink);
}

void FindBar::mark() {
  if (isHidden() || current_ < 0 || current_ >= static_cast<int>(hits_.size()) ||
      hits_[static_cast<std::size_t>(current_)].page != ev_.page()) {
    picture_.setHighlights({});
    keepClearOf(QRectF());
    return;
  }
  // The hit's text in its place and font, as the page plays it.
  placeTexts(hits_[static_cast<std::size_t>(current_)].page);
  if (current_ < 0 || hits_[static_cast<std::size_t>(current_)].page != ev_.page()) {
    picture_.setHighlights({});
    keepClearOf(QRectF());
    return;
  }
  const QRectF box = hitRect(hits_[static_cast<std::size_t>(current_)]).adjusted(-2, -1, 2, 1);
  picture_.setHighlights({box});
  // Only a hit just gone to is scrolled into view: the same page shown again (at another zoom,
  // after printing, entered by the wheel) keeps the place the user has.
  if (scrollToMark_) {
    scrollToMark_ = false;
    scrollTo(box);
  }
  keepClearOf(box);
}

void FindBar::scrollTo(const QRectF& box) {
  // The hit a third of the way down the frame (below this bar).
  QWidget* frame = picture_.parentWidget();
  if (!frame) return;
  const double shownHeight = visibleHeight();
  const double visibleWidth = ShownWidth(*frame, vScroll_);
  // A bar's end (90) moves the picture by all of it that is beyond the frame, as the control's
  // scroll handlers do.
  const double overhangY = picture_.height() - frame->height();
  const double overhangX = picture_.width() - frame->width();
  const double shownTop = -picture_.y();
  const double shownLeft = -picture_.x();
  if (overhangY > 0 && (box.top() < shownTop + height() || box.bottom() > shownTop + shownHeight)) {
    const double want = (box.top() - shownHeight / 3) / overhangY * 90;
    vScroll_.setValue(std::clamp(static_cast<int>(std::lround(want)), 0, 90));
  }
  if (overhangX > 0 && (box.left() < shownLeft || box.right() > shownLeft + visibleWidth)) {
    const double want = (box.left() - visibleWidth / 4) / overhangX * 90;
    hScroll_.setValue(std::clamp(static_cast<int>(std::lround(want)), 0, 90));
  }
}

int FindBar::visibleHeight() const {
  const QWidget* frame = picture_.parentWidget();
  if (!frame) return hScroll_.y();
  return vScroll_.x() > 0 ? ShownHeight(*frame, hScroll_) : frame->height();
}

void FindBar::keepClearOf(const QRectF& box) {
  QWidget* frame = picture_.parentWidget();
  QWidget* owner = parentWidget();
  if (!frame || !owner || isHidden()) return;
  // The bar's place is the top of the frame; a hit there that scrolling cannot bring out from
  // under it (a page that fits the frame, a text at the page's top) has the bar at the bottom
  // of the part of the frame that shows the page.
  const int top = frame->y();
  const int bottom = frame->y() + visibleHeight() - height();
  int y = top;
  if (!box.isEmpty() && bottom > top + height()) {
    const QRectF onOwner = box.translated(picture_.mapTo(owner, QPoint(0, 0)));
    if (onOwner.intersects(QRectF(x(), top, width(), height())) &&
        !onOwner.intersects(QRectF(x(), bottom, width(), height())))
      y = bottom;
  }
  if (y != this->y()) move(x(), y);
}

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
