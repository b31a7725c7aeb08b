// Keys, the wheel, fit width and fit page, and the picture's context menu.
//
// Every page change goes through the window events of the page buttons (or, for a page chosen
// by number, the one that moves as the page box does), every scroll through the scroll bars'
// values and every zoom through the zoom list, so the control's counters, enabled states and
// reports are the same as when the user clicks.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "find_bar.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/qt/qt_host.h"
#include "folivex/window_events.h"
#include "page_prerender.h"
#include "panel_text_fit.h"
#include "preview_extras.h"
#include "scroll_bars_as_needed.h"
#include "thumbnail_strip.h"

namespace folivex::qt {

namespace {

// The typed zooms the zoom list accepts, in percent.
constexpr int kLeastZoom = WindowEvents::kLeastTypedZoom;
constexpr int kGreatestZoom = WindowEvents::kGreatestTypedZoom;
// One notch of a wheel (120 eighths of a degree) scrolls by the bars' large step.
constexpr double kNotch = 120;
// A wheel pushed this far past the top or bottom edge (a notch, or this many pixels of a
// touchpad) turns the page.
constexpr double kTurnPushPixels = 60;
// Pixel steps of a touchpad this far apart or more are two swipes.
constexpr unsigned long kSwipePauseMs = 200;

int leadingNumber(const QString& text) {
  int n = 0;
  for (QChar c : text.trimmed()) {
    if (!c.isDigit()) break;
    n = n * 10 + c.digitValue();
  }
  return n;
}

}  // namespace

PreviewExtras::PreviewExtras(const PreviewParts& parts)
    : QObject(parts.owner), p_(parts), ev_(*parts.events) {
  setObjectName("PreviewExtras");
  textFit_ = std::make_unique<PanelTextFit>();
  textFit_->watch(p_.pages);
  textFit_->watch(p_.nextPage);
  if (p_.zoomList->lineEdit()) textFit_->watch(p_.zoomList->lineEdit());

  prerender_ = std::make_unique<PagePrerender>(*p_.picture, ev_, this);

  // Keys and the wheel are looked at before the widget with the focus sees them, for the whole
  // window; the picture's enabled state tells when a page play has ended. The application's
  // filter sees the events of every widget, the picture's and the window's included: a filter of
  // their own as well would see each of them twice, and a page play would be followed up twice.
  qApp->installEventFilter(this);

  // Choosing a zoom ends a fit.
  connect(p_.zoomList, &QComboBox::activated, this, [this] {
    if (!applyingFit_) fit_ = Fit::None;
  });
  if (QLineEdit* edit = p_.zoomList->lineEdit())
    connect(edit, &QLineEdit::textEdited, this, [this] { fit_ = Fit::None; });
  connect(p_.picture, &PicturePreview::clicked, this, [this] { fit_ = Fit::None; });
  // Another screen or pixel ratio: the page is played again for the picture's new device.
  connect(p_.picture, &PicturePreview::deviceChanged, this, [this] { ev_.pictureDeviceChanged(); });
  // Disabling the widget with the focus moves the focus on: a page play disables the page
  // buttons, the zoom list, the picture and the page box, and the focus ends on Close, where a
  // Space or an Enter closed the preview. The first widget a play pushed the focus from is
  // kept; any other change of the focus (the user's, or Close given it after printing) drops it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
    if (old && !old->isEnabled() && isWithinWindow(old)) {
      if (!focusBeforePlay_) focusBeforePlay_ = old;
    } else {
      focusBeforePlay_ = nullptr;
    }
  });
  // A scroll bar shown or hidden changes the part of the frame the find bar spans.
  if (p_.bars)
    connect(p_.bars, &ScrollBarsAsNeeded::changed, this, [this] {
      if (find_) find_->place();
    });
  // The preview loop asks for the window to be unloaded when it has ended.
  if (p_.host) connect(p_.host, &QtHost::unloadRequested, this, &PreviewExtras::previewEnded);
}

