// What the Qt widget adds to the preview window: keys (KeyCommands), the wheel and swipes
// (WheelAndSwipes), fit width, fit page and the zoom steps (ZoomAndFit), the picture's context
// menu (PageMenu), panel texts that always fit their boxes, pages drawn ahead of a flip, the
// thumbnail strip and the find bar; PreviewExtras makes them, and gives the focus back after a
// page play. None of it changes the window's layout, captions
// or handlers: everything reaches the control through its window events, as the window's own
// controls do, and the extras that change the window's look (the strip, the find bar) are off
// until they are asked for.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <memory>

#include "qt/viewer/page_on_screen.h"
#include "qt/viewer/zoom_and_fit.h"

class QAbstractButton;
class QComboBox;
class QFrame;
class QLineEdit;
class QScrollBar;
class QWidget;

namespace folivex {
class WindowEvents;
}

namespace folivex::qt {

class PicturePreview;
class QtHost;
class PagePrerender;
class ThumbnailStrip;
class FindBar;
class PanelTextFit;
class WheelAndSwipes;
class PageMenu;
class KeyCommands;
class ScrollBarsAsNeeded;

// The window's child widgets the extras work with.
struct PreviewParts {
  QWidget* owner = nullptr;
  PicturePreview* picture = nullptr;
  QFrame* frame2 = nullptr;
  QScrollBar* hScroll = nullptr;
  QScrollBar* vScroll = nullptr;
  QComboBox* zoomList = nullptr;
  QLineEdit* nextPage = nullptr;
  QLineEdit* pages = nullptr;
  QAbstractButton* first = nullptr;
  QAbstractButton* previous = nullptr;
  QAbstractButton* next1 = nullptr;
  QAbstractButton* last = nullptr;
  QAbstractButton* printDocument = nullptr;
  QAbstractButton* printPage = nullptr;
  WindowEvents* events = nullptr;
  QtHost* host = nullptr;
  // Which scroll bars the picture has (both, unless they are shown as needed).
  ScrollBarsAsNeeded* bars = nullptr;
};

class PreviewExtras : public QObject {
  Q_OBJECT

 public:
  using Fit = ZoomAndFit::Fit;

  explicit PreviewExtras(const PreviewParts& parts);
  ~PreviewExtras() override;

  // --- zoom (ZoomAndFit) ---------------------------------------------------------------------
  int zoomPercent() const { return zoom_->zoomPercent(); }
  void setZoomPercent(int percent) { zoom_->setZoomPercent(percent); }
  void fit(Fit mode) { zoom_->fit(mode); }
  Fit fitMode() const { return zoom_->fitMode(); }
  int fittingPercent(Fit mode) const { return zoom_->fittingPercent(mode); }
  void stepZoom(int direction, int steps = 1) { zoom_->stepZoom(direction, steps); }
  void zoomToHundred() { zoom_->zoomToHundred(); }

  // --- extras that change the window's look ------------------------------------------------
  void setThumbnailsVisible(bool on);
  bool thumbnailsVisible() const;
  // The width the strip takes from the control's layout, in pixels (0 while hidden).
  int reservedWidth() const;
  void openFind();

  PagePrerender& prerender() const { return *prerender_; }

  // The preview is running with a page on the picture: keys, the wheel and the menu act only then.
  bool pageOnScreen() const { return page_->shown(); }

 signals:
  // A page has been played onto the picture (after the play has ended).
  void pageShown(int page);
  // The page's context menu is about to open with its entries in it.
  void menuAboutToShow(class QMenu* menu);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isTypedInto(QWidget* widget) const;
  bool inStrip(QWidget* widget) const;
  void afterPageShown();
  // The preview has ended: what was drawn ahead, the thumbnails and the texts found go.
  void previewEnded();
  bool isWithinWindow(QObject* object) const;
  void placeStrip();

  PreviewParts p_;
  WindowEvents& ev_;
  // The widget whose focus a page play took away by disabling it: it gets the focus back once
  // the page is shown, unless the focus was given elsewhere meanwhile.
  QPointer<QWidget> focusBeforePlay_;
  bool focusPlaced_ = false;  // this preview's first page has been shown and focused
  std::unique_ptr<PageOnScreen> page_;
  std::unique_ptr<ZoomAndFit> zoom_;
  std::unique_ptr<WheelAndSwipes> wheel_;
  std::unique_ptr<PageMenu> menu_;
  std::unique_ptr<KeyCommands> keys_;
  std::unique_ptr<PanelTextFit> textFit_;
  std::unique_ptr<PagePrerender> prerender_;
  std::unique_ptr<ThumbnailStrip> strip_;
  std::unique_ptr<FindBar> find_;
};

}  // namespace folivex::qt
