// The preview picture: a widget that draws on a QImage of its own size at the screen's
// resolution, so that its drawing survives being covered and repainted.
//
// On a screen of more than one device pixel per logical pixel (a high-density screen, also a
// fractional one such as 1.25 or 1.5) the image has that many device pixels per logical pixel:
// text and shapes are drawn at the device's own resolution and shown one image pixel per device
// pixel. The geometry, the twips per pixel and text measurement stay those of the logical
// pixels, so everything the control computes in twips is the same on every screen. DrawWidth
// counts device pixels, as on a printer: a one-pixel line is one device pixel wide.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>

#include "folivex/export.h"
#include "folivex/platform.h"
#include "folivex/surface_reference.h"

namespace folivex::qt {

// A page drawn ahead of time (PicturePreview::recordNextPlay) and what was drawn to make it.
struct DrawnPage {
  struct Log;
  QImage image;  // in device pixels
  qreal ratio = 1;
  std::shared_ptr<const Log> log;
  qsizetype bytes() const { return image.sizeInBytes(); }
};

class FOLIVEX_EXPORT PicturePreview : public QWidget, public PictureBox, public SurfaceReference {
  Q_OBJECT

 public:
  explicit PicturePreview(QWidget* parent = nullptr);
  ~PicturePreview() override;

  // ChildControl: geometry in twips within the parent, converted with the screen's twips per
  // pixel (a size snaps to whole pixels). Resizing keeps the drawing; new area takes the back
  // colour.
  float Left() const override;
  void setLeft(float twips) override;
  float Top() const override;
  void setTop(float twips) override;
  float Width() const override;
  void setWidth(float twips) override;
  float Height() const override;
  void setHeight(float twips) override;
  bool Enabled() const override;
  void setEnabled(bool on) override;
  // A picture has no text: reading gives "", writing and SelectAll do nothing.
  std::string Text() const override;
  void setText(const std::string& text) override;
  void Refresh() override;
  void SetFocus() override;
  void SelectAll() override;

  // PictureBox
  void Cls() override;
  void Scale(float x1, float y1, float x2, float y2) override;
  std::int32_t BackColor() const override;
  // A new back colour clears the picture to that colour (the drawing on it is lost); the colour
  // it already has changes nothing.
  void setBackColor(std::int32_t color) override;
  // 0 the default arrow, 11 the hourglass (Qt::WaitCursor), 99 the picture's own magnifier while
  // it has a mouse icon; the other pointer numbers (1 to 15) map to the nearest Qt cursor.
  std::int16_t MousePointer() const override;
  void setMousePointer(std::int16_t pointer) override;
  void ClearMouseIcon() override;
  bool hasMouseIcon() const { return hasMouseIcon_; }

  // DrawingSurface: every member is the drawing model's (surface()), which also keeps the
  // drawing calls while a play is recorded or stood in for.
  // setFont takes the surface's font object, as QWidget::setFont is hidden by it.
  using SurfaceReference::setFont;

  // The font that Print uses, sized for the device (the point size as set).
  QFont currentFont() const;
  // True when DrawMode is carried out with its raster operation here: only the modes whose
  // result depends on the pixels below (the others are drawn in the normal composition, pixel
  // for pixel the same).
  bool drawsWithRasterOperation() const;
  // For comparison only: draw every mode through its raster operation.
  void setAlwaysUseRasterOperations(bool on);

  // The picture as drawn so far, in device pixels (devicePixelRatio() of them per logical
  // pixel each way).
  const QImage& image() const;
  // The screen's twips per pixel that the geometry uses.
  double twipsPerPixelX() const;
  double twipsPerPixelY() const;

  // Device pixels per logical pixel of the image: the screen's, or the one set here (0 follows
  // the screen again). A change clears the picture and is announced by deviceChanged().
  qreal devicePixelRatio() const { return ratio_; }
  void setDevicePixelRatioOverride(qreal ratio);

