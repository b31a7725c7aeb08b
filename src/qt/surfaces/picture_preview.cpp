#include "folivex/qt/picture_preview.h"

#include <QAccessible>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "folivex/qt/colors.h"
#include "qt/surfaces/surface_model.h"

namespace folivex::qt {

namespace {

// The picture's own mouse icon: a magnifying glass, its hot spot in the middle of the lens.
QCursor magnifierCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19, 19), QPointF(29, 29));
  p.drawEllipse(QPointF(12, 12), 9, 9);
  p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19, 19), QPointF(29, 29));
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(200, 220, 255, 160));
  p.drawEllipse(QPointF(12, 12), 9, 9);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawLine(QPointF(8, 12), QPointF(16, 12));
  p.drawLine(QPointF(12, 8), QPointF(12, 16));
  p.end();
  return QCursor(pixmap, 12, 12);
}

Qt::CursorShape pointerCursor(std::int16_t pointer) {
  switch (pointer) {
    case 2:
      return Qt::CrossCursor;
    case 3:
      return Qt::IBeamCursor;
    case 5:
    case 15:
      return Qt::SizeAllCursor;
    case 6:
      return Qt::SizeBDiagCursor;
    case 7:
      return Qt::SizeVerCursor;
    case 8:
      return Qt::SizeFDiagCursor;
    case 9:
      return Qt::SizeHorCursor;
    case 10:
      return Qt::UpArrowCursor;
    case 11:
      return Qt::WaitCursor;
    case 12:
      return Qt::ForbiddenCursor;
    case 13:
      return Qt::BusyCursor;
    case 14:
      return Qt::WhatsThisCursor;
    default:
      return Qt::ArrowCursor;
  }
}

constexpr double kMetresPerInch = 0.0254;

void setResolution(QImage& image, double dpiX, double dpiY) {
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX / kMetresPerInch)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY / kMetresPerInch)));
}

// A one-pixel image that only carries a resolution for measuring text.
QImage measuringImage(double dpiX, double dpiY) {
  QImage image(1, 1, QImage::Format_RGB32);
  setResolution(image, dpiX, dpiY);
  return image;
}

// A size beyond the picture's budget is refused before anything is allocated.
void CheckPictureSize(long long width, long long height) {
  if (width > kLargestPictureSide || height > kLargestPictureSide ||
      width * height > kLargestPicturePixels)
    throw PlatformError(7, "Out of memory");
}

bool fitsBudget(long long width, long long height) {
  return width <= kLargestPictureSide && height <= kLargestPictureSide &&
         width * height <= kLargestPicturePixels;
}

}  // namespace

// What a play drew, call by call, with the picture's state each call read: two plays with equal
// logs put the same pixels on pictures of the same device pixel ratio. The canvas entries are
// kept in a normal form, so that plays that reach the same canvas by different steps (a
// picture cleared once or twice before its first drawing, resized before or after the clear)
// compare equal: a clear drops what came since the last drawing, and a canvas cleared and not
// drawn on since is uniform in its colour at whatever size it is given.
struct DrawnPage::Log {
  enum Kind : std::uint8_t { Clear, Resize, Line, Circle, PSet, Print };
  using State = SurfaceModel::SurfaceState;
  struct Entry {
    Kind kind = Clear;
    QSize size;             // Clear, Resize: the image's size in device pixels
    std::int32_t back = 0;  // Clear, Resize: the back colour
    State state{};          // a drawing: the state it read
    float args[7] = {};
    int argCount = 0;
    std::int32_t color = 0;
    std::int32_t lineKind = 0;
    std::string text;
  };
  std::vector<Entry> entries;

