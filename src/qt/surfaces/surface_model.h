// The drawing model shared by the preview picture and the printer.
//
// SurfaceModel implements every member of DrawingSurface once, on a QPainter that works in device
// pixels; the surface below (a QImage, a QPrinter) only says how to get a painter, how big a
// device pixel is and whether raster operations reach its pixels. Both surfaces therefore draw
// the same shapes, in the same styles, from the same calls. Each surface holds a model of its own
// (a subclass that answers the device's questions from the surface) and hands its drawing
// members to it.
//
// What a caller may rely on:
// - Coordinates are in the surface's scale units: ScaleMode 1 twips, 2 points, 3 pixels,
//   4 characters (120 x 240 twips), 5 inches, 6 millimetres, 7 centimetres, 0 a user scale
//   (the picture's Scale). The origin is the surface's top left corner (the printable area's on
//   the printer).
// - DrawWidth is in device pixels whatever the scale; DrawStyle dashes and FillStyle hatches keep
//   the physical size they have on a 96 dpi screen, on any device.
// - DrawMode applies to Line, Circle and PSet, not to text. Where the device has no pixels to
//   combine with (a PDF), 1, 4, 11 and 16 are emulated and the others draw as 13 (copy pen).
// - Line leaves the position at its end point, Circle at the centre, PSet at the point, Print at
//   the left edge of the next line.
// - An invalid property value throws PlatformError 380 ("Invalid property value").
#pragma once

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "folivex/platform.h"

class QBrush;
class QFontMetricsF;
class QColor;
class QPainter;
class QPaintDevice;
class QPainterPath;
class QPen;
class QString;

namespace folivex::qt {

class SurfaceModel : public DrawingSurface {
 public:
  std::int16_t ScaleMode() const override;
  void setScaleMode(std::int16_t mode) override;

  float CurrentX() const override;
  void setCurrentX(float x) override;
  float CurrentY() const override;
  void setCurrentY(float y) override;

  std::int32_t ForeColor() const override;
  void setForeColor(std::int32_t color) override;
  std::int16_t DrawWidth() const override;
  void setDrawWidth(std::int16_t width) override;
  std::int32_t DrawStyle() const override;
  void setDrawStyle(std::int32_t style) override;
  std::int32_t DrawMode() const override;
  void setDrawMode(std::int32_t mode) override;
  std::int32_t FillColor() const override;
  void setFillColor(std::int32_t color) override;
  std::int32_t FillStyle() const override;
  void setFillStyle(std::int32_t style) override;

  std::string FontName() const override;
  void setFontName(const std::string& name) override;
  float FontSize() const override;
  void setFontSize(float points) override;
  bool FontBold() const override;
  void setFontBold(bool on) override;
  bool FontItalic() const override;
  void setFontItalic(bool on) override;
  bool FontUnderline() const override;
  void setFontUnderline(bool on) override;
  bool FontStrikethru() const override;
  void setFontStrikethru(bool on) override;
  bool FontTransparent() const override;
  void setFontTransparent(bool on) override;
  void setFont(const StdFont& font) override;

  void Print(const std::string& text) override;
  void Line(float x1, float y1, float x2, float y2, std::int32_t color, LineKind kind) override;
  void Circle(float x, float y, float radius, std::int32_t color, float start, float end,
              float aspect) override;
  void PSet(float x, float y, std::int32_t color) override;
  float TextWidth(const std::string& text) override;
  float TextHeight(const std::string& text) override;

  // The font that Print uses, sized for the device (the point size as set).
  QFont currentFont() const;

  // Every member a drawing call reads, as one value: what a picture keeps to replay a call
  // later exactly as it was made.
  struct SurfaceState {
    std::int16_t scaleMode;
    float userX1, userY1, userX2, userY2;
    float currentX, currentY;
    std::int32_t foreColor;
    std::int16_t drawWidth;
    std::int32_t drawStyle;
    std::int32_t drawMode;
    std::int32_t fillColor;
    std::int32_t fillStyle;
    std::string fontName;
    float fontSize;
    bool fontBold, fontItalic, fontUnderline, fontStrikethru, fontTransparent;
    bool operator==(const SurfaceState&) const = default;
  };
  SurfaceState surfaceState() const;
  void restoreSurfaceState(const SurfaceState& state);

