// The zoom as the user chooses it, and fit width and fit page: every zoom goes through the zoom
// list (an entry chosen or a percentage typed), so the control sees what a user's choice gives.
#pragma once

#include <QObject>

class QComboBox;
class QScrollBar;

namespace folivex {
class WindowEvents;
}

namespace folivex::qt {

class PicturePreview;
class ScrollBarsAsNeeded;

class ZoomAndFit : public QObject {
  Q_OBJECT

 public:
  enum class Fit { None, Width, Page };

  // bars: which scroll bars the picture has; none for both.
  ZoomAndFit(WindowEvents& events, PicturePreview& picture, QComboBox& zoomList,
             QScrollBar& hScroll, QScrollBar& vScroll, const ScrollBarsAsNeeded* bars,
             QObject* parent);

  // The zoom in force in percent (rounded).
  int zoomPercent() const;
  // Chooses a zoom as the user does: an entry of the zoom list when it is one, else the
  // percentage typed into the list (10 to 400; others are brought into that range). Ends a fit.
  void setZoomPercent(int percent);
  // Fits the page's width (or the whole page) into the picture's frame and keeps it fitted
  // when the window is resized, until a zoom is chosen.
  void fit(Fit mode);
  Fit fitMode() const { return fit_; }
  // No fit from now on.
  void endFit() { fit_ = Fit::None; }
  // The whole percentage at which the current page's width (or the whole page) fits the frame.
  int fittingPercent(Fit mode) const;
  // One entry of the zoom list up or down from the zoom in force (or steps entries, as far as
  // the list goes, with one replay of the page); 100%.
  void stepZoom(int direction, int steps = 1);
  void zoomToHundred();
  // Chooses the fitting zoom again (the frame or the page changed) while a fit is in force.
  void applyFit();
  // A page has been shown: a fit is the current page's, so a page of other paper or orientation
  // is played once more at the zoom that fits it. True when that play has been started. Only
  // when the page asks for another zoom than the fit last chose: a zoom that the picture's size
  // limit cuts below the fitting one stays as it is, rather than the page being played again at
  // the end of every play.
  bool refitShownPage();

 private:
  WindowEvents& ev_;
  PicturePreview& picture_;
  QComboBox& zoomList_;
  QScrollBar& hScroll_;
  QScrollBar& vScroll_;
  const ScrollBarsAsNeeded* bars_;
  Fit fit_ = Fit::None;
  bool applyingFit_ = false;
  int fittedPercent_ = -1;  // the zoom the fit in force last chose
};

}  // namespace folivex::qt