  static Entry canvasEntry(Kind kind, QSize size, std::int32_t back) {
    Entry e;
    e.kind = kind;
    e.size = size;
    e.back = back;
    return e;
  }
  void canvas(Kind kind, QSize size, std::int32_t back) {
    if (kind == Clear) {
      while (!entries.empty() && entries.back().kind <= Resize) entries.pop_back();
      entries.push_back(canvasEntry(Clear, size, back));
      return;
    }
    if (!entries.empty() && entries.back().kind == Clear) {
      entries.back().size = size;
      return;
    }
    if (currentSize() == size) return;
    entries.push_back(canvasEntry(Resize, size, back));
  }
  QSize currentSize() const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->kind <= Resize) return it->size;
    return {};
  }

  // Only what a call of its kind reads takes part: a line drawn before the page's first text
  // does not depend on the font the picture was left with.
  static bool sameCall(const Entry& a, const Entry& b) {
    if (a.kind != b.kind) return false;
    if (a.kind <= Resize) return a.size == b.size && a.back == b.back;
    if (a.argCount != b.argCount || a.color != b.color || a.lineKind != b.lineKind) return false;
    for (int i = 0; i < a.argCount; ++i)
      if (a.args[i] != b.args[i]) return false;
    const State& s = a.state;
    const State& t = b.state;
    // The user scale counts only while it is the scale in use.
    if (s.scaleMode != t.scaleMode || s.drawWidth != t.drawWidth || s.drawMode != t.drawMode)
      return false;
    if (s.scaleMode == 0 && (s.userX1 != t.userX1 || s.userY1 != t.userY1 || s.userX2 != t.userX2 ||
                             s.userY2 != t.userY2))
      return false;
    switch (a.kind) {
      case Line:
      case Circle:
        return s.drawStyle == t.drawStyle && s.fillColor == t.fillColor &&
               s.fillStyle == t.fillStyle;
      case PSet:
        return true;
      default:  // Print
        return a.text == b.text && s.drawStyle == t.drawStyle && s.currentX == t.currentX &&
               s.currentY == t.currentY && s.foreColor == t.foreColor && s.fontName == t.fontName &&
               s.fontSize == t.fontSize && s.fontBold == t.fontBold &&
               s.fontItalic == t.fontItalic && s.fontUnderline == t.fontUnderline &&
               s.fontStrikethru == t.fontStrikethru && s.fontTransparent == t.fontTransparent;
    }
  }
  bool operator==(const Log& other) const {
    if (entries.size() != other.entries.size()) return false;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (!sameCall(entries[i], other.entries[i])) return false;
    return true;
  }
};

// The picture's drawing model: the device it draws on is the picture's image.
class PicturePreview::Model final : public SurfaceModel {
 public:
  explicit Model(PicturePreview& owner) : owner_(owner) {}

 protected:
  QPainter* beginPainting() override { return owner_.beginPainting(); }
  void endPainting() override { owner_.endPainting(); }
  QPaintDevice& measuringDevice() override { return owner_.measuringDevice(); }
  double deviceDpiX() const override { return owner_.deviceDpiX(); }
  double deviceDpiY() const override { return owner_.deviceDpiY(); }
  QSizeF drawingAreaPixels() const override { return owner_.drawingAreaPixels(); }
  QPaintDevice& layoutDevice() override { return owner_.layoutDevice(); }
  double layoutDpiX() const override { return owner_.layoutDpiX(); }
  double layoutDpiY() const override { return owner_.layoutDpiY(); }
  QSizeF layoutAreaPixels() const override { return owner_.layoutAreaPixels(); }
  bool exactRasterOps() const override { return true; }
  QColor textBackground() const override { return owner_.textBackground(); }

 public:
  // The drawing calls, kept while a play is recorded or stood in for.
  void Line(float x1, float y1, float x2, float y2, std::int32_t color, LineKind kind) override {
    if (owner_.play_ != Play::Normal) {
      const float args[] = {x1, y1, x2, y2};
      owner_.keepCall(DrawnPage::Log::Line, args, 4, color, static_cast<std::int32_t>(kind),
                      nullptr);
    }
    SurfaceModel::Line(x1, y1, x2, y2, color, kind);
  }
  void Circle(float x, float y, float radius, std::int32_t color, float start, float end,
              float aspect) override {
    if (owner_.play_ != Play::Normal) {
      const float args[] = {x, y, radius, start, end, aspect};
      owner_.keepCall(DrawnPage::Log::Circle, args, 6, color, 0, nullptr);
    }
    SurfaceModel::Circle(x, y, radius, color, start, end, aspect);
  }
  void PSet(float x, float y, std::int32_t color) override {
    if (owner_.play_ != Play::Normal) {
      const float args[] = {x, y};
      owner_.keepCall(DrawnPage::Log::PSet, args, 2, color, 0, nullptr);
    }
    SurfaceModel::PSet(x, y, color);
  }
  void Print(const std::string& text) override {
    if (owner_.play_ != Play::Normal)
      owner_.keepCall(DrawnPage::Log::Print, nullptr, 0, 0, 0, &text);
    SurfaceModel::Print(text);
  }

