// The wheel and the touchpad on the preview: scrolling the page, turning to the next or the
// previous page at its edges (a touchpad's swipe one page at most), and Ctrl+wheel zooming by
// the zoom list's entries. Every scroll goes through the scroll bars' values and every turn
// through the page buttons' window events.
#pragma once

#include <QObject>
#include <functional>

class QComboBox;
class QFrame;
class QLineEdit;
class QScrollBar;
class QWheelEvent;
class QWidget;

namespace folivex {
class WindowEvents;
}

namespace folivex::qt {

class PageOnScreen;
class PicturePreview;
class ZoomAndFit;

class WheelAndSwipes : public QObject {
  Q_OBJECT

 public:
  // The wheel over the window (owner and what it contains), but over the zoom list and the page
  // box (which keep their own wheel) and over the widgets inStrip names (which scroll
  // themselves). An event filter of the application.
  WheelAndSwipes(QWidget& owner, WindowEvents& events, PicturePreview& picture, QFrame& frame2,
                 QScrollBar& hScroll, QScrollBar& vScroll, QComboBox& zoomList, QLineEdit& nextPage,
                 ZoomAndFit& zoom, const PageOnScreen& page, std::function<bool(QWidget*)> inStrip);

  // The vertical bar's value that shows the page's bottom.
  int bottomValue() const;
  // After a page has been shown: a page turned by the wheel is entered where the wheel left the
  // last one.
  void enterTurnedPage();
  // The preview has ended: no turn nor swipe goes on.
  void previewEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool handleWheel(QWheelEvent* wheel);
  // Moves the vertical bar by units (fractions kept); notches is how far the wheel turned.
  // A push at the edge turns the page only when mayTurn.
  void scrollVertically(double units, double notches, bool mayTurn);
  // The frame's width and height the scroll bars shown leave to the picture.
  int shownWidth() const;
  int shownHeight() const;
  bool verticallyScrollable() const;
  void turnPage(int direction);

  QWidget& owner_;
  WindowEvents& ev_;
  PicturePreview& picture_;
  QFrame& frame2_;
  QScrollBar& hScroll_;
  QScrollBar& vScroll_;
  QComboBox& zoomList_;
  QLineEdit& nextPage_;
  ZoomAndFit& zoom_;
  const PageOnScreen& page_;
  std::function<bool(QWidget*)> inStrip_;
  double wheelRemainder_ = 0;  // scroll units not yet moved
  double edgePush_ = 0;        // wheel pushed past the top (< 0) or bottom (> 0) edge
  double zoomWheel_ = 0;       // angle of a Ctrl+wheel not yet turned into a zoom step
  int landing_ = 0;            // after a turn by the wheel: 1 top of the new page, -1 bottom
  bool swipeTurned_ = false;   // the touchpad's swipe going on has turned a page
  bool pixelSteps_ = false;    // a touchpad without phases has sent a step (at lastPixelStep_)
  unsigned long lastPixelStep_ = 0;
};

}  // namespace folivex::qt
