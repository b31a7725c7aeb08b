#include "qt/viewer/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <map>

#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_widget.h"
#include "qt/viewer/scroll_bars_as_needed.h"
#include "qt/viewer/thumbnail_strip.h"

namespace folivex::qt {

namespace {

// --- the texts of a page ----------------------------------------------------------------------

QStringList LinesOf(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s.split(QChar('\n'));
}

// The font a text is drawn in on the picture at zoom, measured at the picture's logical
// resolution (as the find bar measures its hits).
QFont FontOf(const RenderedText& t, double zoom) {
  QFont font(QString::fromStdString(t.fontName));
  font.setPointSizeF(std::max(0.1, static_cast<double>(t.fontSize) * zoom));
  font.setBold(t.bold);
  font.setItalic(t.italic);
  return font;
}

}  // namespace

PageReading::PageReading(std::vector<RenderedText> texts) : texts_(std::move(texts)) {
  std::stable_sort(texts_.begin(), texts_.end(), [](const RenderedText& a, const RenderedText& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  for (int r = 0; r < static_cast<int>(texts_.size()); ++r) {
    const RenderedText& t = texts_[static_cast<std::size_t>(r)];
    if (r > 0) text_ += texts_[static_cast<std::size_t>(r - 1)].y == t.y ? QChar(' ') : QChar('\n');
    const QStringList lines = LinesOf(t.text);
    for (int l = 0; l < lines.size(); ++l) {
      if (l > 0) text_ += QChar('\n');
      runs_.push_back(Run{static_cast<int>(text_.size()), lines[l], r, l});
      text_ += lines[l];
    }
  }
}

const PageReading::Run* PageReading::runAt(int offset) const {
  auto it = std::upper_bound(runs_.begin(), runs_.end(), offset,
                             [](int o, const Run& run) { return o < run.start; });
  if (it == runs_.begin()) return nullptr;
  const Run& run = *(it - 1);
  return offset < run.start + run.line.size() ? &run : nullptr;
}

// --- where the picture's texts come from ------------------------------------------------------

PageTextSource::PageTextSource(PicturePreview& picture, WindowEvents& events, QScrollBar& hScroll,
                               QScrollBar& vScroll)
    : QObject(&picture), picture_(picture), ev_(events), hScroll_(hScroll), vScroll_(vScroll) {
  setObjectName("PageTextSource");
}

const PageReading& PageTextSource::reading() {
  if (!ev_.previewActive() || page_ < 1) {
    if (readPage_ != 0) {
      reading_ = PageReading();
      readPage_ = 0;
    }
    return reading_;
  }
  if (page_ != readPage_ || readGeneration_ != generation_) {
    std::vector<RenderedText> texts;
    // Only the texts are read: nothing is drawn, and nothing of the control changes.
    const bool read = ev_.pageTexts(page_, [&texts](const RenderedText& t) { texts.push_back(t); });
    reading_ = PageReading(std::move(texts));
    // A page that could not be read now (a render going on) is read again when next asked for.
    readPage_ = read ? page_ : 0;
    readGeneration_ = generation_;
  }
  return reading_;
}

PageTextSource::Measure PageTextSource::measure(const PageReading::Run& run) {
  // Text is drawn on the picture's image, which has its device pixels, and laid out in the
  // font's metrics at that resolution: measured there, in logical pixels after.
  const qreal ratio = picture_.devicePixelRatio();
  const double dpiX = picture_.logicalDpiX() * ratio;
  const double dpiY = picture_.logicalDpiY() * ratio;
  constexpr double kMetresPerInch = 0.0254;
  const int perMetreX = static_cast<int>(std::lround(dpiX / kMetresPerInch));
  const int perMetreY = static_cast<int>(std::lround(dpiY / kMetresPerInch));
  if (device_.isNull() || device_.dotsPerMeterX() != perMetreX ||
      device_.dotsPerMeterY() != perMetreY) {
    device_ = QImage(1, 1, QImage::Format_RGB32);
    device_.setDotsPerMeterX(perMetreX);
    device_.setDotsPerMeterY(perMetreY);
  }
  const RenderedText& t = reading_.texts()[static_cast<std::size_t>(run.record)];
  const double zoom = ev_.zoom();
  Measure m{QFontMetricsF(FontOf(t, zoom), &device_), ratio, {}};
  // A text's first line begins at its position, each line after it at the page's left edge.
  const double left = run.lineIndex == 0 ? t.x * zoom / picture_.twipsPerPixelX() : 0.0;
  const double height = m.metrics.height() / ratio;
  const double top = t.y * zoom / picture_.twipsPerPixelY() + run.lineIndex * height;
  m.line = QRectF(left, top, m.advance(run.line), height);
  return m;
}

QRectF PageTextSource::characterBox(int offset) {
  const PageReading::Run* run = reading().runAt(offset);
  if (!run) return {};
  const Measure m = measure(*run);
  // From where the line's shaping puts the character to where it puts the next one.
  const int at = offset - run->start;
  const double from = m.line.left() + m.advance(run->line.left(at));
  const double to = m.line.left() + m.advance(run->line.left(at + 1));
  return QRectF(from, m.line.top(), std::max(0.0, to - from), m.line.height());
}

int PageTextSource::offsetAt(QPointF point) {
  for (const PageReading::Run& run : reading().runs()) {
    const Measure m = measure(run);
    if (!m.line.contains(point)) continue;
    for (int i = 0; i < run.line.size(); ++i)
      if (point.x() < m.line.left() + m.advance(run.line.left(i + 1))) return run.start + i;
  }
  return -1;
}

void PageTextSource::scrollTo(int from, int to) {
  QRectF box;
  for (int i = from; i <= std::max(from, to - 1); ++i) box = box.united(characterBox(i));
  QWidget* frame = picture_.parentWidget();
  if (box.isEmpty() || !frame) return;
  // The control's scroll handlers move the picture by all of it beyond the frame at 90.
  const double overhangY = picture_.height() - frame->height();
  const double overhangX = picture_.width() - frame->width();
  const double shownTop = -picture_.y();
  const double shownLeft = -picture_.x();
  const double shownHeight = vScroll_.x() > 0 ? ShownHeight(*frame, hScroll_) : frame->height();
  const double shownWidth = vScroll_.x() > 0 ? ShownWidth(*frame, vScroll_) : frame->width();
  if (overhangY > 0 && (box.top() < shownTop || box.bottom() > shownTop + shownHeight)) {
    const double want = (box.top() - shownHeight / 3) / overhangY * 90;
    vScroll_.setValue(std::clamp(static_cast<int>(std::lround(want)), 0, 90));
  }
  if (overhangX > 0 && (box.left() < shownLeft || box.right() > shownLeft + shownWidth)) {
    const double want = (box.left() - shownWidth / 4) / overhangX * 90;
    hScroll_.setValue(std::clamp(static_cast<int>(std::lround(want)), 0, 90));
  }
}

namespace {

// --- the picture --------------------------------------------------------------------------------

// The preview picture: a page (named after its number by the window) whose texts are read as one
// read-only text.
class PictureAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit PictureAccessible(PicturePreview* picture)
      : QAccessibleWidget(picture, QAccessible::Graphic) {}

  QAccessible::Role role() const override {
    return source() ? QAccessible::Document : QAccessible::Graphic;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (source()) {
      s.readOnly = true;
      s.multiLine = true;
      s.selectableText = true;
    }
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && source())
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The text: nothing can be selected in it, and its cursor is the reader's.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return std::min(cursor_, characterCount()); }
  void setCursorPosition(int position) override {
    cursor_ = std::clamp(position, 0, characterCount());
  }

  QString text(int startOffset, int endOffset) const override {
    const QString& all = whole();
    if (endOffset < 0 || endOffset > all.size()) endOffset = static_cast<int>(all.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(whole().size()); }

  QRect characterRect(int offset) const override {
    PageTextSource* s = source();
    if (!s) return {};
    const QRectF box = s->characterBox(offset);
    if (box.isEmpty()) return {};
    // Whole pixels nearest to the box's edges, so that the pixels of one character are not
    // another's as well.
    const int left = static_cast<int>(std::lround(box.left()));
    const int top = static_cast<int>(std::lround(box.top()));
    const QRect pixels(left, top, std::max(1, static_cast<int>(std::lround(box.right())) - left),
                       std::max(1, static_cast<int>(std::lround(box.bottom())) - top));
    return pixels.translated(s->picture().mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& point) const override {
    PageTextSource* s = source();
    if (!s) return -1;
    // The middle of the screen pixel the point names.
    return s->offsetAt(QPointF(point - s->picture().mapToGlobal(QPoint(0, 0))) + QPointF(0.5, 0.5));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    if (PageTextSource* s = source()) s->scrollTo(startIndex, endIndex);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    PageTextSource* s = source();
    if (!s) return {};
    const PageReading& r = s->reading();
    const PageReading::Run* run = r.runAt(offset);
    if (!run) return {};
    *startOffset = run->start;
    *endOffset = run->start + static_cast<int>(run->line.size());
    const RenderedText& t = r.texts()[static_cast<std::size_t>(run->record)];
    QString a = QStringLiteral("font-family:\"%1\";font-size:%2pt;")
                    .arg(QString::fromStdString(t.fontName))
                    .arg(static_cast<double>(t.fontSize));
    if (t.bold) a += QStringLiteral("font-weight:bold;");
    if (t.italic) a += QStringLiteral("font-style:italic;");
    return a;
  }

 private:
  PageTextSource* source() const {
    return widget() ? widget()->findChild<PageTextSource*>(QString(), Qt::FindDirectChildrenOnly)
                    : nullptr;
  }
  const QString& whole() const {
    static const QString none;
    PageTextSource* s = source();
    return s ? s->reading().text() : none;
  }

  int cursor_ = 0;
};

// --- the thumbnail strip ------------------------------------------------------------------------

// One page of the strip: named after the page, selected while it is the page shown; pressing it
// goes to the page as a click on it does.
class ThumbnailAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ThumbnailAccessible(ThumbnailStrip* strip, int page) : strip_(strip), page_(page) {}

  bool isValid() const override { return strip_ && page_ >= 1 && page_ <= strip_->pageCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return strip_ && strip_->window() ? strip_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return strip_ ? QAccessible::queryAccessibleInterface(strip_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return PreviewAccessibility::tr("Page %1").arg(page_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect cell = strip_->cellRect(page_);
    return cell.translated(strip_->viewport()->mapToGlobal(QPoint(0, 0)));
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.selected = strip_->currentPage() == page_;
    if (!strip_->isVisible()) s.invisible = true;
    if (!strip_->viewport()->rect().intersects(strip_->cellRect(page_))) s.offscreen = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid()) strip_->choosePage(page_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<ThumbnailStrip> strip_;
  int page_;
};

// The strip: a list whose items are its pages (made when asked for, kept until the strip goes or
// the document has another number of pages).
class ThumbnailStripAccessible : public QAccessibleWidget {
 public:
  explicit ThumbnailStripAccessible(ThumbnailStrip* strip)
      : QAccessibleWidget(strip, QAccessible::List) {}
  ~ThumbnailStripAccessible() override { dropItems(); }

  int childCount() const override { return strip() ? strip()->pageCount() : 0; }
  QAccessibleInterface* child(int index) const override {
    if (!strip() || index < 0 || index >= strip()->pageCount()) return nullptr;
    if (itemsFor_ != strip()->pageCount()) {
      dropItems();
      itemsFor_ = strip()->pageCount();
    }
    auto it = items_.find(index);
    if (it == items_.end()) {
      auto* item = new ThumbnailAccessible(strip(), index + 1);
      it = items_.emplace(index, QAccessible::registerAccessibleInterface(item)).first;
    }
    return QAccessible::accessibleInterface(it->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : items_)
      if (QAccessible::accessibleInterface(id) == child) return index;
    return -1;
  }
  // The page shown, while the strip has the focus.
  QAccessibleInterface* focusChild() const override {
    if (!strip() || !strip()->hasFocus() || strip()->currentPage() < 1) return nullptr;
    return child(strip()->currentPage() - 1);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!strip()) return nullptr;
    const int page = strip()->pageAt(strip()->viewport()->mapFromGlobal(QPoint(x, y)));
    return page > 0 ? child(page - 1) : nullptr;
  }

 private:
  ThumbnailStrip* strip() const { return qobject_cast<ThumbnailStrip*>(object()); }
  void dropItems() const {
    for (const auto& [index, id] : items_) QAccessible::deleteAccessibleInterface(id);
    items_.clear();
  }

  mutable std::map<int, QAccessible::Id> items_;
  mutable int itemsFor_ = -1;
};

// --- a combo box named for what it chooses -----------------------------------------------------

// The mark of a combo box that NameComboBoxForWhatItChooses has asked for.
constexpr char kNamedComboBox[] = "folivexNamedForWhatItChooses";

// As Qt's own combo box interface (its list and its edit field as children, the entry as its
// value, the list opened by a press), named for what it chooses.
class NamedComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit NamedComboBoxAccessible(QComboBox* box)
      : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text()
                                                      : box()->currentText();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = box()->view() && box()->view()->isVisible();
    s.editable = box()->isEditable();
    return s;
  }
  int childCount() const override { return box()->lineEdit() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->lineEdit())
      return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == box()->view()) return 0;
    if (box()->lineEdit() && child->object() == box()->lineEdit()) return 1;
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    return box()->isEditable() ? child(1) : nullptr;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == showMenuAction() || name == pressAction()) {
      if (box()->view()->isVisible())
        box()->hidePopup();
      else
        box()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(object()); }
};

QAccessibleInterface* Factory(const QString& key, QObject* object) {
  if (key == QLatin1String("QComboBox") && object->property(kNamedComboBox).toBool()) {
    if (auto* box = qobject_cast<QComboBox*>(object)) return new NamedComboBoxAccessible(box);
  }
  if (key == QLatin1String(ThumbnailStrip::staticMetaObject.className())) {
    if (auto* strip = qobject_cast<ThumbnailStrip*>(object))
      return new ThumbnailStripAccessible(strip);
  } else if (key == QLatin1String(PicturePreview::staticMetaObject.className())) {
    if (auto* picture = qobject_cast<PicturePreview*>(object))
      return new PictureAccessible(picture);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void NameComboBoxForWhatItChooses(QComboBox& box) {
  InstallAccessibleInterfaces();
  box.setProperty(kNamedComboBox, true);
  // An interface made before the mark (Qt makes one for an event while a reader listens) is made
  // again.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
  if (iface && !dynamic_cast<NamedComboBoxAccessible*>(iface)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    QAccessible::queryAccessibleInterface(&box);
  }
}

void AnnounceCurrentThumbnail(ThumbnailStrip& strip, int page) {
  if (!QAccessible::isActive() || page < 1 || page > strip.pageCount()) return;
  QAccessibleEvent selected(&strip, QAccessible::Selection);
  selected.setChild(page - 1);
  QAccessible::updateAccessibility(&selected);
  // A reader on the strip follows the page to its item.
  if (strip.hasFocus()) {
    QAccessibleEvent focused(&strip, QAccessible::Focus);
    focused.setChild(page - 1);
    QAccessible::updateAccessibility(&focused);
  }
}

// --- the window's names -------------------------------------------------------------------------

PreviewAccessibility::PreviewAccessibility(const PreviewParts& parts) : p_(parts) {
  setObjectName("PreviewAccessibility");
  InstallAccessibleInterfaces();
  // Before the picture is named: the name's notice already asks for the picture's interface.
  source_ = new PageTextSource(*p_.picture, *p_.events, *p_.hScroll, *p_.vScroll);

  p_.first->setAccessibleName(tr("First page"));
  p_.previous->setAccessibleName(tr("Previous page"));
  p_.next1->setAccessibleName(tr("Next page"));
  p_.last->setAccessibleName(tr("Last page"));
  p_.nextPage->setAccessibleName(tr("Go to page"));
  // Named for what it is, not for the zoom it holds; the label "Zoom" above it is its buddy.
  p_.zoomList->setAccessibleName(tr("Zoom"));
  if (p_.zoomList->lineEdit()) p_.zoomList->lineEdit()->setAccessibleName(tr("Zoom"));
  NameComboBoxForWhatItChooses(*p_.zoomList);
  if (auto* label = p_.owner->findChild<QLabel*>("Label1")) label->setBuddy(p_.zoomList);
  pageShown(1, 1);
  previewEnded();

  if (auto* widget = qobject_cast<PreviewPrintWidget*>(p_.owner)) {
    connect(widget, &PreviewPrintWidget::previewStarted, this, [this] {
      if (source_) source_->forget();
    });
    connect(widget, &PreviewPrintWidget::currentPageChanged, this,
            &PreviewAccessibility::pageShown);
    connect(widget, &PreviewPrintWidget::previewClosed, this, &PreviewAccessibility::previewEnded);
  }
}

PreviewAccessibility::~PreviewAccessibility() {
  // The picture's interface reads through the source, which reads through the control: both go
  // before the control does.
  delete source_;
}

void PreviewAccessibility::pageShown(int page, int lastPage) {
  p_.pages->setAccessibleName(tr("Page %1 of %2").arg(page).arg(lastPage));
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent changed(p_.pages, p_.pages->text());
    QAccessible::updateAccessibility(&changed);
  }
  p_.picture->setAccessibleName(tr("Page %1").arg(page));
  if (source_) source_->setPage(page);
  // The page's texts are read once its play has returned to the event loop.
  if (QAccessible::isActive())
    QMetaObject::invokeMethod(this, &PreviewAccessibility::announcePageText, Qt::QueuedConnection);
}

void PreviewAccessibility::previewEnded() {
  if (source_) source_->setPage(0);
  p_.picture->setAccessibleName(p_.picture->toolTip());
  if (QAccessible::isActive()) announcePageText();
}

void PreviewAccessibility::announcePageText() {
  if (!QAccessible::isActive() || !source_) return;
  const QString now = source_->reading().text();
  if (now == lastText_) return;
  QAccessibleTextUpdateEvent updated(p_.picture, 0, lastText_, now);
  lastText_ = now;
  QAccessible::updateAccessibility(&updated);
}

}  // namespace folivex::qt