 private:
  PicturePreview& owner_;
};

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
  model_ = std::make_unique<Model>(*this);
  referTo(*model_);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setToolTip(tr("Report Preview"));
  layout_ = measuringImage(logicalDpiX(), logicalDpiY());
  targetRatio_ = devicePixelRatioF();
  useRatio(targetRatio_);
  syncImage();
}

PicturePreview::~PicturePreview() {
  finishPainting();
}

const QImage& PicturePreview::image() const {
  const_cast<PicturePreview*>(this)->finishStandingIn();
  syncImage();
  finishPainting();
  fillPendingClear();
  return image_;
}

void PicturePreview::finishPainting() const {
  if (painter_.isActive()) painter_.end();
}

double PicturePreview::twipsPerPixelX() const {
  return 1440.0 / logicalDpiX();
}
double PicturePreview::twipsPerPixelY() const {
  return 1440.0 / logicalDpiY();
}

int PicturePreview::toPixelsX(float twips) const {
  return static_cast<int>(std::lround(twips / twipsPerPixelX()));
}

int PicturePreview::toPixelsY(float twips) const {
  return static_cast<int>(std::lround(twips / twipsPerPixelY()));
}

float PicturePreview::Left() const {
  return static_cast<float>(x() * twipsPerPixelX());
}
void PicturePreview::setLeft(float twips) {
  move(toPixelsX(twips), y());
}
float PicturePreview::Top() const {
  return static_cast<float>(y() * twipsPerPixelY());
}
void PicturePreview::setTop(float twips) {
  move(x(), toPixelsY(twips));
}
float PicturePreview::Width() const {
  return static_cast<float>(width() * twipsPerPixelX());
}

void PicturePreview::setWidth(float twips) {
  if (!(twips >= 0.0f) || !std::isfinite(twips)) throw PlatformError(380, "Invalid property value");
  CheckPictureSize(std::llround(twips / twipsPerPixelX()), height());
  resize(toPixelsX(twips), height());
  syncImage();
  checkImage();
}

float PicturePreview::Height() const {
  return static_cast<float>(height() * twipsPerPixelY());
}

void PicturePreview::setHeight(float twips) {
  if (!(twips >= 0.0f) || !std::isfinite(twips)) throw PlatformError(380, "Invalid property value");
  CheckPictureSize(width(), std::llround(twips / twipsPerPixelY()));
  resize(width(), toPixelsY(twips));
  syncImage();
  checkImage();
}

void PicturePreview::checkImage() const {
  // The image could not be allocated: the picture is empty and says so, rather than drawing
  // nothing without a word.
  if (suppressed_ || play_ == Play::StandingIn) return;
  if (image_.isNull() && !size().isEmpty()) throw PlatformError(7, "Out of memory");
}

bool PicturePreview::Enabled() const {
  return isEnabled();
}
void PicturePreview::setEnabled(bool on) {
  QWidget::setEnabled(on);
  // A page play enables the picture again when it has read its page to the end.
  if (on) finishStandingIn();
}
std::string PicturePreview::Text() const {
  return {};
}
void PicturePreview::setText(const std::string&) {}
void PicturePreview::Refresh() {
  // Shows at once what has been drawn and not yet shown. A picture whose drawing is all on the
  // screen is not painted again: a page flip refreshes the picture before its page is played,
  // and painting the old page once more would only delay the new one.
  if (repaintRequested_ || clearPending_ || play_ == Play::StandingIn) repaint();
}
void PicturePreview::SetFocus() {
  setFocus(Qt::OtherFocusReason);
}
void PicturePreview::SelectAll() {}