void PreviewExtras::previewEnded() {
  fit_ = Fit::None;
  landing_ = 0;
  focusBeforePlay_ = nullptr;
  focusPlaced_ = false;
  keyMenuShown_ = false;
  playedPage_ = 0;
  swipeTurned_ = false;
  pixelSteps_ = false;
  prerender_->forget();
  if (strip_) strip_->refresh();
  if (find_) {
    find_->dismiss();
    find_->reset();
  }
  p_.picture->setHighlights({});
}

PreviewExtras::~PreviewExtras() {
  qApp->removeEventFilter(this);
  find_.reset();
  strip_.reset();
  prerender_.reset();
}

bool PreviewExtras::pageOnScreen() const {
  return ev_.previewActive() && p_.picture->isEnabled() && ev_.page() >= 1;
}

bool PreviewExtras::turnPending() const {
  return ev_.previewActive() && ev_.page() != playedPage_;
}

bool PreviewExtras::isWithinWindow(QObject* object) const {
  auto* w = qobject_cast<QWidget*>(object);
  return w && (w == p_.owner || p_.owner->isAncestorOf(w));
}

bool PreviewExtras::isTypedInto(QWidget* w) const {
  return w == p_.nextPage || w == p_.zoomList || p_.zoomList->isAncestorOf(w) ||
         (find_ && (w == find_.get() || find_->isAncestorOf(w)));
}

bool PreviewExtras::inStrip(QWidget* w) const {
  return strip_ && (w == strip_.get() || strip_->isAncestorOf(w));
}

bool PreviewExtras::opensPageMenu(QObject* watched) const {
  auto* w = qobject_cast<QWidget*>(watched);
  // Not a menu of the preview's own (a popup is a window of its own).
  return isWithinWindow(w) && w->window() == p_.owner->window() && !isTypedInto(w);
}

// --- Zoom ----------------------------------------------------------------------------------------

int PreviewExtras::zoomPercent() const {
  return static_cast<int>(std::lround(static_cast<double>(ev_.zoom()) * 100));
}

void PreviewExtras::setZoomPercent(int percent) {
  if (!applyingFit_) fit_ = Fit::None;
  percent = std::clamp(percent, kLeastZoom, kGreatestZoom);
  QComboBox* list = p_.zoomList;
  for (int i = 0; i < list->count(); ++i) {
    if (leadingNumber(list->itemText(i)) == percent) {
      // As the user picks the entry.
      list->setCurrentIndex(i);
      ev_.zoomChosen();
      return;
    }
  }
  // As the user types the percentage: no entry selected, the text "87%".
  const QSignalBlocker quiet(list);
  list->setCurrentIndex(-1);
  list->setEditText(QStringLiteral("%1%").arg(percent));
  ev_.zoomTyped();
}

void PreviewExtras::stepZoom(int direction, int steps) {
  fit_ = Fit::None;
  double now = static_cast<double>(ev_.zoom()) * 100;
  QComboBox* list = p_.zoomList;
  int chosen = -1;
  // Past the list's last entry a step finds nothing more.
  steps = std::min(steps, list->count());
  for (int step = 0; step < steps; ++step) {
    int next = -1;
    for (int i = 0; i < list->count(); ++i) {
      const int entry = leadingNumber(list->itemText(i));
      // The next entry above (below) the zoom in force, a typed one included.
      if (direction > 0 && entry > now + 0.01) {
        next = i;
        break;
      }
      if (direction < 0 && entry < now - 0.01) next = i;
    }
    if (next < 0) break;
    chosen = next;
    now = leadingNumber(list->itemText(chosen));
  }
  if (chosen < 0) return;
  list->setCurrentIndex(chosen);
  ev_.zoomChosen();
}

void PreviewExtras::zoomToHundred() {
  setZoomPercent(100);
}

