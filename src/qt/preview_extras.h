// What the Qt widget adds to the preview window: keys and the wheel, fit width and fit page,
// the picture's context menu, panel texts that always fit their boxes, pages drawn ahead of a
// flip, the thumbnail strip and the find bar. None of it changes the window's layout, captions
// or handlers: everything reaches the control through its window events, as the window's own
// controls do, and the extras that change the window's look (the strip, the find bar) are off
// until they are asked for.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <memory>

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
  enum class Fit { None, Width, Page };

  explicit PreviewExtras(const PreviewParts& parts);
  ~PreviewExtras() override;

  // --- zoom ----------------------------------------------------------------------------------
  // The zoom in force in percent (rounded).
  int zoomPercent() const;
  // Chooses a zoom as the user does: an entry of the zoom list when it is one, else the
  // percentage typed into the list (10 to 400; others are brought into that range). Ends a fit.
  void setZoomPercent(int percent);
  // Fits the page's width (or the whole page) into the picture's frame and keeps it fitted
  // when the window is resized, until a zoom is chosen.
  void fit(Fit mode);
  Fit fitMode() const { return fit_; }
  // The whole percentage at which the current page's width (or the whole page) fits the frame.
  int fittingPercent(Fit mode) const;
  // One entry of the zoom list up or down from the zoom in force (or steps entries, as far as
  // the list goes, with one replay of the page); 100%.
  void stepZoom(int direction, int steps = 1);
  void zoomToHundred();

  // --- extras that change the window's look ------------------------------------------------
  void setThumbnailsVisible(bool on);
  bool thumbnailsVisible() const;
  // The width the strip takes from the control's layout, in pixels (0 while hidden).
  int reservedWidth() const;
  void openFind();

  PagePrerender& prerender() const { return *prerender_; }

  // The preview is running with a page on the picture: keys, the wheel and the menu act only then.
  bool pageOnScreen() const;

 signals:
  // A page has been played onto the picture (after the play has ended).
  void pageShown(int page);
  // The page's context menu is about to open with its entries in it.
  void menuAboutToShow(class QMenu* menu);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Carries out the key when act, and tells whether the preview takes it (then an application's
  // shortcut on the same keys must not).
  bool handleKey(QWidget* target, class QKeyEvent* key, bool act = true);
  // A page has been turned to and not yet played onto the picture.
  bool turnPending() const;
  bool handleWheel(class QWheelEvent* wheel);
  void showContextMenu(const class QPoint& globalPos);
  // Where the menu opened from the keyboard goes: the middle of the page's part in view.
  QPoint keyboardMenuPos() const;
  // The keys and the keyboard's menu event that open the page's menu from this widget: every
  // widget of the preview but the fields typed into (the page box, the zoom list, the find bar),
  // which keep a menu of their own.
  bool opensPageMenu(QObject* watched) const;
  bool isTypedInto(QWidget* widget) const;
  bool inStrip(QWidget* widget) const;
  void afterPageShown();
  // The preview has ended: what was drawn ahead, the thumbnails and the texts found go.
  void previewEnded();
  void applyFit();
  // Moves the vertical bar by units (fractions kept); notches is how far the wheel turned.
  // A push at the edge turns the page only when mayTurn.
  void scrollVertically(double units, double notches, bool mayTurn);
  int bottomValue() const;
  // The frame's width and height the scroll bars shown leave to the picture.
  int shownWidth() const;
  int shownHeight() const;
  bool verticallyScrollable() const;
  void turnPage(int direction);
  bool isWithinWindow(QObject* object) const;
  void placeStrip();

  PreviewParts p_;
  WindowEvents& ev_;
  Fit fit_ = Fit::None;
  bool applyingFit_ = false;
  double wheelRemainder_ = 0;  // scroll units not yet moved
  double edgePush_ = 0;        // wheel pushed past the top (< 0) or bottom (> 0) edge
  double zoomWheel_ = 0;       // angle of a Ctrl+wheel not yet turned into a zoom step
  int landing_ = 0;            // after a turn by the wheel: 1 top of the new page, -1 bottom
  // The widget whose focus a page play took away by disabling it: it gets the focus back once
  // the page is shown, unless the focus was given elsewhere meanwhile.
  QPointer<QWidget> focusBeforePlay_;
  bool swipeTurned_ = false;  // the touchpad's swipe going on has turned a page
  bool pixelSteps_ = false;   // a touchpad without phases has sent a step (at lastPixelStep_)
  unsigned long lastPixelStep_ = 0;
  // The page's menu has just been opened by the keyboard's menu event: the Menu key's press
  // that comes with it opens it no second time.
  bool keyMenuShown_ = false;
  bool focusPlaced_ = false;  // this preview's first page has been shown and focused
  int playedPage_ = 0;        // the page the last play that ended put on the picture
  int fittedPercent_ = -1;    // the zoom the fit in force last chose
  std::unique_ptr<PanelTextFit> textFit_;
  std::unique_ptr<PagePrerender> prerender_;
  std::unique_ptr<ThumbnailStrip> strip_;
  std::unique_ptr<FindBar> find_;
};

}  // namespace folivex::qt