  // True when DrawMode is carried out with its raster operation on this device. The modes whose
  // result does not depend on the pixels below (1 black, 4 the inverted pen colour, 11 nothing,
  // 13 copy pen, 16 white) are drawn in the normal composition with the colour they give, pixel
  // for pixel the same and without the raster engine's slow path; so are all modes where the
  // device has no pixels to combine with.
  bool drawsWithRasterOperation() const;
  // For comparison only: draw every mode through its raster operation on a raster device, as
  // before the modes above took the normal composition.
  void setAlwaysUseRasterOperations(bool on) { alwaysRasterOps_ = on; }
  // Off by default: DrawWidth counts device pixels. On, a line, an outline or a point is never
  // thinner than its width in pixels of a 96 dpi screen (n pixels are at least n/96 inch wide),
  // so that paper shows what the preview shows.
  void setWidthsAsOnScreen(bool on) { widthsAsOnScreen_ = on; }
  bool widthsAsOnScreen() const { return widthsAsOnScreen_; }

  SurfaceModel();
  ~SurfaceModel() override = default;
  SurfaceModel(const SurfaceModel&) = delete;
  SurfaceModel& operator=(const SurfaceModel&) = delete;

 protected:
  // --- What the device below provides ---

  // An active painter in device pixels (identity transform), or nullptr when nothing can be
  // drawn (an empty picture). Called only when the call is going to put something on the device;
  // every call is paired with endPainting().
  virtual QPainter* beginPainting() = 0;
  virtual void endPainting() = 0;
  // The device whose resolution text is measured with.
  virtual QPaintDevice& measuringDevice() = 0;
  virtual double deviceDpiX() const = 0;
  virtual double deviceDpiY() const = 0;
  // The drawing area in device pixels: the user scale of ScaleMode 0 spans it.
  virtual QSizeF drawingAreaPixels() const = 0;
  // What TextWidth and TextHeight measure on: by default the drawing device itself. A picture
  // drawn at more device pixels than its logical size (a high-density screen) measures at its
  // logical resolution, so that a measured text has the same extent in twips on every screen.
  virtual QPaintDevice& layoutDevice() { return measuringDevice(); }
  virtual double layoutDpiX() const { return deviceDpiX(); }
  virtual double layoutDpiY() const { return deviceDpiY(); }
  virtual QSizeF layoutAreaPixels() const { return drawingAreaPixels(); }
  // True where every raster operation reaches the pixels (a raster image); geometry is then also
  // snapped to whole pixels so that lines land on predictable rows.
  virtual bool exactRasterOps() const = 0;
  // The colour an opaque text cell is filled with.
  virtual QColor textBackground() const = 0;
  // Throws PlatformError when the surface cannot be used at all (a printer that is not there).
  virtual void checkAvailable() const {}
  // Throws PlatformError when the surface cannot even keep a font and measure text: the font
  // members, TextWidth and TextHeight ask this instead of checkAvailable(). A surface that
  // measures on a device of its own while it cannot draw (a printer whose printing system is
  // away) answers them.
  virtual void checkCanMeasure() const { checkAvailable(); }
  // On: the surface calls geometryChanged() whenever its drawing area or resolution changes,
  // so that a drawing call need not ask for them.
  void setGeometryNotified(bool on) {
    geometryNotified_ = on;
    unitsValid_ = false;
  }

 public:
  // --- For the surfaces themselves ---

  // A user coordinate system from (x1, y1) at the top left to (x2, y2) at the bottom right of the
  // drawing area; ScaleMode becomes 0. Throws PlatformError 5 for an empty range.
  void setUserScale(float x1, float y1, float x2, float y2);
  // The left and top edges of the drawing area in scale units (the user scale's x1, y1, else 0).
  float scaleLeft() const;
  float scaleTop() const;
  // Scale units to device pixels. Kept between calls: a surface that says so (see
  // setGeometryNotified) keeps it until geometryChanged(); any other keeps it while its drawing
  // area and resolution read the same. The scale members make it again when they change.
  QTransform unitsToDevice() const;
  // The drawing area or the device's resolution has changed.
  void geometryChanged() { unitsValid_ = false; }
  // Puts the position at the top left corner of the drawing area.
  void resetPosition();