int PreviewExtras::fittingPercent(Fit mode) const {
  const double tppX = p_.picture->twipsPerPixelX();
  const double tppY = p_.picture->twipsPerPixelY();
  const double pageWidth = ev_.pageWidth();
  const double pageHeight = ev_.pageHeight();
  if (!(pageWidth > 0) || !(pageHeight > 0)) return 100;
  // The picture at a zoom: the zoomed page in whole pixels.
  auto pictureAt = [&](int percent) {
    const double z = percent / 100.0;
    return QSize(static_cast<int>(std::lround(pageWidth * z / tppX)),
                 static_cast<int>(std::lround(pageHeight * z / tppY)));
  };
  // The frame's area that the scroll bars the picture has leave to it: both bars, or (shown as
  // needed) only those the picture at that zoom needs.
  auto roomAt = [&](QSize picture) {
    if (p_.bars) return p_.bars->roomFor(picture);
    return QSize(p_.vScroll->x(), p_.hScroll->y());
  };
  auto fits = [&](int percent) {
    const QSize picture = pictureAt(percent);
    const QSize room = roomAt(picture);
    const bool widthFits = picture.width() <= room.width();
    const bool heightFits = picture.height() <= room.height();
    return mode == Fit::Page ? widthFits && heightFits : widthFits;
  };
  // The largest room there is: the one a picture that fits without bars has.
  const QSize widest = roomAt(QSize(0, 0));
  const int roomX = widest.width();
  const int roomY = widest.height();
  // The picture's size is the zoomed page rounded to whole pixels: a page fits up to half a
  // pixel beyond the room, so the search starts above the room's own ratio and goes down to the
  // largest percentage that fits.
  auto above = [](int room, double tpp, double side) {
    return static_cast<int>(std::floor((room + 0.5) * tpp / side * 100)) + 1;
  };
  int percent = above(roomX, tppX, pageWidth);
  if (mode == Fit::Page) percent = std::min(percent, above(roomY, tppY, pageHeight));
  percent = std::clamp(percent, kLeastZoom, kGreatestZoom);
  while (percent > kLeastZoom && !fits(percent)) --percent;
  return percent;
}

void PreviewExtras::fit(Fit mode) {
  fit_ = mode;
  applyFit();
}

void PreviewExtras::applyFit() {
  if (fit_ == Fit::None || !ev_.previewActive()) return;
  const int percent = fittingPercent(fit_);
  fittedPercent_ = percent;
  applyingFit_ = true;
  if (percent != zoomPercent()) setZoomPercent(percent);
  applyingFit_ = false;
  // The page starts at the frame's left edge (and top, for a whole page).
  p_.hScroll->setValue(0);
  if (fit_ == Fit::Page) p_.vScroll->setValue(0);
}

// --- Scrolling and turning pages -----------------------------------------------------------------

int PreviewExtras::shownWidth() const {
  return ShownWidth(*p_.frame2, *p_.vScroll);
}

int PreviewExtras::shownHeight() const {
  return ShownHeight(*p_.frame2, *p_.hScroll);
}

bool PreviewExtras::verticallyScrollable() const {
  return p_.picture->height() > shownHeight();
}

int PreviewExtras::bottomValue() const {
  // The bar moves the picture by ninetieths of its overhang over the whole frame, whose
  // bottom the horizontal bar covers: the page's bottom is in view a little past 90. A page
  // that fits has no other position.
  if (!verticallyScrollable()) return 0;
  const int over = p_.picture->height() - p_.frame2->height();
  if (over <= 0) return 0;
  const double needed = 90.0 * (p_.picture->height() - shownHeight()) / over;
  return std::min(p_.vScroll->maximum(), static_cast<int>(std::ceil(needed - 1e-9)));
}