void PicturePreview::Cls() {
  // A play stood in for that never ended is cleared by this one: its calls are dropped.
  if (play_ == Play::StandingIn) {
    play_ = Play::Normal;
    candidate_.reset();
    log_.reset();
  }
  if (recordNext_) {
    recordNext_ = false;
    play_ = Play::Recording;
    log_ = std::make_shared<DrawnPage::Log>();
  } else if (play_ == Play::Recording) {
    log_ = std::make_shared<DrawnPage::Log>();
  } else if (source_ && !suppressed_) {
    if (std::shared_ptr<const DrawnPage> page = source_();
        page && page->log && page->ratio == ratio_) {
      play_ = Play::StandingIn;
      candidate_ = std::move(page);
      log_ = std::make_shared<DrawnPage::Log>();
      const unsigned generation = ++standInGeneration_;
      // The play ends before the event loop runs again (unless somebody runs one inside it,
      // which then only costs the stand-in).
      QMetaObject::invokeMethod(
          this,
          [this, generation] {
            if (generation == standInGeneration_) finishStandingIn();
          },
          Qt::QueuedConnection);
    }
  }
  clearImage();
  model_->resetPosition();
}

void PicturePreview::Scale(float x1, float y1, float x2, float y2) {
  model_->setUserScale(x1, y1, x2, y2);
}

std::int32_t PicturePreview::BackColor() const {
  return backColor_;
}

void PicturePreview::setBackColor(std::int32_t color) {
  // Only a new colour clears: a page's section setup sets the colour again, possibly after
  // the page's first drawing, and must not wipe it when nothing changes.
  if (color == backColor_) return;
  backColor_ = color;
  clearImage();
}

std::int16_t PicturePreview::MousePointer() const {
  return mousePointer_;
}

void PicturePreview::setMousePointer(std::int16_t pointer) {
  if (pointer < 0 || (pointer > 15 && pointer != 99)) {
    throw PlatformError(380, "Invalid property value");
  }
  mousePointer_ = pointer;
  applyCursor();
}

void PicturePreview::ClearMouseIcon() {
  hasMouseIcon_ = false;
  applyCursor();
}

void PicturePreview::applyCursor() {
  const int shown = mousePointer_ == 99 && !hasMouseIcon_ ? 0 : mousePointer_;
  if (shown == cursorShown_) return;  // every page played sets the pointer again
  cursorShown_ = shown;
  if (shown == 0) {
    unsetCursor();
  } else if (shown == 99) {
    static const QCursor magnifier = magnifierCursor();
    setCursor(magnifier);
  } else {
    setCursor(pointerCursor(mousePointer_));
  }
}

// --- Device pixels -----------------------------------------------------------------------------

QSize PicturePreview::deviceSize() const {
  const QSize logical = size().expandedTo(QSize(0, 0));
  if (ratio_ == 1) return logical;
  // A little below a whole pixel stays that pixel: 1.25 x 816 is 1020, not 1021.
  return QSize(qCeil(logical.width() * ratio_ - 1e-6), qCeil(logical.height() * ratio_ - 1e-6));
}

void PicturePreview::useRatio(qreal ratio) {
  if (!(ratio > 0)) ratio = 1;
  ratio_ = ratio;
  followScreenDpi();
  metrics_ = measuringImage(dpiX_ * ratio_, dpiY_ * ratio_);
}

void PicturePreview::followScreenDpi() {
  // Asked of the widget's screen, which takes a lookup: every drawing call needs it.
  dpiX_ = logicalDpiX();
  dpiY_ = logicalDpiY();
}