  // --- pages drawn ahead of time ---------------------------------------------------------
  // The next play onto this picture (from its Cls on) is recorded: takeDrawnPage() then gives
  // its image and what was drawn.
  void recordNextPlay();
  std::shared_ptr<const DrawnPage> takeDrawnPage();
  // Asked at the start of every play (Cls) for a page drawn ahead that the play may turn out
  // to draw. While such a play runs the picture keeps every call and draws nothing; when it
  // ends (the picture enabled again, the event loop reached, the pixels needed) and its calls
  // and their state were exactly those the page was drawn with, the drawn page's image is put
  // on the picture; otherwise the kept calls are drawn then, as they would have been.
  void setDrawnPageSource(std::function<std::shared_ptr<const DrawnPage>()> source);
  // Plays whose image came from a page drawn ahead, and plays that were stood in for but then
  // had to be drawn.
  int substitutedPlays() const { return substituted_; }
  int redrawnPlays() const { return redrawn_; }
  // Nothing is drawn nor any image kept (a pass that only reads a page's texts); measuring
  // works as usual.
  void setDrawingSuppressed(bool on);

  // Rectangles in logical pixels of the picture painted over it, translucent, when it is shown;
  // never part of the image.
  void setHighlights(const QVector<QRectF>& rects);
  const QVector<QRectF>& highlights() const { return highlights_; }

 signals:
  void clicked();
  // The picture's device pixel ratio changed: its page has to be played again.
  void deviceChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The drawing model, which asks the picture for its device.
  class Model;
  std::unique_ptr<Model> model_;
  QPainter* beginPainting();
  void endPainting();
  QPaintDevice& measuringDevice();
  double deviceDpiX() const;
  double deviceDpiY() const;
  QSizeF drawingAreaPixels() const;
  QPaintDevice& layoutDevice();
  double layoutDpiX() const;
  double layoutDpiY() const;
  QSizeF layoutAreaPixels() const;
  QColor textBackground() const;

  enum class Play { Normal, Recording, StandingIn };
  // The image's size in device pixels for the widget's size.
  QSize deviceSize() const;
  // Gives the image the widget's size when a resize has not reached it yet: a hidden widget is
  // told of its new size only when it is shown. Keeps the drawing, new area in the back colour.
  void syncImage() const;
  void resizeImage(QSize size, std::int32_t backColor) const;
  // Throws PlatformError 7 when the picture has a size but its image could not be allocated.
  void checkImage() const;
  // Clearing is carried out when the pixels are next needed (drawn on, shown or read): a page
  // played to the printer clears the picture too, and nobody looks at it in between.
  void clearImage() const;
  void fillPendingClear() const;
  // Ends the painter left open between drawing calls.
  void finishPainting() const;
  void applyCursor();
  int toPixelsX(float twips) const;
  int toPixelsY(float twips) const;
  // Follows the screen's ratio unless one is set.
  void followScreenRatio();
  void useRatio(qreal ratio);
  // The screen's logical resolution, kept in dpiX_ and dpiY_.
  void followScreenDpi();
  // Ends a play that is being stood in for (see setDrawnPageSource).
  void finishStandingIn() const;
  void keepCall(int kind, const float* args, int count, std::int32_t color, std::int32_t lineKind,
                const std::string* text);
  void drawKept(const DrawnPage::Log& log);

  mutable QImage image_;
  mutable QPainter painter_;
  QImage metrics_;    // 1 x 1 at the device resolution: what text is drawn with is measured on it
  QImage layout_;     // 1 x 1 at the logical resolution: TextWidth and TextHeight measure on it
  qreal ratio_ = 1;   // of the image
  double dpiX_ = 96;  // the screen's logical resolution (followScreenDpi)
  double dpiY_ = 96;
  qreal targetRatio_ = 1;  // the screen's or the one set; the image's unless over the budget
  qreal ratioOverride_ = 0;
  std::int32_t backColor_ = 0x00FFFFFF;
  mutable bool clearPending_ = false;
  bool repaintRequested_ = false;
  std::int16_t mousePointer_ = 0;
  bool hasMouseIcon_ = true;
  int cursorShown_ = -1;  // the pointer whose cursor is set, so that setting it again is free
  bool suppressed_ = false;
  bool drawingKept_ = false;  // replaying kept calls: the image's size is the log's

  mutable Play play_ = Play::Normal;
  bool recordNext_ = false;
  mutable std::shared_ptr<DrawnPage::Log> log_;
  mutable std::shared_ptr<const DrawnPage> candidate_;
  mutable unsigned standInGeneration_ = 0;
  std::function<std::shared_ptr<const DrawnPage>()> source_;
  mutable int substituted_ = 0;
  mutable int redrawn_ = 0;
  QVector<QRectF> highlights_;
};

}  // namespace folivex::qt
