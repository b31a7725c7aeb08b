#include "qt/surfaces/surface_model.h"

#include <QBitmap>
#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QVector>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "folivex/constants.h"
#include "folivex/qt/colors.h"

namespace folivex::qt {

namespace {

[[noreturn]] void invalidValue() {
  throw PlatformError(380, "Invalid property value");
}

// Scale units per inch of ScaleMode 1 to 7 (3, pixels, depends on the device).
double unitsPerInch(std::int16_t mode, double dpi, bool vertical) {
  switch (mode) {
    case 2:
      return 72.0;
    case 3:
      return dpi;
    case 4:
      return vertical ? 6.0 : 12.0;  // characters of 120 x 240 twips
    case 5:
      return 1.0;
    case 6:
      return 25.4;
    case 7:
      return 2.54;
    default:
      return 1440.0;
  }
}

// The composition that carries out each binary raster operation on a raster image.
QPainter::CompositionMode rasterComposition(std::int32_t mode) {
  switch (mode) {
    case prvBlackness:
      return QPainter::RasterOp_ClearDestination;
    case prvNotMergePen:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case prvMaskNotPen:
      return QPainter::RasterOp_NotSourceAndDestination;
    case prvNotCopyPen:
      return QPainter::RasterOp_NotSource;
    case prvMaskPenNot:
      return QPainter::RasterOp_SourceAndNotDestination;
    case prvInvert:
      return QPainter::RasterOp_NotDestination;
    case prvXorPen:
      return QPainter::RasterOp_SourceXorDestination;
    case prvNotMaskPen:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case prvMaskPen:
      return QPainter::RasterOp_SourceAndDestination;
    case prvNotXorPen:
      return QPainter::RasterOp_NotSourceXorDestination;
    case prvMergeNotPen:
      return QPainter::RasterOp_NotSourceOrDestination;
    case prvMergePenNot:
      return QPainter::RasterOp_SourceOrNotDestination;
    case prvMergePen:
      return QPainter::RasterOp_SourceOrDestination;
    case prvWhiteness:
      return QPainter::RasterOp_SetDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// The dash patterns of DrawStyle 1 to 4 in pixels of a 96 dpi screen (on, off, on, ...).
QVector<qreal> dashPixels(std::int32_t style) {
  switch (style) {
    case 1:
      return {18, 6};
    case 2:
      return {3, 3};
    case 3:
      return {9, 6, 3, 6};
    case 4:
      return {9, 3, 3, 3, 3, 3};
    default:
      return {};
  }
}

// QPainter takes every setter call as a change of state, equal value or not, and the engine
// then works it in (the raster engine rebuilds its span data, the PDF engine writes a new
// graphics state). These set only what differs.
void useAntialiasing(QPainter& painter, bool on) {
  if (painter.testRenderHint(QPainter::Antialiasing) != on)
    painter.setRenderHint(QPainter::Antialiasing, on);
}
void useZeroBrushOrigin(QPainter& painter) {
  if (painter.brushOrigin() != QPoint(0, 0)) painter.setBrushOrigin(0, 0);
}
void useComposition(QPainter& painter, QPainter::CompositionMode mode) {
  if (painter.compositionMode() != mode) painter.setCompositionMode(mode);
}
void usePen(QPainter& painter, const QPen& pen) {
  if (painter.pen() != pen) painter.setPen(pen);
}
void useNoPen(QPainter& painter) {
  if (painter.pen().style() != Qt::NoPen) painter.setPen(Qt::NoPen);
}
void useBrush(QPainter& painter, const QBrush& brush) {
  if (painter.brush() != brush) painter.setBrush(brush);
}

// A dash pattern of 96 dpi pixels in pixels of a device of `dpi`.
QVector<qreal> dashLengths(const QVector<qreal>& screenPixels, double dpi) {
  QVector<qreal> pixels;
  for (qreal d : screenPixels) pixels.append(d * dpi / 96.0);
  return pixels;
}

// The 8 x 8 hatch cell of FillStyle 2 to 7, one byte per row, bit 0 the leftmost pixel.
std::array<uchar, 8> hatchRows(std::int32_t style) {
  std::array<uchar, 8> rows{};
  for (int y = 0; y < 8; ++y) {
    const auto upward = static_cast<uchar>(1u << (7 - y));  // "/"
    const auto downward = static_cast<uchar>(1u << y);      // "\"
    switch (style) {
      case 2:
        rows[y] = y == 0 ? 0xFF : 0x00;
        break;
      case 3:
        rows[y] = 0x01;
        break;
      case 4:
        rows[y] = upward;
        break;
      case 5:
        rows[y] = downward;
        break;
      case 6:
        rows[y] = y == 0 ? 0xFF : 0x01;
        break;
      case 7:
        rows[y] = static_cast<uchar>(upward | downward);
        break;
      default:
        break;
    }
  }
  return rows;
}

// Calls each(line) for every line of the text, split at line ends (CR LF, LF or CR); an empty
// text is one empty line.
template <class Each>
void forEachLine(const std::string& text, Each&& each) {
  QString s = QString::fromStdString(text);
  if (text.find_first_of("\r\n") == std::string::npos) {
    each(s);
    return;
  }
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  for (const QString& line : s.split(QChar('\n'))) each(line);
}

// A distance that is not negative rounded to whole pixels, half-way up (as std::llround rounds
// it); what lies past the whole number is taken off exactly.
long long RoundHalfUp(double t) {
  const double whole = std::floor(t);
  return static_cast<long long>(whole) + (t - whole >= 0.5 ? 1 : 0);
}

// The dashes of a line along a pixel row or column: their rectangles on a device of `device`
// pixels, starting with the pattern at the line's first point and covering both end pixels;
// only the dashes on the device are walked. `pattern` is in pixels.
QVector<QRect> axisDashes(QPointF a, QPointF b, QSize device, const QVector<qreal>& pattern) {
  QVector<QRect> rects;
  const bool upright = a.x() == b.x();
  const double extent = upright ? device.height() : device.width();
  const double across = upright ? a.x() : a.y();
  if (across < 0 || across >= (upright ? device.width() : device.height())) return rects;
  const double from = upright ? a.y() : a.x();
  const double to = upright ? b.y() : b.x();
  const int step = to >= from ? 1 : -1;
  // Distances along the line, in pixels from its first point, of the first and the last pixel
  // on the device.
  const double length = std::abs(to - from) + 1;
  const double firstOn = std::max(0.0, step > 0 ? -from : from - (extent - 1));
  const double lastOn = std::min(length - 1, step > 0 ? extent - 1 - from : from);
  if (firstOn > lastOn) return rects;
  QVector<qreal> lengths;
  double period = 0;
  for (qreal d : pattern) {
    lengths.append(std::max(d, 0.5));
    period += lengths.back();
  }
  // Whole periods before the device are skipped: the pattern starts afresh after each.
  double t = std::floor(firstOn / period) * period;
  bool on = true;
  const int line = static_cast<int>(across);
  for (qsizetype i = 0; t <= lastOn; on = !on) {
    const double next = std::min(length, t + lengths[i]);
    if (on) {
      const long long begin = RoundHalfUp(t);
      const long long end = RoundHalfUp(next);
      if (end > begin) {
        const auto n = static_cast<int>(end - begin);
        const auto low = static_cast<int>(step > 0 ? from + begin : from - end + 1);
        rects.append(upright ? QRect(line, low, 1, n) : QRect(low, line, n, 1));
      }
    }
    t = next;
    if (++i == lengths.size()) i = 0;
  }
  return rects;
}

// Qt strokes a dashed line as one batch of spans, and the raster engine spreads a long batch
// over its thread pool: for an upright line that is one span per pixel row, and waking the
// threads costs more than the pixels. A line along a pixel row or column with a one-pixel pen is
// therefore filled dash by dash (each a small rectangle, drawn on this thread), all of its
// dashes in one call. Every page shown draws the same dotted lines of its printable area, so the
// dashes of the last few lines are kept.
void fillAxisDashes(QPainter& painter, QPointF a, QPointF b, const QColor& color,
                    const QVector<qreal>& pattern) {
  struct Kept {
    QPointF a, b;
    QSize device;
    QVector<qreal> pattern;
    QVector<QRect> rects;
  };
  constexpr std::size_t kKeptLines = 8;
  thread_local std::array<Kept, kKeptLines> kept;
  thread_local std::size_t nextKept = 0;
  const QPaintDevice* device = painter.device();
  const QSize size(device->width(), device->height());
  const Kept* dashes = nullptr;
  for (const Kept& k : kept)
    if (k.a == a && k.b == b && k.device == size && k.pattern == pattern && !k.device.isEmpty())
      dashes = &k;
  if (dashes == nullptr) {
    Kept& k = kept[nextKept];
    nextKept = (nextKept + 1) % kKeptLines;
    k = Kept{a, b, size, pattern, axisDashes(a, b, size, pattern)};
    dashes = &k;
  }
  if (dashes->rects.isEmpty()) return;
  useNoPen(painter);
  useBrush(painter, color);
  painter.drawRects(dashes->rects.constData(), static_cast<int>(dashes->rects.size()));
}

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The control ends a full turn slightly short of 2 pi; a sweep this close to a whole turn is
// drawn as the closed circle the caller meant.
constexpr double kFullTurnTolerance = 0.01;

}  // namespace

SurfaceModel::SurfaceModel() {
  const StdFont defaults;
  fontName_ = defaults.Name();
  fontSize_ = static_cast<float>(defaults.Size());
}

// --- Scale and position -----------------------------------------------------------------------

std::int16_t SurfaceModel::ScaleMode() const {
  checkAvailable();
  return scaleMode_;
}

void SurfaceModel::setScaleMode(std::int16_t mode) {
  checkAvailable();
  if (mode < 0 || mode > 7) invalidValue();
  if (mode == 0 && scaleMode_ != 0) {
    // Keep the current units as a user scale over the drawing area.
    const QSizeF area = drawingAreaPixels();
    const float x1 = 0, y1 = 0;
    const auto x2 = static_cast<float>(area.width() * unitsPerPixelX());
    const auto y2 = static_cast<float>(area.height() * unitsPerPixelY());
    if (x2 != x1 && y2 != y1) {
      userX1_ = x1;
      userY1_ = y1;
      userX2_ = x2;
      userY2_ = y2;
    }
  }
  scaleMode_ = mode;
  unitsValid_ = false;
}

void SurfaceModel::setUserScale(float x1, float y1, float x2, float y2) {
  if (!(x2 != x1) || !(y2 != y1) || !std::isfinite(x1) || !std::isfinite(y1) ||
      !std::isfinite(x2) || !std::isfinite(y2)) {
    throw PlatformError(5, "Invalid procedure call or argument");
  }
  userX1_ = x1;
  userY1_ = y1;
  userX2_ = x2;
  userY2_ = y2;
  scaleMode_ = 0;
  unitsValid_ = false;
}

float SurfaceModel::scaleLeft() const {
  return scaleMode_ == 0 ? userX1_ : 0.0f;
}

float SurfaceModel::scaleTop() const {
  return scaleMode_ == 0 ? userY1_ : 0.0f;
}

QTransform SurfaceModel::unitsTo(const QSizeF& area, double dpiX, double dpiY) const {
  if (scaleMode_ == 0) {
    const double sx = area.width() / (static_cast<double>(userX2_) - userX1_);
    const double sy = area.height() / (static_cast<double>(userY2_) - userY1_);
    return QTransform(sx, 0, 0, sy, -userX1_ * sx, -userY1_ * sy);
  }
  const double sx = dpiX / unitsPerInch(scaleMode_, dpiX, false);
  const double sy = dpiY / unitsPerInch(scaleMode_, dpiY, true);
  return QTransform::fromScale(sx, sy);
}

QTransform SurfaceModel::unitsToDevice() const {
  if (geometryNotified_) {
    if (!unitsValid_) {
      units_ = unitsTo(drawingAreaPixels(), deviceDpiX(), deviceDpiY());
      unitsValid_ = true;
    }
    return units_;
  }
  const QSizeF area = drawingAreaPixels();
  const double dpiX = deviceDpiX();
  const double dpiY = deviceDpiY();
  if (!unitsValid_ || area.width() != unitsAreaW_ || area.height() != unitsAreaH_ ||
      dpiX != unitsDpiX_ || dpiY != unitsDpiY_) {
    units_ = unitsTo(area, dpiX, dpiY);
    unitsAreaW_ = area.width();
    unitsAreaH_ = area.height();
    unitsDpiX_ = dpiX;
    unitsDpiY_ = dpiY;
    unitsValid_ = true;
  }
  return units_;
}

double SurfaceModel::unitsPerLayoutPixelX() const {
  return 1.0 / std::abs(unitsTo(layoutAreaPixels(), layoutDpiX(), layoutDpiY()).m11());
}

double SurfaceModel::unitsPerLayoutPixelY() const {
  return 1.0 / std::abs(unitsTo(layoutAreaPixels(), layoutDpiX(), layoutDpiY()).m22());
}

typename SurfaceModel::SurfaceState SurfaceModel::surfaceState() const {
  return SurfaceState{scaleMode_, userX1_,     userY1_,        userX2_,         userY2_,
                      currentX_,  currentY_,   foreColor_,     drawWidth_,      drawStyle_,
                      drawMode_,  fillColor_,  fillStyle_,     fontName_,       fontSize_,
                      fontBold_,  fontItalic_, fontUnderline_, fontStrikethru_, fontTransparent_};
}

void SurfaceModel::restoreSurfaceState(const SurfaceState& state) {
  scaleMode_ = state.scaleMode;
  userX1_ = state.userX1;
  userY1_ = state.userY1;
  userX2_ = state.userX2;
  userY2_ = state.userY2;
  unitsValid_ = false;
  currentX_ = state.currentX;
  currentY_ = state.currentY;
  foreColor_ = state.foreColor;
  drawWidth_ = state.drawWidth;
  drawStyle_ = state.drawStyle;
  drawMode_ = state.drawMode;
  fillColor_ = state.fillColor;
  fillStyle_ = state.fillStyle;
  fontName_ = state.fontName;
  fontSize_ = state.fontSize;
  fontBold_ = state.fontBold;
  fontItalic_ = state.fontItalic;
  fontUnderline_ = state.fontUnderline;
  fontStrikethru_ = state.fontStrikethru;
  fontTransparent_ = state.fontTransparent;
}

double SurfaceModel::unitsPerPixelX() const {
  return 1.0 / std::abs(unitsToDevice().m11());
}

double SurfaceModel::unitsPerPixelY() const {
  return 1.0 / std::abs(unitsToDevice().m22());
}

double SurfaceModel::snap(double v) const {
  return exactRasterOps() ? std::floor(v + 0.5) : v;
}

QPointF SurfaceModel::toDevice(float x, float y) const {
  // The units' transform only scales and moves.
  const QTransform t = unitsToDevice();
  return {snap(t.m11() * x + t.dx()), snap(t.m22() * y + t.dy())};
}

void SurfaceModel::resetPosition() {
  currentX_ = scaleLeft();
  currentY_ = scaleTop();
}

float SurfaceModel::CurrentX() const {
  checkAvailable();
  return currentX_;
}

void SurfaceModel::setCurrentX(float x) {
  checkAvailable();
  currentX_ = x;
}

float SurfaceModel::CurrentY() const {
  checkAvailable();
  return currentY_;
}

void SurfaceModel::setCurrentY(float y) {
  checkAvailable();
  currentY_ = y;
}

// --- Pen and fill -----------------------------------------------------------------------------

std::int32_t SurfaceModel::ForeColor() const {
  checkAvailable();
  return foreColor_;
}

void SurfaceModel::setForeColor(std::int32_t color) {
  checkAvailable();
  foreColor_ = color;
}

std::int16_t SurfaceModel::DrawWidth() const {
  checkAvailable();
  return drawWidth_;
}

void SurfaceModel::setDrawWidth(std::int16_t width) {
  checkAvailable();
  if (width < 1) invalidValue();
  drawWidth_ = width;
}

std::int32_t SurfaceModel::DrawStyle() const {
  checkAvailable();
  return drawStyle_;
}

void SurfaceModel::setDrawStyle(std::int32_t style) {
  checkAvailable();
  if (style < 0 || style > 6) invalidValue();
  drawStyle_ = style;
}

std::int32_t SurfaceModel::DrawMode() const {
  checkAvailable();
  return drawMode_;
}

void SurfaceModel::setDrawMode(std::int32_t mode) {
  checkAvailable();
  if (mode < 1 || mode > 16) invalidValue();
  drawMode_ = mode;
}

std::int32_t SurfaceModel::FillColor() const {
  checkAvailable();
  return fillColor_;
}

void SurfaceModel::setFillColor(std::int32_t color) {
  checkAvailable();
  fillColor_ = color;
}

std::int32_t SurfaceModel::FillStyle() const {
  checkAvailable();
  return fillStyle_;
}

void SurfaceModel::setFillStyle(std::int32_t style) {
  checkAvailable();
  if (style < 0 || style > 7) invalidValue();
  fillStyle_ = style;
}

// --- Font -------------------------------------------------------------------------------------

std::string SurfaceModel::FontName() const {
  checkCanMeasure();
  return fontName_;
}

void SurfaceModel::setFontName(const std::string& name) {
  checkCanMeasure();
  fontName_ = name;
}

float SurfaceModel::FontSize() const {
  checkCanMeasure();
  return fontSize_;
}

void SurfaceModel::setFontSize(float points) {
  checkCanMeasure();
  if (!(points > 0.0f) || !std::isfinite(points) || points > kLargestFontSize) invalidValue();
  fontSize_ = points;
}

bool SurfaceModel::FontBold() const {
  checkCanMeasure();
  return fontBold_;
}

void SurfaceModel::setFontBold(bool on) {
  checkCanMeasure();
  fontBold_ = on;
}

bool SurfaceModel::FontItalic() const {
  checkCanMeasure();
  return fontItalic_;
}

void SurfaceModel::setFontItalic(bool on) {
  checkCanMeasure();
  fontItalic_ = on;
}

bool SurfaceModel::FontUnderline() const {
  checkCanMeasure();
  return fontUnderline_;
}

void SurfaceModel::setFontUnderline(bool on) {
  checkCanMeasure();
  fontUnderline_ = on;
}

bool SurfaceModel::FontStrikethru() const {
  checkCanMeasure();
  return fontStrikethru_;
}

void SurfaceModel::setFontStrikethru(bool on) {
  checkCanMeasure();
  fontStrikethru_ = on;
}

bool SurfaceModel::FontTransparent() const {
  checkCanMeasure();
  return fontTransparent_;
}

void SurfaceModel::setFontTransparent(bool on) {
  checkCanMeasure();
  fontTransparent_ = on;
}

void SurfaceModel::setFont(const StdFont& font) {
  checkCanMeasure();
  if (!(font.Size() > 0.0)) invalidValue();
  fontName_ = font.Name();
  fontSize_ = static_cast<float>(font.Size());
  fontBold_ = font.Bold();
  fontItalic_ = font.Italic();
  fontUnderline_ = font.Underline();
  fontStrikethru_ = font.Strikethrough();
}

// A text shaped once: its glyphs and their places, with the baseline at `ascent` below the
// top of the text.
struct ShapedText {
  QList<QGlyphRun> runs;
  double ascent = 0;
};
// The texts of one font shaped on a device of one resolution.
struct KeptShapes {
  QHash<QString, ShapedText> texts;
  int dpiX = 0, dpiY = 0;
};

struct SurfaceModel::FontCache {
  std::string name;
  float size;
  bool bold, italic, underline, strikethru;
  const QPaintDevice* device;
  double dpiX, dpiY;
  QFont font;
  QFontMetricsF metrics;
  double ascent;
  double height;
  // The texts drawn in this font, shaped (drawTextLine).
  mutable KeptShapes shapes;
};

const typename SurfaceModel::FontCache& SurfaceModel::currentFontCache() {
  return fontCacheOn(measuringDevice(), deviceDpiX(), deviceDpiY());
}

const typename SurfaceModel::FontCache& SurfaceModel::fontCacheOn(QPaintDevice& device, double dpiX,
                                                                  double dpiY) {
  auto matches = [&](const std::shared_ptr<FontCache>& c) {
    return c->size == fontSize_ && c->bold == fontBold_ && c->italic == fontItalic_ &&
           c->underline == fontUnderline_ && c->strikethru == fontStrikethru_ &&
           c->device == &device && c->dpiX == dpiX && c->dpiY == dpiY && c->name == fontName_;
  };
  auto found = std::find_if(recentFonts_.begin(), recentFonts_.end(), matches);
  if (found == recentFonts_.end()) {
    constexpr std::size_t kRecentFonts = 6;
    const QFont font = currentFont();
    const QFontMetricsF metrics(font, &device);
    if (recentFonts_.size() == kRecentFonts) recentFonts_.pop_back();
    recentFonts_.insert(
        recentFonts_.begin(),
        std::make_shared<FontCache>(FontCache{
            fontName_, fontSize_, fontBold_, fontItalic_, fontUnderline_, fontStrikethru_, &device,
            dpiX, dpiY, font, metrics, metrics.ascent(), metrics.height(), KeptShapes()}));
  } else {
    std::rotate(recentFonts_.begin(), found, found + 1);
  }
  return *recentFonts_.front();
}

QFont SurfaceModel::currentFont() const {
  QFont font(QString::fromStdString(fontName_));
  font.setPointSizeF(fontSize_);
  font.setBold(fontBold_);
  font.setItalic(fontItalic_);
  font.setUnderline(fontUnderline_);
  font.setStrikeOut(fontStrikethru_);
  return font;
}

// --- Styles -----------------------------------------------------------------------------------

namespace {
// The raster operations whose result depends on the pixels below.
bool dependsOnDestination(std::int32_t mode) {
  return mode != prvBlackness && mode != prvNotCopyPen && mode != prvNop && mode != prvCopyPen &&
         mode != prvWhiteness;
}
}  // namespace

bool SurfaceModel::drawsWithRasterOperation() const {
  return exactRasterOps() && (alwaysRasterOps_ || hatchRop_ || dependsOnDestination(drawMode_));
}

QColor SurfaceModel::inkColor(std::int32_t value) const {
  const QColor color = colorFromValue(value);
  if (drawsWithRasterOperation()) return color;
  // The operations that ignore the destination are carried out by the colour they give; without
  // pixels below (a PDF) the others cannot be and draw as copy pen.
  switch (drawMode_) {
    case 1:
      return Qt::black;
    case 4:
      return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
    case 16:
      return Qt::white;
    default:
      return color;
  }
}

bool SurfaceModel::applyDrawMode(QPainter& painter) const {
  if (drawMode_ == prvNop) return false;
  useComposition(painter, drawsWithRasterOperation() ? rasterComposition(drawMode_)
                                                     : QPainter::CompositionMode_SourceOver);
  return true;
}

struct SurfaceModel::PenCache {
  QRgb color;
  std::int16_t width;
  std::int32_t style;
  double dpiX;
  bool asOnScreen;
  QPen pen;
};

double SurfaceModel::penWidth() const {
  const double width = drawWidth_;
  if (!widthsAsOnScreen_) return width;
  return std::max(width, width * deviceDpiX() / 96.0);
}

QPen SurfaceModel::makePen(const QColor& color) const {
  if (drawStyle_ == prvInvisible) return QPen(Qt::NoPen);
  const double dpiX = deviceDpiX();
  const QRgb rgb = color.rgba();
  if (const PenCache* c = penCache_.get(); c != nullptr && c->color == rgb &&
                                           c->width == drawWidth_ && c->style == drawStyle_ &&
                                           c->dpiX == dpiX && c->asOnScreen == widthsAsOnScreen_)
    return c->pen;
  const double width = penWidth();
  QPen pen(color, width);
  pen.setCosmetic(true);
  pen.setJoinStyle(Qt::MiterJoin);
  // The ends follow the width asked for: a one-pixel line has square ends however wide it prints.
  pen.setCapStyle(drawWidth_ > 1 ? Qt::RoundCap : Qt::FlatCap);
  const QVector<qreal> dashes = dashPixels(drawStyle_);
  if (!dashes.isEmpty()) {
    // Qt counts dash lengths in pen widths; keep the screen's physical lengths instead.
    QVector<qreal> pattern = dashLengths(dashes, dpiX);
    for (qreal& d : pattern) d = std::max(d / width, 0.5);
    pen.setDashPattern(pattern);
    pen.setCapStyle(Qt::FlatCap);
  }
  penCache_ = std::make_shared<PenCache>(
      PenCache{rgb, drawWidth_, drawStyle_, dpiX, widthsAsOnScreen_, pen});
  return pen;
}

QBrush SurfaceModel::makeFillBrush(const QColor& color) const {
  if (fillStyle_ == prvFSTransparent) return QBrush(Qt::NoBrush);
  if (fillStyle_ == prvFSSolid) return QBrush(color);
  const std::array<uchar, 8> rows = hatchRows(fillStyle_);
  // Qt's own hatch brushes are fixed at 8 device pixels; a texture scaled to the device keeps
  // the spacing of a 96 dpi screen on paper too.
  QBrush brush;
  if (exactRasterOps()) {
    // A bitmap: only its set pixels take part in a raster operation.
    brush = QBrush(color, QBitmap::fromData(QSize(8, 8), rows.data(), QImage::Format_MonoLSB));
  } else {
    // The PDF engine paints a bitmap texture black whatever the brush colour; an image of the
    // colour with transparent gaps keeps it.
    QImage cell(8, 8, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (rows[static_cast<std::size_t>(y)] & (1u << x)) cell.setPixelColor(x, y, color);
      }
    }
    brush = QBrush(cell);
  }
  brush.setTransform(QTransform::fromScale(deviceDpiX() / 96.0, deviceDpiY() / 96.0));
  return brush;
}

bool SurfaceModel::hatchesAsLines() const {
  return !exactRasterOps() && fillStyle_ >= 2 && fillStyle_ <= 7;
}

void SurfaceModel::drawHatchLines(QPainter& painter, const QPainterPath& area,
                                  const QColor& color) const {
  const double sx = deviceDpiX() / 96.0;
  const double sy = deviceDpiY() / 96.0;
  const QRectF device = area.boundingRect();
  if (device.isEmpty() || sx <= 0 || sy <= 0) return;
  painter.save();
  painter.setClipPath(area, Qt::IntersectClip);
  // From here on in pixels of a 96 dpi screen, where the cell is 8 x 8 and its lines one pixel
  // wide through the centres of the pixels the screen's pattern sets.
  painter.scale(sx, sy);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap));
  const double left = device.left() / sx - 1;
  const double right = device.right() / sx + 1;
  const double top = device.top() / sy - 1;
  const double bottom = device.bottom() / sy + 1;
  const double cell = 8.0;
  QVector<QLineF> lines;
  const auto across = [&] {  // rows 0 of each cell
    for (double v = std::floor(top / cell) * cell + 0.5; v <= bottom; v += cell)
      lines.append(QLineF(left, v, right, v));
  };
  const auto down = [&] {  // columns 0 of each cell
    for (double u = std::floor(left / cell) * cell + 0.5; u <= right; u += cell)
      lines.append(QLineF(u, top, u, bottom));
  };
  const auto upward = [&] {  // "/": the pixel centres where u + v is a whole number of cells
    for (double c = std::floor((left + top) / cell) * cell; c <= right + bottom; c += cell)
      lines.append(QLineF(c - top, top, c - bottom, bottom));
  };
  const auto downward = [&] {  // "\": the centres where u - v is a whole number of cells
    for (double c = std::floor((left - bottom) / cell) * cell; c <= right - top; c += cell)
      lines.append(QLineF(c + top, top, c + bottom, bottom));
  };
  switch (fillStyle_) {
    case 2:
      across();
      break;
    case 3:
      down();
      break;
    case 4:
      upward();
      break;
    case 5:
      downward();
      break;
    case 6:
      across();
      down();
      break;
    case 7:
      upward();
      downward();
      break;
    default:
      break;
  }
  painter.drawLines(lines);
  painter.restore();
}