void PicturePreview::followScreenRatio() {
  const qreal wanted = ratioOverride_ > 0 ? ratioOverride_ : devicePixelRatioF();
  if (wanted == targetRatio_) return;
  // What was drawn is at the old resolution: the picture is cleared and its page is played
  // again by whoever plays pages on it.
  finishStandingIn();
  finishPainting();
  targetRatio_ = wanted;
  useRatio(wanted);
  image_ = QImage();
  clearPending_ = false;
  syncImage();
  repaintRequested_ = true;
  update();
  QMetaObject::invokeMethod(this, &PicturePreview::deviceChanged, Qt::QueuedConnection);
}

void PicturePreview::setDevicePixelRatioOverride(qreal ratio) {
  ratioOverride_ = ratio > 0 ? ratio : 0;
  followScreenRatio();
}

double PicturePreview::deviceDpiX() const {
  return dpiX_ * ratio_;
}
double PicturePreview::deviceDpiY() const {
  return dpiY_ * ratio_;
}
QSizeF PicturePreview::drawingAreaPixels() const {
  return QSizeF(width() * ratio_, height() * ratio_);
}
QPaintDevice& PicturePreview::measuringDevice() {
  return metrics_;
}
QPaintDevice& PicturePreview::layoutDevice() {
  return layout_;
}
double PicturePreview::layoutDpiX() const {
  return dpiX_;
}
double PicturePreview::layoutDpiY() const {
  return dpiY_;
}
QSizeF PicturePreview::layoutAreaPixels() const {
  return QSizeF(size());
}

// --- The image -----------------------------------------------------------------------------------

void PicturePreview::syncImage() const {
  if (suppressed_ || drawingKept_) return;
  const QSize wanted = deviceSize();
  if (play_ == Play::StandingIn) {
    log_->canvas(DrawnPage::Log::Resize, wanted, backColor_);
    return;
  }
  if (image_.size() == wanted && !image_.isNull()) return;
  // A picture too large for its budget at the screen's density is drawn at one device pixel
  // per pixel (the logical size was checked against the budget when it was set), and at the
  // screen's density again once it fits. Sizes change at the start of a page, before it is
  // drawn; a drawing already there is scaled over.
  const QSize logical = size().expandedTo(QSize(0, 0));
  const qreal fitting =
      fitsBudget(qCeil(logical.width() * targetRatio_), qCeil(logical.height() * targetRatio_))
          ? targetRatio_
          : 1;
  if (fitting != ratio_ && play_ == Play::Normal) {
    auto* self = const_cast<PicturePreview*>(this);
    finishPainting();
    fillPendingClear();
    const QImage old = image_;
    const qreal oldRatio = ratio_;
    self->useRatio(fitting);
    image_ = QImage();
    resizeImage(deviceSize(), backColor_);
    if (!old.isNull() && !image_.isNull()) {
      QPainter p(&image_);
      p.drawImage(QRectF(0, 0, old.width() * ratio_ / oldRatio, old.height() * ratio_ / oldRatio),
                  old);
    }
    self->repaintRequested_ = true;
    self->update();
    return;
  }
  if (play_ == Play::Recording) log_->canvas(DrawnPage::Log::Resize, wanted, backColor_);
  resizeImage(wanted, backColor_);
  auto* self = const_cast<PicturePreview*>(this);
  self->repaintRequested_ = true;
  self->update();
}

void PicturePreview::resizeImage(QSize size, std::int32_t backColor) const {
  finishPainting();
  // A clear still pending applies to the old drawing first.
  fillPendingClear();
  // The drawing survives a resize, as a picture that keeps its drawing does: what was drawn
  // stays in place and new area takes the back colour. A page whose setup is applied after its
  // first drawing resizes the picture in the middle of the page.
  QImage old = image_;
  image_ = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
  setResolution(image_, logicalDpiX() * ratio_, logicalDpiY() * ratio_);
  if (!image_.isNull()) image_.fill(colorFromValue(backColor));
  if (!old.isNull() && !image_.isNull()) {
    QPainter p(&image_);
    p.drawImage(0, 0, old);
  }
}

void PicturePreview::fillPendingClear() const {
  if (!clearPending_) return;
  clearPending_ = false;
  if (!image_.isNull()) image_.fill(colorFromValue(backColor_));
}

