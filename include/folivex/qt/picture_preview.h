// The preview picture: a widget that draws on a QImage of its own size at the screen's
// resolution, so that its drawing survives being covered and repainted.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "folivex/qt/surface_model.h"

namespace folivex::qt {

class PicturePreview : public QWidget, public SurfaceModel<PictureBox> {
  Q_OBJECT

 public:
  explicit PicturePreview(QWidget* parent = nullptr);
  ~PicturePreview() override;

  using SurfaceModel<PictureBox>::setFont;

  // ChildControl: geometry in twips within the parent, converted with the screen's twips per
  // pixel (a size snaps to whole pixels). Resizing keeps the drawing; new area takes the back colour.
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
  // A new back colour clears the picture, as a classic picture box does; the colour it already
  // has changes nothing.
  void setBackColor(std::int32_t color) override;
  // 0 the default arrow, 11 the hourglass (Qt::WaitCursor), 99 the picture's own magnifier while
  // it has a mouse icon; the other classic pointer numbers map to the nearest Qt cursor.
  std::int16_t MousePointer() const override;
  void setMousePointer(std::int16_t pointer) override;
  void ClearMouseIcon() override;
  bool hasMouseIcon() const { return hasMouseIcon_; }

  // The picture as drawn so far, in pixels.
  const QImage& image() const;
  // The screen's twips per pixel that the geometry uses.
  double twipsPerPixelX() const;
  double twipsPerPixelY() const;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  QPainter* beginPainting() override;
  void endPainting() override;
  QPaintDevice& measuringDevice() override;
  double deviceDpiX() const override;
  double deviceDpiY() const override;
  QSizeF drawingAreaPixels() const override;
  bool exactRasterOps() const override { return true; }
  QColor textBackground() const override;

 private:
  // Gives the image the widget's size (cleared) when a resize has not reached it yet: a hidden
  // widget is told of its new size only when it is shown.
  void syncImage() const;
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

  mutable QImage image_;
  mutable QPainter painter_;
  std::int32_t backColor_ = 0x00FFFFFF;
  mutable bool clearPending_ = false;
  bool repaintRequested_ = false;
  std::int16_t mousePointer_ = 0;
  bool hasMouseIcon_ = true;
  int cursorShown_ = -1;  // the pointer whose cursor is set, so that setting it again is free
};

}  // namespace folivex::qt