void PreviewExtras::turnPage(int direction) {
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

void PreviewExtras::scrollVertically(double units, double notches, bool mayTurn) {
  QScrollBar* bar = p_.vScroll;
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

bool PreviewExtras::handleWheel(QWheelEvent* wheel) {
  if (!pageOnScreen()) return false;
  // The wheel turned to a page that is not on the picture yet: what comes before it is shown
  // (a fast wheel's further notches, a swipe going on) turns no further page and scrolls no
  // page the user has not seen.
  if (turnPending()) return true;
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
      const int steps = static_cast<int>(std::min<double>(std::abs(notches), p_.zoomList->count()));
      stepZoom(notches > 0 ? 1 : -1, steps);
    }
    return true;
  }
  // Vertical unless Shift is held or the wheel turns sideways.
  int dy = pixels.isNull() ? angle.y() : pixels.y();
  int dx = pixels.isNull() ? angle.x() : pixels.x();
  if (shift && dx == 0) std::swap(dx, dy);
  const bool precise = !pixels.isNull();
  auto unitsFor = [&](int delta, int overhangPixels) {
    if (!precise) return -delta / kNotch * p_.vScroll->pageStep();
    // A touchpad moves the page with the fingers: the bar's 90 steps span the overhang.
    if (overhangPixels <= 0) return -delta / kTurnPushPixels * p_.vScroll->pageStep();
    return -static_cast<double>(delta) * 90 / overhangPixels;
  };
  if (dy != 0) {
    const int overhang = p_.picture->height() - shownHeight();
    const int before = ev_.page();
    scrollVertically(unitsFor(dy, overhang), precise ? dy / kTurnPushPixels : dy / kNotch, mayTurn);
    if (inSwipe && ev_.page() != before) swipeTurned_ = true;
  }
  if (dx != 0) {
    const int overhang = p_.picture->width() - shownWidth();
    const double units = unitsFor(dx, overhang);
    QScrollBar* bar = p_.hScroll;
    // As far as the page's right edge coming into view beside the vertical bar.
    const int over = p_.picture->width() - p_.frame2->width();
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

// --- Keys ----------------------------------------------------------------------------------------

bool PreviewExtras::handleKey(QWidget* target, QKeyEvent* key, bool act) {
  // The page box keeps every key of its own, the find bar its own as well.
  if (target == p_.nextPage || p_.nextPage->isAncestorOf(target)) return false;
  const bool inFind = find_ && (target == find_.get() || find_->isAncestorOf(target));
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                         Qt::AltModifier | Qt::MetaModifier);
  const bool ctrl = mods == Qt::ControlModifier;
  const bool plain = mods == Qt::NoModifier || mods == Qt::KeypadModifier;
  const int k = key->key();
  // The zoom list's text field keeps the keys that edit a text.
  QLineEdit* zoomEdit = p_.zoomList->lineEdit();
  const bool inZoomText = zoomEdit && (target == zoomEdit || target == p_.zoomList);
  // Takes the key, doing what it does when act.
  auto take = [act](auto&& action) {
    if (act) action();
    return true;
  };

  if (ctrl && k == Qt::Key_F) return take([this] { openFind(); });
  // The Menu key's press after the keyboard's menu event opened the page's menu.
  const bool menuShown = act && std::exchange(keyMenuShown_, false);
  // Enter on a button with the focus presses it (a page button, a print button, Close, the find
  // bar's), once for a key held down while the page it turned to is not yet shown.
  if (plain && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
    if (auto* button = qobject_cast<QAbstractButton*>(target); button && button->isEnabled())
      return take([this, button, key] {
        if (!(key->isAutoRepeat() && turnPending())) button->click();
      });
  }
  // Shift+F10 and the Menu key open the page's menu; a field typed into opens its own menu on
  // Shift+F10 as on the Menu key.
  const bool menuKey = (mods == Qt::NoModifier && k == Qt::Key_Menu) ||
                       (mods == Qt::ShiftModifier && k == Qt::Key_F10);
  if (menuKey && isTypedInto(target)) {
    if (k != Qt::Key_F10) return false;
    return take([target] {
      const QPoint at = target->rect().center();
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
      QCoreApplication::sendEvent(target, &menu);
    });
  }
  if (menuKey && opensPageMenu(target))
    return take([this, menuShown, k] {
      if (!(menuShown && k == Qt::Key_Menu)) showContextMenu(keyboardMenuPos());
    });
  if (inFind) return false;
  if (!pageOnScreen()) return false;

  // The zoom keys, with Shift as well: Ctrl+plus arrives as Ctrl+Shift+= on some layouts, and
  // the digits arrive with Shift where they are typed with it (French, Belgian layouts).
  if (ctrl || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    switch (k) {
      case Qt::Key_Plus:
      case Qt::Key_Equal:
        return take([this] { stepZoom(1); });
      case Qt::Key_0:
        return take([this] { zoomToHundred(); });
      case Qt::Key_1:
        return take([this] { fit(Fit::Page); });
      case Qt::Key_2:
        return take([this] { fit(Fit::Width); });
      default:
        break;
    }
  }
  if (ctrl) {
    switch (k) {
      case Qt::Key_Minus:
        return take([this] { stepZoom(-1); });
      case Qt::Key_P:
        // Once for a key held down, as the button clicks once however long it is held.
        return take([this, key] {
          if (!key->isAutoRepeat() && p_.printDocument->isEnabled()) p_.printDocument->click();
        });
      case Qt::Key_Home:
        return take([this] { ev_.firstPageClicked(); });
      case Qt::Key_End:
        return take([this] { ev_.lastPageClicked(); });
      default:
        return false;
    }
  }
  if (k == Qt::Key_F3 && find_ && !find_->query().isEmpty()) {
    return take([this, mods] {
      if (mods & Qt::ShiftModifier)
        find_->findPrevious();
      else
        find_->findNext();
    });
  }
  if (!plain) return false;
  switch (k) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
      // A key held down turns on once its page is on the picture: the repeats that waited
      // behind a page being played do not turn past pages never shown.
      return take([this, k, key] {
        if (key->isAutoRepeat() && turnPending()) return;
        if (k == Qt::Key_PageDown)
          ev_.nextPageClicked();
        else
          ev_.previousPageClicked();
      });
    case Qt::Key_Escape:
      if (find_ && find_->isVisible()) return take([this] { find_->dismiss(); });
      return false;
    default:
      break;
  }
  if (inZoomText) return false;
  // In the thumbnail strip the arrows go from page to page, Home and End to the first and last.
  if (inStrip(target)) {
    switch (k) {
      case Qt::Key_Down:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Left:
        return take([this, k, key] {
          if (key->isAutoRepeat() && turnPending()) return;
          if (k == Qt::Key_Down || k == Qt::Key_Right)
            ev_.nextPageClicked();
          else
            ev_.previousPageClicked();
        });
      case Qt::Key_Home:
        return take([this] { ev_.firstPageClicked(); });
      case Qt::Key_End:
        return take([this] { ev_.lastPageClicked(); });
      default:
        return false;
    }
  }
  // A bar hidden for a page that fits its direction has nothing to scroll.
  auto step = [](QScrollBar* bar, QAbstractSlider::SliderAction action) {
    if (!bar->isHidden()) bar->triggerAction(action);
  };
  switch (k) {
    case Qt::Key_Down:
      return take([this, step] { step(p_.vScroll, QAbstractSlider::SliderSingleStepAdd); });
    case Qt::Key_Up:
      return take([this, step] { step(p_.vScroll, QAbstractSlider::SliderSingleStepSub); });
    case Qt::Key_Right:
      return take([this, step] { step(p_.hScroll, QAbstractSlider::SliderSingleStepAdd); });
    case Qt::Key_Left:
      return take([this, step] { step(p_.hScroll, QAbstractSlider::SliderSingleStepSub); });
    case Qt::Key_Home:
      return take([this] { p_.vScroll->setValue(0); });
    case Qt::Key_End:
      return take([this] { p_.vScroll->setValue(bottomValue()); });
    default:
      return false;
  }
}