void PicturePreview::clearImage() const {
  if (play_ != Play::Normal) log_->canvas(DrawnPage::Log::Clear, deviceSize(), backColor_);
  if (play_ == Play::StandingIn) return;
  finishPainting();
  clearPending_ = true;
  auto* self = const_cast<PicturePreview*>(this);
  self->repaintRequested_ = true;
  self->update();
}

void PicturePreview::setDrawingSuppressed(bool on) {
  suppressed_ = on;
  finishPainting();
  if (on)
    image_ = QImage();
  else
    syncImage();
}

// --- Plays recorded and stood in for -------------------------------------------------------------

void PicturePreview::recordNextPlay() {
  recordNext_ = true;
}

std::shared_ptr<const DrawnPage> PicturePreview::takeDrawnPage() {
  if (play_ != Play::Recording || !log_) return nullptr;
  play_ = Play::Normal;
  finishPainting();
  fillPendingClear();
  syncImage();
  auto page = std::make_shared<DrawnPage>();
  page->image = std::move(image_);
  image_ = QImage();
  page->ratio = ratio_;
  page->log = std::move(log_);
  log_.reset();
  return page;
}

void PicturePreview::setDrawnPageSource(std::function<std::shared_ptr<const DrawnPage>()> source) {
  source_ = std::move(source);
  if (!source_) finishStandingIn();
}

void PicturePreview::keepCall(int kind, const float* args, int count, std::int32_t color,
                              std::int32_t lineKind, const std::string* text) {
  DrawnPage::Log::Entry entry;
  entry.kind = static_cast<DrawnPage::Log::Kind>(kind);
  entry.state = model_->surfaceState();
  for (int i = 0; i < count; ++i) entry.args[i] = args[i];
  entry.argCount = count;
  entry.color = color;
  entry.lineKind = lineKind;
  if (text) entry.text = *text;
  log_->entries.push_back(std::move(entry));
}

void PicturePreview::finishStandingIn() const {
  if (play_ != Play::StandingIn) return;
  auto* self = const_cast<PicturePreview*>(this);
  play_ = Play::Normal;
  std::shared_ptr<const DrawnPage> candidate = std::move(candidate_);
  std::shared_ptr<DrawnPage::Log> log = std::move(log_);
  candidate_.reset();
  log_.reset();
  finishPainting();
  if (candidate && candidate->image.size() == deviceSize() && *candidate->log == *log) {
    image_ = candidate->image;
    clearPending_ = false;
    ++substituted_;
  } else {
    self->drawKept(*log);
    // A play that drew nothing here went to the printer: that is no page drawn in vain.
    const bool drew =
        std::any_of(log->entries.begin(), log->entries.end(),
                    [](const DrawnPage::Log::Entry& e) { return e.kind > DrawnPage::Log::Resize; });
    if (drew) ++redrawn_;
  }
  self->repaintRequested_ = true;
  self->update();
}

void PicturePreview::drawKept(const DrawnPage::Log& log) {
  using Log = DrawnPage::Log;
  const SurfaceModel::SurfaceState live = model_->surfaceState();
  const std::int32_t liveBack = backColor_;
  drawingKept_ = true;
  for (const Log::Entry& e : log.entries) {
    switch (e.kind) {
      case Log::Clear:
        finishPainting();
        backColor_ = e.back;
        image_ = QImage(e.size, QImage::Format_RGB32);
        setResolution(image_, logicalDpiX() * ratio_, logicalDpiY() * ratio_);
        if (!image_.isNull()) image_.fill(colorFromValue(e.back));
        clearPending_ = false;
        break;
      case Log::Resize:
        backColor_ = e.back;
        resizeImage(e.size, e.back);
        break;
      case Log::Line:
        model_->restoreSurfaceState(e.state);
        model_->SurfaceModel::Line(e.args[0], e.args[1], e.args[2], e.args[3], e.color,
                                   static_cast<LineKind>(e.lineKind));
        break;
      case Log::Circle:
        model_->restoreSurfaceState(e.state);
        model_->SurfaceModel::Circle(e.args[0], e.args[1], e.args[2], e.color, e.args[3], e.args[4],
                                     e.args[5]);
        break;
      case Log::PSet:
        model_->restoreSurfaceState(e.state);
        model_->SurfaceModel::PSet(e.args[0], e.args[1], e.color);
        break;
      case Log::Print:
        model_->restoreSurfaceState(e.state);
        model_->SurfaceModel::Print(e.text);
        break;
    }
  }
  finishPainting();
  drawingKept_ = false;
  model_->restoreSurfaceState(live);
  backColor_ = liveBack;
  syncImage();
}