double SurfaceModel::insideInset() const {
  if (drawStyle_ != prvInsideSolid || drawWidth_ <= 1) return 0.0;
  const double half = penWidth() / 2.0;
  return exactRasterOps() ? std::floor(half) : half;
}

// --- Drawing ----------------------------------------------------------------------------------

void SurfaceModel::Line(float x1, float y1, float x2, float y2, std::int32_t color, LineKind kind) {
  checkAvailable();
  const QPointF a = toDevice(x1, y1);
  const QPointF b = toDevice(x2, y2);
  currentX_ = x2;
  currentY_ = y2;
  if (drawMode_ == prvNop) return;
  if (kind == LineKind::Line && drawStyle_ == prvInvisible) return;
  if (kind == LineKind::Box && drawStyle_ == prvInvisible && fillStyle_ == prvFSTransparent) return;

  QPainter* painter = beginPainting();
  if (painter == nullptr) return;
  useAntialiasing(*painter, !exactRasterOps());
  useZeroBrushOrigin(*painter);
  applyDrawMode(*painter);
  const bool exact = exactRasterOps();
  const QRectF box = QRectF(a, b).normalized();

  switch (kind) {
    case LineKind::Line:
      if (exact && drawWidth_ == 1 && a != b && (a.x() == b.x() || a.y() == b.y())) {
        if (const QVector<qreal> dashes = dashPixels(drawStyle_); !dashes.isEmpty()) {
          fillAxisDashes(*painter, a, b, inkColor(color), dashLengths(dashes, deviceDpiX()));
          break;
        }
      }
      usePen(*painter, makePen(inkColor(color)));
      useBrush(*painter, Qt::NoBrush);
      if (a == b) {
        painter->drawPoint(a);
      } else if (exact && painter->pen().style() == Qt::SolidLine) {
        // On a raster image a solid one-segment polyline puts the same pixels as a line, and
        // the raster engine strokes it with less work.
        const QPointF ends[2] = {a, b};
        painter->drawPolyline(ends, 2);
      } else {
        painter->drawLine(a, b);
      }
      break;
    case LineKind::Box: {
      useNoPen(*painter);
      if (fillStyle_ != prvFSTransparent) {
        // On a raster image the inside stops short of the outline so that a combining draw mode
        // touches each pixel once.
        const QRectF inside =
            exact ? QRectF(box.left() + 1, box.top() + 1, box.width() - 1, box.height() - 1) : box;
        if (inside.width() > 0 && inside.height() > 0) {
          // A hatch under a raster operation changes every pixel of the area, gaps included:
          // no colour in the normal composition does that.
          const HatchRop hatch(*this, fillStyle_ >= 2);
          applyDrawMode(*painter);
          if (hatchesAsLines()) {
            QPainterPath area;
            area.addRect(inside);
            drawHatchLines(*painter, area, inkColor(fillColor_));
          } else {
            useBrush(*painter, makeFillBrush(inkColor(fillColor_)));
            painter->drawRect(inside);
          }
        }
        applyDrawMode(*painter);
      }
      if (drawStyle_ != prvInvisible) {
        const double inset = insideInset();
        QRectF outline = box.adjusted(inset, inset, -inset, -inset);
        if (outline.width() < 0 || outline.height() < 0) outline = QRectF(box.center(), QSizeF());
        usePen(*painter, makePen(inkColor(color)));
        useBrush(*painter, Qt::NoBrush);
        painter->drawRect(outline);
      }
      break;
    }
    case LineKind::FilledBox: {
      const QRectF area =
          exact ? QRectF(box.left(), box.top(), box.width() + 1, box.height() + 1) : box;
      useNoPen(*painter);
      useBrush(*painter, inkColor(color));
      painter->drawRect(area);
      break;
    }
  }
  endPainting();
}