// --- The context menu ----------------------------------------------------------------------------

QPoint PreviewExtras::keyboardMenuPos() const {
  const QRect room(0, 0, shownWidth(), shownHeight());
  const QRect shown = room.intersected(p_.picture->geometry());
  return p_.frame2->mapToGlobal(shown.isEmpty() ? room.center() : shown.center());
}

void PreviewExtras::showContextMenu(const QPoint& globalPos) {
  // On the heap: the window, and the menu with it, may be deleted while the menu waits for the
  // user (an application's timer); then nothing here is touched again.
  QPointer<QMenu> menu = new QMenu(p_.owner);
  menu->setObjectName("PictureMenu");
  const bool on = pageOnScreen();
  auto add = [&](const QString& text, const QKeySequence& keys, bool enabled, auto&& action) {
    QAction* a = menu->addAction(text);
    a->setShortcut(keys);
    a->setShortcutVisibleInContextMenu(true);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, action);
    return a;
  };
  add(tr("Fit width"), QKeySequence(Qt::CTRL | Qt::Key_2), on, [this] { fit(Fit::Width); });
  add(tr("Fit page"), QKeySequence(Qt::CTRL | Qt::Key_1), on, [this] { fit(Fit::Page); });
  menu->addSeparator();
  add(tr("Zoom in"), QKeySequence(Qt::CTRL | Qt::Key_Plus), on, [this] { stepZoom(1); });
  add(tr("Zoom out"), QKeySequence(Qt::CTRL | Qt::Key_Minus), on, [this] { stepZoom(-1); });
  add(tr("100%"), QKeySequence(Qt::CTRL | Qt::Key_0), on, [this] { zoomToHundred(); });
  menu->addSeparator();
  add(tr("Print Document"), QKeySequence(Qt::CTRL | Qt::Key_P), on && p_.printDocument->isEnabled(),
      [this] { p_.printDocument->click(); });
  add(tr("Print Page"), QKeySequence(), on && p_.printPage->isEnabled(),
      [this] { p_.printPage->click(); });
  menu->addSeparator();
  QAction* thumbs = add(tr("Thumbnails"), QKeySequence(), true, [this](bool checked) {
    setThumbnailsVisible(checked);
    // Chosen from the menu, the strip takes the focus: its arrows go from page to page.
    if (checked && strip_) strip_->setFocus(Qt::OtherFocusReason);
  });
  thumbs->setCheckable(true);
  thumbs->setChecked(thumbnailsVisible());
  add(tr("Find\u2026"), QKeySequence(Qt::CTRL | Qt::Key_F), on, [this] { openFind(); });
  emit menuAboutToShow(menu);
  if (!menu) return;
  menu->exec(globalPos);
  delete menu;
}