// --- Showing -------------------------------------------------------------------------------------

void PicturePreview::setHighlights(const QVector<QRectF>& rects) {
  if (rects == highlights_) return;
  highlights_ = rects;
  repaintRequested_ = true;
  update();
}

bool PicturePreview::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ScreenChangeInternal:
      followScreenDpi();
      [[fallthrough]];
    case QEvent::Show:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
      // Looked at once the change has reached the widget's window.
      QMetaObject::invokeMethod(this, &PicturePreview::followScreenRatio, Qt::QueuedConnection);
      if (event->type() == QEvent::Show) repaintRequested_ = true;
      break;
    case QEvent::Move:
      repaintRequested_ = true;
      break;
    case QEvent::EnabledChange: {
      // The picture looks the same enabled or not: a page play disables it while it reads the
      // page and enables it at the end, and repainting it for that would show the old page once
      // more before the new one. Whatever the play draws asks for its own repaint.
#if QT_CONFIG(accessibility)
      QAccessible::State state;
      state.disabled = true;
      QAccessibleStateChangeEvent change(this, state);
      QAccessible::updateAccessibility(&change);
#endif
      return true;
    }
    default:
      break;
  }
  return QWidget::event(event);
}

void PicturePreview::paintEvent(QPaintEvent*) {
  finishStandingIn();
  finishPainting();
  fillPendingClear();
  repaintRequested_ = false;
  QPainter p(this);
  // One image pixel on each device pixel.
  p.drawImage(QRectF(0, 0, image_.width() / ratio_, image_.height() / ratio_), image_);
  if (!highlights_.isEmpty()) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 140, 0, 220), 1));
    p.setBrush(QColor(255, 200, 0, 90));
    for (const QRectF& r : highlights_) p.drawRect(r);
  }
  if (ratioOverride_ == 0 && devicePixelRatioF() != targetRatio_)
    QMetaObject::invokeMethod(this, &PicturePreview::followScreenRatio, Qt::QueuedConnection);
}

void PicturePreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  repaintRequested_ = true;
  syncImage();
}

void PicturePreview::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

// A page plays thousands of drawing calls in a row: the painter stays open from one to the next
// (each call saves and restores its state) and is ended only before the image is shown, read,
// cleared or replaced.
QPainter* PicturePreview::beginPainting() {
  if (suppressed_ || play_ == Play::StandingIn) return nullptr;
  syncImage();
  // An image that could not be allocated was reported when the picture was sized.
  if (image_.isNull()) return nullptr;
  if (clearPending_) {
    finishPainting();
    fillPendingClear();
  }
  if (!painter_.isActive() && !painter_.begin(&image_)) return nullptr;
  return &painter_;
}

void PicturePreview::endPainting() {
  // One request for a repaint stands for every drawing call until the repaint happens: a page
  // draws thousands of shapes between two passes of the event loop.
  if (!repaintRequested_) {
    repaintRequested_ = true;
    update();
  }
}

QColor PicturePreview::textBackground() const {
  return colorFromValue(backColor_);
}

// --- What the model offers beyond the drawing members -------------------------------------

QFont PicturePreview::currentFont() const {
  return model_->currentFont();
}
bool PicturePreview::drawsWithRasterOperation() const {
  return model_->drawsWithRasterOperation();
}
void PicturePreview::setAlwaysUseRasterOperations(bool on) {
  model_->setAlwaysUseRasterOperations(on);
}

}  // namespace folivex::qt