 private:
  // The current font and its metrics on the measuring device, made again only when a font member
  // or the device's resolution has changed: a text record sets every font member before it
  // prints, mostly to the values they already have.
  struct FontCache;
  const FontCache& currentFontCache();
  // The same, for the layout device (TextWidth, TextHeight).
  const FontCache& fontCacheOn(QPaintDevice& device, double dpiX, double dpiY);
  // One line of text in the painter's font (that of `cache`), its baseline starting at `baseline`.
  void drawTextLine(QPainter& painter, const FontCache& cache, QPointF baseline,
                    const QString& line);
  // Scale units per layout pixel.
  double unitsPerLayoutPixelX() const;
  double unitsPerLayoutPixelY() const;
  QTransform unitsTo(const QSizeF& area, double dpiX, double dpiY) const;
  // The last units' transform and what it was made from.
  mutable QTransform units_;
  mutable double unitsAreaW_ = 0, unitsAreaH_ = 0, unitsDpiX_ = 0, unitsDpiY_ = 0;
  mutable bool unitsValid_ = false;
  bool geometryNotified_ = false;
  bool alwaysRasterOps_ = false;
  bool widthsAsOnScreen_ = false;
  // Set while a hatched fill is drawn: it keeps its raster operation in every mode.
  mutable bool hatchRop_ = false;
  struct HatchRop {
    HatchRop(const SurfaceModel& s, bool on) : s_(s), was_(s.hatchRop_) {
      s_.hatchRop_ = was_ || on;
    }
    ~HatchRop() { s_.hatchRop_ = was_; }
    HatchRop(const HatchRop&) = delete;
    HatchRop& operator=(const HatchRop&) = delete;
    const SurfaceModel& s_;
    bool was_;
  };
  // The last few fonts made, newest first (the current one is the first): a page typically
  // switches between two or three (a bold heading, the body), and making a font and its metrics
  // costs more than its text.
  std::vector<std::shared_ptr<FontCache>> recentFonts_;
  // The pen of the last drawing call, kept while its colour and the pen members stay.
  struct PenCache;
  mutable std::shared_ptr<PenCache> penCache_;

  QPointF toDevice(float x, float y) const;
  double unitsPerPixelX() const;
  double unitsPerPixelY() const;
  QColor inkColor(std::int32_t value) const;
  QPen makePen(const QColor& color) const;
  QBrush makeFillBrush(const QColor& color) const;
  // The pen's width in device pixels: DrawWidth, or its width on a 96 dpi screen when that is
  // wider and widths are kept as on screen.
  double penWidth() const;
  // True when a hatch is drawn as lines rather than with a brush: on a device without raster
  // operations (a PDF), where a bitmap pattern would be a coarse picture.
  bool hatchesAsLines() const;
  // Fills `area` with the hatch of FillStyle 2 to 7 as lines clipped to it: the spacing, angle
  // and line width of the screen's 8 x 8 pixel cell, at the device's resolution.
  void drawHatchLines(QPainter& painter, const QPainterPath& area, const QColor& color) const;
  // Sets up the composition for DrawMode; false when the mode draws nothing.
  bool applyDrawMode(QPainter& painter) const;
  double snap(double v) const;
  double insideInset() const;

  std::int16_t scaleMode_ = 1;
  float userX1_ = 0, userY1_ = 0, userX2_ = 0, userY2_ = 0;
  float currentX_ = 0, currentY_ = 0;
  std::int32_t foreColor_ = 0;
  std::int16_t drawWidth_ = 1;
  std::int32_t drawStyle_ = 0;
  std::int32_t drawMode_ = 13;
  std::int32_t fillColor_ = 0;
  std::int32_t fillStyle_ = 1;
  std::string fontName_;
  float fontSize_ = 0;
  bool fontBold_ = false;
  bool fontItalic_ = false;
  bool fontUnderline_ = false;
  bool fontStrikethru_ = false;
  bool fontTransparent_ = true;
};

}  // namespace folivex::qt