// --- Thumbnails and find -------------------------------------------------------------------------

void PreviewExtras::setThumbnailsVisible(bool on) {
  if (on == thumbnailsVisible()) return;
  if (on && !strip_) {
    strip_ = std::make_unique<ThumbnailStrip>(ev_, p_.owner);
    strip_->setFocusPolicy(Qt::StrongFocus);
    connect(this, &PreviewExtras::pageShown, strip_.get(),
            [this](int page) { strip_->setCurrentPage(page); });
  }
  if (on) {
    strip_->setCurrentPage(ev_.page());
    placeStrip();
    strip_->show();
    strip_->raise();
  } else {
    const bool hadFocus = inStrip(QApplication::focusWidget());
    strip_->hide();
    if (hadFocus && p_.picture->isEnabled()) p_.picture->setFocus(Qt::OtherFocusReason);
  }
  // The control lays the window out on the width the strip leaves.
  ev_.windowResized();
  placeStrip();
  applyFit();
}

bool PreviewExtras::thumbnailsVisible() const {
  return strip_ && !strip_->isHidden();
}

int PreviewExtras::reservedWidth() const {
  return thumbnailsVisible() ? ThumbnailStrip::stripWidth() : 0;
}

void PreviewExtras::placeStrip() {
  if (thumbnailsVisible()) {
    const int w = ThumbnailStrip::stripWidth();
    // Beside the page, on the side the window's direction ends at.
    const int x = p_.owner->isRightToLeft() ? 0 : p_.owner->width() - w;
    strip_->setGeometry(x, 0, w, p_.owner->height());
  }
  if (find_) find_->place();
}

void PreviewExtras::openFind() {
  if (!find_) {
    find_ = std::make_unique<FindBar>(ev_, *p_.picture, *p_.hScroll, *p_.vScroll, p_.owner);
    connect(this, &PreviewExtras::pageShown, find_.get(),
            [this](int page) { find_->pageShown(page); });
  }
  find_->open();
  placeStrip();
}

