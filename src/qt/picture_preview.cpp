#include "folivex/qt/picture_preview.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <cmath>

#include "folivex/qt/colors.h"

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

Qt::CursorShape classicPointer(std::int16_t pointer) {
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

}  // namespace

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setToolTip(QStringLiteral("Report Preview"));
  syncImage();
}

PicturePreview::~PicturePreview() {
  finishPainting();
}

const QImage& PicturePreview::image() const {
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

namespace {
// A size beyond the picture's budget is refused before anything is allocated.
void CheckPictureSize(long long width, long long height) {
  if (width > kLargestPictureSide || height > kLargestPictureSide ||
      width * height > kLargestPicturePixels)
    throw PlatformError(7, "Out of memory");
}
}  // namespace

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
  if (image_.isNull() && !size().isEmpty()) throw PlatformError(7, "Out of memory");
}

bool PicturePreview::Enabled() const {
  return isEnabled();
}
void PicturePreview::setEnabled(bool on) {
  QWidget::setEnabled(on);
}
std::string PicturePreview::Text() const {
  return {};
}
void PicturePreview::setText(const std::string&) {}
void PicturePreview::Refresh() {
  repaint();
}
void PicturePreview::SetFocus() {
  setFocus(Qt::OtherFocusReason);
}
void PicturePreview::SelectAll() {}

void PicturePreview::Cls() {
  clearImage();
  resetPosition();
}

void PicturePreview::Scale(float x1, float y1, float x2, float y2) {
  setUserScale(x1, y1, x2, y2);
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
    setCursor(classicPointer(mousePointer_));
  }
}

void PicturePreview::syncImage() const {
  if (image_.size() == size() && !image_.isNull()) return;
  finishPainting();
  // A clear still pending applies to the old drawing first.
  fillPendingClear();
  // The drawing survives a resize, as a picture that keeps its drawing does: what was drawn
  // stays in place and new area takes the back colour. A page whose setup is applied after its
  // first drawing resizes the picture in the middle of the page.
  QImage old = image_;
  image_ = QImage(size().expandedTo(QSize(0, 0)), QImage::Format_RGB32);
  const double metresPerInch = 0.0254;
  image_.setDotsPerMeterX(static_cast<int>(std::lround(logicalDpiX() / metresPerInch)));
  image_.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / metresPerInch)));
  if (!image_.isNull()) image_.fill(colorFromValue(backColor_));
  if (!old.isNull() && !image_.isNull()) {
    QPainter p(&image_);
    p.drawImage(0, 0, old);
  }
  const_cast<PicturePreview*>(this)->update();
}

void PicturePreview::fillPendingClear() const {
  if (!clearPending_) return;
  clearPending_ = false;
  if (!image_.isNull()) image_.fill(colorFromValue(backColor_));
}

void PicturePreview::clearImage() const {
  finishPainting();
  clearPending_ = true;
  const_cast<PicturePreview*>(this)->update();
}

void PicturePreview::paintEvent(QPaintEvent* event) {
  repaintRequested_ = false;
  finishPainting();
  fillPendingClear();
  QPainter p(this);
  p.drawImage(event->rect(), image_, event->rect());
}

void PicturePreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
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

QPaintDevice& PicturePreview::measuringDevice() {
  syncImage();
  // An empty picture still measures at the screen's resolution.
  if (image_.isNull()) return *this;
  return image_;
}

double PicturePreview::deviceDpiX() const {
  return logicalDpiX();
}
double PicturePreview::deviceDpiY() const {
  return logicalDpiY();
}
QSizeF PicturePreview::drawingAreaPixels() const {
  return QSizeF(size());
}
QColor PicturePreview::textBackground() const {
  return colorFromValue(backColor_);
}

}  // namespace folivex::qt
