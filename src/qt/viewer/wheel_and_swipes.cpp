#include "qt/viewer/wheel_and_swipes.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "folivex/qt/picture_preview.h"
#include "folivex/window_events.h"
#include "qt/viewer/page_on_screen.h"
#include "qt/viewer/scroll_bars_as_needed.h"
#include "qt/viewer/zoom_and_fit.h"

namespace folivex::qt {

namespace {

// One notch of a wheel (120 eighths of a degree) scrolls by the bars' large step.
constexpr double kNotch = 120;
// A wheel pushed this far past the top or bottom edge (a notch, or this many pixels of a
// touchpad) turns the page.
constexpr double kTurnPushPixels = 60;
// Pixel steps of a touchpad this far apart or more are two swipes.
constexpr unsigned long kSwipePauseMs = 200;

}  // namespace

WheelAndSwipes::WheelAndSwipes(QWidget& owner, WindowEvents& events, PicturePreview& picture,
                               QFrame& frame2, QScrollBar& hScroll, QScrollBar& vScroll,
                               QComboBox& zoomList, QLineEdit& nextPage, ZoomAndFit& zoom,
                               const PageOnScreen& page, std::function<bool(QWidget*)> inStrip)
    : owner_(owner),
      ev_(events),
      picture_(picture),
      frame2_(frame2),
      hScroll_(hScroll),
      vScroll_(vScroll),
      zoomList_(zoomList),
      nextPage_(nextPage),
      zoom_(zoom),
      page_(page),
      inStrip_(std::move(inStrip)) {}

void WheelAndSwipes::previewEnded() {
  landing_ = 0;
  swipeTurned_ = false;
  pixelSteps_ = false;
}

void WheelAndSwipes::enterTurnedPage() {
  if (landing_ == 0) return;
  vScroll_.setValue(landing_ > 0 ? 0 : bottomValue());
  ev_.verticalScrollChanged();
  landing_ = 0;
}

int WheelAndSwipes::shownWidth() const {
  return ShownWidth(frame2_, vScroll_);
}

int WheelAndSwipes::shownHeight() const {
  return ShownHeight(frame2_, hScroll_);
}

bool WheelAndSwipes::verticallyScrollable() const {
  return picture_.height() > shownHeight();
}

int WheelAndSwipes::bottomValue() const {
  // The bar moves the picture by ninetieths of its overhang over the whole frame, whose
  // bottom the horizontal bar covers: the page's bottom is in view a little past 90. A page
  // that fits has no other position.
  if (!verticallyScrollable()) return 0;
  const int over = picture_.height() - frame2_.height();
  if (over <= 0) return 0;
  const double needed = 90.0 * (picture_.height() - shownHeight()) / over;
  return std::min(vScroll_.maximum(), static_cast<int>(std::ceil(needed - 1e-9)));
}

void WheelAndSwipes::turnPage(int direction) {
  wheelRemainder_ = 0;
  edgePush_ = 0;
  const int before = ev_.page();
  if (direction > 0)
    ev_.nextPageClicked();
  else
    ev_.previousPageClicked();
  // Where the new page is entered is set once it is on the picture (its height may differ).
  landing_ = ev_.page() != before ? direction : 0;
}

void WheelAndSwipes::scrollVertically(double units, double notches, bool mayTurn) {
  QScrollBar* bar = &vScroll_;
  const int bottom = bottomValue();
  const int value = bar->value();
  const bool atBottom = units > 0 && value >= bottom;
  const bool atTop = units < 0 && value <= 0;
  if (atBottom || atTop) {
    if (!mayTurn) {
      edgePush_ = 0;
      return;
    }
    // A further step of the wheel at the edge turns the page; a touchpad has to push on a
    // little, so that the end of a swipe does not turn pages by itself.
    if ((edgePush_ > 0) != (units > 0)) edgePush_ = 0;
    edgePush_ += units > 0 ? std::abs(notches) : -std::abs(notches);
    if (std::abs(edgePush_) >= 1 - 1e-9) turnPage(units > 0 ? 1 : -1);
    return;
  }
  edgePush_ = 0;
  if ((wheelRemainder_ > 0) != (units > 0)) wheelRemainder_ = 0;
  wheelRemainder_ += units;
  const int whole = static_cast<int>(std::trunc(wheelRemainder_));
  if (whole == 0) return;
  wheelRemainder_ -= whole;
  // The wheel stops at the page's edges; the bar's last tenth is for its own arrows.
  bar->setValue(std::clamp(value + whole, 0, std::max(bottom, value)));
}

bool WheelAndSwipes::handleWheel(QWheelEvent* wheel) {
  if (!page_.shown()) return false;
  // The wheel turned to a page that is not on the picture yet: what comes before it is shown
  // (a fast wheel's further notches, a swipe going on) turns no further page and scrolls no
  // page the user has not seen.
  if (page_.turnPending()) return true;
  const QPoint pixels = wheel->pixelDelta();
  const QPoint angle = wheel->angleDelta();
  const bool ctrl = wheel->modifiers() & Qt::ControlModifier;
  const bool shift = wheel->modifiers() & Qt::ShiftModifier;
  // A touchpad's swipe turns one page at most, and the momentum after it none. Where the
  // platform does not tell a swipe's beginning and end, pixel steps that follow each other
  // closely are one swipe.
  const Qt::ScrollPhase phase = wheel->phase();
  bool newSwipe = phase == Qt::ScrollBegin || phase == Qt::ScrollEnd;
  bool inSwipe = phase == Qt::ScrollUpdate;
  if (phase == Qt::NoScrollPhase && !pixels.isNull()) {
    const unsigned long at = wheel->timestamp();
    newSwipe = !pixelSteps_ || at < lastPixelStep_ || at - lastPixelStep_ > kSwipePauseMs;
    inSwipe = true;
    pixelSteps_ = true;
    lastPixelStep_ = at;
  }
  if (newSwipe) {
    edgePush_ = 0;
    swipeTurned_ = false;
  }
  const bool mayTurn = phase != Qt::ScrollMomentum && !(inSwipe && swipeTurned_);
  if (ctrl) {
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // Turned back: what was turned the other way does not count against this.
    if (delta != 0 && (zoomWheel_ > 0) != (delta > 0)) zoomWheel_ = 0;
    zoomWheel_ += delta;
    // Every whole notch is a step of the list, taken together with one replay of the page; a
    // turn beyond the list's ends goes no further than its last entry.
    const double notches = std::trunc(zoomWheel_ / kNotch);
    if (notches != 0) {
      zoomWheel_ -= notches * kNotch;
      const int steps = static_cast<int>(std::min<double>(std::abs(notches), zoomList_.count()));
      zoom_.stepZoom(notches > 0 ? 1 : -1, steps);
    }
    return true;
  }
  // Vertical unless Shift is held or the wheel turns sideways.
  int dy = pixels.isNull() ? angle.y() : pixels.y();
  int dx = pixels.isNull() ? angle.x() : pixels.x();
  if (shift && dx == 0) std::swap(dx, dy);
  const bool precise = !pixels.isNull();
  auto unitsFor = [&](int delta, int overhangPixels) {
    if (!precise) return -delta / kNotch * vScroll_.pageStep();
    // A touchpad moves the page with the fingers: the bar's 90 steps span the overhang.
    if (overhangPixels <= 0) return -delta / kTurnPushPixels * vScroll_.pageStep();
    return -static_cast<double>(delta) * 90 / overhangPixels;
  };
  if (dy != 0) {
    const int overhang = picture_.height() - shownHeight();
    const int before = ev_.page();
    scrollVertically(unitsFor(dy, overhang), precise ? dy / kTurnPushPixels : dy / kNotch, mayTurn);
    if (inSwipe && ev_.page() != before) swipeTurned_ = true;
  }
  if (dx != 0) {
    const int overhang = picture_.width() - shownWidth();
    const double units = unitsFor(dx, overhang);
    QScrollBar* bar = &hScroll_;
    // As far as the page's right edge coming into view beside the vertical bar.
    const int over = picture_.width() - frame2_.width();
    const int right =
        overhang <= 0 || over <= 0
            ? 0
            : std::min(bar->maximum(), static_cast<int>(std::ceil(90.0 * overhang / over - 1e-9)));
    const int target = std::clamp(bar->value() + static_cast<int>(std::lround(units)), 0,
                                  std::max(right, bar->value()));
    bar->setValue(target);
  }
  return true;
}

bool WheelAndSwipes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || (w != &owner_ && !owner_.isAncestorOf(w))) return QObject::eventFilter(watched, event);
  // The zoom list and the page box keep their own wheel; the strip scrolls itself.
  if (w == &zoomList_ || zoomList_.isAncestorOf(w) || w == &nextPage_ || inStrip_(w))
    return QObject::eventFilter(watched, event);
  if (handleWheel(static_cast<QWheelEvent*>(event))) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace folivex::qt