// --- Events --------------------------------------------------------------------------------------

void PreviewExtras::afterPageShown() {
  if (!pageOnScreen()) return;
  // A fit is the current page's: a page of other paper or orientation is played once more at
  // the zoom that fits it, and the rest follows that play. Only when the page asks for another
  // zoom than the fit last chose: a zoom that the picture's size limit cuts below the fitting
  // one stays as it is, rather than the page being played again at the end of every play.
  if (fit_ != Fit::None && fittingPercent(fit_) != fittedPercent_) {
    const int before = zoomPercent();
    applyFit();
    if (zoomPercent() != before) return;
  }
  if (QWidget* back = focusBeforePlay_; back && back->isEnabled() && back->isVisible()) {
    focusBeforePlay_ = nullptr;
    back->setFocus(Qt::OtherFocusReason);
  }
  // The preview's first page takes the focus from the window's first control (the page
  // counter), and from nowhere; a control of the application's own keeps it.
  if (!focusPlaced_) {
    focusPlaced_ = true;
    QWidget* top = p_.owner->window();
    QWidget* focus = top->focusWidget();
    if (!focus || focus == top || (isWithinWindow(focus) && !isTypedInto(focus)))
      p_.picture->setFocus(Qt::OtherFocusReason);
  }
  const int page = ev_.page();
  if (landing_ != 0) {
    // A page turned by the wheel is entered where the wheel left the last one.
    p_.vScroll->setValue(landing_ > 0 ? 0 : bottomValue());
    ev_.verticalScrollChanged();
    landing_ = 0;
  }
  prerender_->pageShown(page);
  emit pageShown(page);
}

bool PreviewExtras::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // Seen once, at the widget with the focus: a key it ignores goes on to its parents
      // through this filter again.
      if (watched == QApplication::focusWidget() && isWithinWindow(watched) &&
          handleKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)))
        return true;
      break;
    case QEvent::ShortcutOverride:
      // A key the preview takes is not an application's shortcut while the preview runs.
      if (watched == QApplication::focusWidget() && isWithinWindow(watched) && pageOnScreen() &&
          handleKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event), false)) {
        event->accept();
        return true;
      }
      break;
    case QEvent::Wheel: {
      if (!isWithinWindow(watched)) break;
      auto* w = static_cast<QWidget*>(watched);
      // The zoom list and the page box keep their own wheel; the strip scrolls itself.
      if (w == p_.zoomList || p_.zoomList->isAncestorOf(w) || w == p_.nextPage) break;
      if (strip_ && (w == strip_.get() || strip_->isAncestorOf(w))) break;
      if (handleWheel(static_cast<QWheelEvent*>(event))) return true;
      break;
    }
    case QEvent::ContextMenu: {
      auto* menu = static_cast<QContextMenuEvent*>(event);
      const bool byKeyboard = menu->reason() == QContextMenuEvent::Keyboard;
      if (watched == p_.picture || (byKeyboard && opensPageMenu(watched))) {
        keyMenuShown_ = byKeyboard;
        showContextMenu(byKeyboard ? keyboardMenuPos() : menu->globalPos());
        return true;
      }
      break;
    }
    case QEvent::EnabledChange:
      // A page play enables the picture when it has read its page: once the play has
      // returned, the extras follow the new page.
      if (watched == p_.picture && p_.picture->isEnabled()) {
        playedPage_ = ev_.page();
        QMetaObject::invokeMethod(this, &PreviewExtras::afterPageShown, Qt::QueuedConnection);
      }
      break;
    case QEvent::Resize:
    case QEvent::LayoutDirectionChange:  // the strip changes sides, the frame too
      if (watched == p_.owner) {
        // After the control's layout, which runs in the widget's own resize handler.
        QMetaObject::invokeMethod(
            this,
            [this] {
              placeStrip();
              applyFit();
            },
            Qt::QueuedConnection);
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace folivex::qt