void SurfaceModel::Circle(float x, float y, float radius, std::int32_t color, float start,
                          float end, float aspect) {
  checkAvailable();
  currentX_ = x;
  currentY_ = y;
  if (drawMode_ == prvNop) return;

  const QPointF centre = toDevice(x, y);
  // The radius is measured along x, then taken as a physical length so that a circle is round
  // on any device.
  const double inches = std::abs(static_cast<double>(radius)) / unitsPerPixelX() / deviceDpiX();
  double a = std::abs(static_cast<double>(aspect));
  double rx = 0;
  double ry = 0;
  if (a <= 1.0) {
    rx = inches * deviceDpiX();
    ry = inches * a * deviceDpiY();
  } else {
    ry = inches * deviceDpiY();
    rx = inches / a * deviceDpiX();
  }
  rx = snap(rx);
  ry = snap(ry);
  const double inset = insideInset();
  rx = std::max(0.0, rx - inset);
  ry = std::max(0.0, ry - inset);

  const bool radiusToStart = start < 0;
  const bool radiusToEnd = end < 0;
  const double s = std::fmod(std::abs(static_cast<double>(start)), kTwoPi);
  const double e = std::fmod(std::abs(static_cast<double>(end)), kTwoPi);
  double sweep = e - s;
  if (sweep <= 0) sweep += kTwoPi;
  const bool fullTurn = kTwoPi - sweep < kFullTurnTolerance && !radiusToStart && !radiusToEnd;
  const bool closed = fullTurn || (radiusToStart && radiusToEnd);
  if (drawStyle_ == prvInvisible && !(closed && fillStyle_ != prvFSTransparent)) return;

  QPainter* painter = beginPainting();
  if (painter == nullptr) return;
  // A hatched fill keeps its raster operation (see Line); the outline drawn with it then too,
  // which puts the same pixels.
  const HatchRop hatch(*this, closed && fillStyle_ >= 2);
  useAntialiasing(*painter, !exactRasterOps());
  useZeroBrushOrigin(*painter);
  applyDrawMode(*painter);
  usePen(*painter, makePen(inkColor(color)));
  // On paper a hatch is lines clipped to the shape, drawn before the outline as a brush would be.
  const bool hatchLines = closed && hatchesAsLines();
  useBrush(*painter,
           closed && !hatchLines ? makeFillBrush(inkColor(fillColor_)) : QBrush(Qt::NoBrush));
  const QRectF bounds(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
  if (fullTurn) {
    if (hatchLines) {
      QPainterPath area;
      area.addEllipse(bounds);
      drawHatchLines(*painter, area, inkColor(fillColor_));
    }
    painter->drawEllipse(bounds);
  } else {
    const double startDegrees = s * 180.0 / std::numbers::pi;
    const double sweepDegrees = sweep * 180.0 / std::numbers::pi;
    QPainterPath path;
    if (radiusToStart) {
      path.moveTo(centre);
    } else {
      path.arcMoveTo(bounds, startDegrees);
    }
    path.arcTo(bounds, startDegrees, sweepDegrees);
    if (radiusToEnd) path.lineTo(centre);
    if (closed) path.closeSubpath();
    // Qt strokes an aliased path about pixel centres but an aliased line or ellipse to the right
    // of and below the point; the half-pixel shift makes arcs meet the circles and lines.
    if (exactRasterOps()) path.translate(0.5, 0.5);
    if (hatchLines) drawHatchLines(*painter, path, inkColor(fillColor_));
    painter->drawPath(path);
  }
  endPainting();
}

void SurfaceModel::PSet(float x, float y, std::int32_t color) {
  checkAvailable();
  currentX_ = x;
  currentY_ = y;
  if (drawMode_ == prvNop) return;
  const QPointF p = toDevice(x, y);
  QPainter* painter = beginPainting();
  if (painter == nullptr) return;
  useAntialiasing(*painter, !exactRasterOps());
  applyDrawMode(*painter);
  const double w = penWidth();
  if (!exactRasterOps()) {
    // A round dot as a point of a round-capped pen: one short stroke in a PDF, where an ellipse
    // is four curves and a fill.
    QPen dot(inkColor(color), w, Qt::SolidLine, Qt::RoundCap);
    dot.setCosmetic(true);
    usePen(*painter, dot);
    painter->drawPoint(p);
    endPainting();
    return;
  }
  useNoPen(*painter);
  useBrush(*painter, inkColor(color));
  // The point is the pixel at p; a wider point is a round dot centred on that pixel.
  if (w <= 1) {
    painter->drawRect(QRectF(p.x(), p.y(), 1, 1));
  } else {
    painter->drawEllipse(QRectF(p.x() + 0.5 - w / 2, p.y() + 0.5 - w / 2, w, w));
  }
  endPainting();
}

// --- Text -------------------------------------------------------------------------------------

void SurfaceModel::Print(const std::string& text) {
  checkAvailable();
  const FontCache& cache = currentFontCache();
  const QFontMetricsF& metrics = cache.metrics;
  const double lineHeightUnits = cache.height * unitsPerPixelY();
  float x = currentX_;
  float y = currentY_;
  forEachLine(text, [&](const QString& line) {
    if (!line.isEmpty()) {
      QPainter* painter = beginPainting();
      if (painter != nullptr) {
        const QPointF pos = toDevice(x, y);
        useAntialiasing(*painter, false);
        useComposition(*painter, QPainter::CompositionMode_SourceOver);
        if (!fontTransparent_) {
          painter->fillRect(QRectF(pos, QSizeF(metrics.horizontalAdvance(line), cache.height)),
                            textBackground());
        }
        if (painter->font() != cache.font) painter->setFont(cache.font);
        // Glyphs take only the pen's colour. The pen of the lines serves when its colour is the
        // text's, so that text between lines changes no pen state (each change costs a PDF
        // graphics state).
        const QColor ink = colorFromValue(foreColor_);
        const QPen& current = painter->pen();
        if (current.style() == Qt::NoPen || current.color() != ink) {
          const QPen linePen = makePen(ink);
          painter->setPen(linePen.style() == Qt::NoPen ? QPen(ink) : linePen);
        }
        drawTextLine(*painter, cache, QPointF(pos.x(), pos.y() + cache.ascent), line);
        endPainting();
      }
    }
    x = scaleLeft();
    y = static_cast<float>(y + lineHeightUnits);
  });
  currentX_ = scaleLeft();
  currentY_ = y;
}

namespace {
// Printable ASCII only: its shape does not depend on the text around it or on a direction.
bool plainAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// One line of text shaped left to right in font on device, as one unbounded line.
ShapedText shapeLine(const QString& line, const QFont& font, QPaintDevice* device) {
  QTextLayout layout(line, font, device);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine shaped = layout.createLine();
  shaped.setLineWidth(std::numeric_limits<int>::max() / 256.0);
  shaped.setPosition(QPointF(0, 0));
  layout.endLayout();
  return ShapedText{layout.glyphRuns(), shaped.ascent()};
}
}  // namespace

// A page shown draws the same texts as the pages before it (headings, captions, recurring
// items) and as its own earlier plays (a flip back, a page drawn ahead, its thumbnail), and a
// printed document the same texts page after page. A text of plain ASCII characters is shaped
// once per font and device resolution, and its glyphs are drawn again at the places they were
// given: the same glyphs at the same places as drawing the text afresh, which shapes it again
// each time (the same pixels on an image, the same bytes in a PDF). ASCII has no right-to-left
// letters, so it runs left to right unless the painter says otherwise. Underlined and
// struck-out texts, texts in another script and texts in a right-to-left painter are drawn
// afresh.
void SurfaceModel::drawTextLine(QPainter& painter, const FontCache& cache, QPointF baseline,
                                const QString& line) {
  QPaintDevice* device = painter.device();
  if (device == nullptr || cache.underline || cache.strikethru ||
      painter.layoutDirection() == Qt::RightToLeft || !plainAscii(line)) {
    painter.drawText(baseline, line);
    return;
  }
  KeptShapes& kept = cache.shapes;
  if (kept.dpiX != device->logicalDpiX() || kept.dpiY != device->logicalDpiY()) {
    kept.texts.clear();
    kept.dpiX = device->logicalDpiX();
    kept.dpiY = device->logicalDpiY();
  }
  auto found = kept.texts.constFind(line);
  if (found == kept.texts.constEnd()) {
    // A bound on what a font keeps: a long document of texts that never recur starts afresh.
    constexpr qsizetype kShapesPerFont = 1024;
    if (kept.texts.size() >= kShapesPerFont) kept.texts.clear();
    found = kept.texts.insert(line, shapeLine(line, painter.font(), device));
  }
  const QPointF origin(baseline.x(), baseline.y() - found->ascent);
  for (const QGlyphRun& run : found->runs) painter.drawGlyphRun(origin, run);
}

float SurfaceModel::TextWidth(const std::string& text) {
  checkCanMeasure();
  const QFontMetricsF& metrics = fontCacheOn(layoutDevice(), layoutDpiX(), layoutDpiY()).metrics;
  double widest = 0;
  forEachLine(text, [&](const QString& line) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  });
  return static_cast<float>(widest * unitsPerLayoutPixelX());
}

float SurfaceModel::TextHeight(const std::string& text) {
  checkCanMeasure();
  const double lineHeight = fontCacheOn(layoutDevice(), layoutDpiX(), layoutDpiY()).height;
  double lines = 0;
  forEachLine(text, [&](const QString&) { ++lines; });
  return static_cast<float>(lines * lineHeight * unitsPerLayoutPixelY());
}

}  // namespace folivex::qt
