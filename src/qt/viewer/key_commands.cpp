#include "qt/viewer/key_commands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <utility>

#include "folivex/window_events.h"
#include "qt/viewer/find_bar.h"
#include "qt/viewer/page_menu.h"
#include "qt/viewer/page_on_screen.h"
#include "qt/viewer/wheel_and_swipes.h"
#include "qt/viewer/zoom_and_fit.h"

namespace folivex::qt {

using Fit = ZoomAndFit::Fit;

KeyCommands::KeyCommands(QWidget& owner, WindowEvents& events, QLineEdit& nextPage,
                         QComboBox& zoomList, QAbstractButton& printDocument, QScrollBar& hScroll,
                         QScrollBar& vScroll, ZoomAndFit& zoom, WheelAndSwipes& wheel,
                         PageMenu& menu, const PageOnScreen& page, Find find)
    : owner_(owner),
      ev_(events),
      nextPage_(nextPage),
      zoomList_(zoomList),
      printDocument_(printDocument),
      hScroll_(hScroll),
      vScroll_(vScroll),
      zoom_(zoom),
      wheel_(wheel),
      menu_(menu),
      page_(page),
      find_(std::move(find)) {}

bool KeyCommands::isWithinWindow(QObject* object) const {
  auto* w = qobject_cast<QWidget*>(object);
  return w && (w == &owner_ || owner_.isAncestorOf(w));
}

bool KeyCommands::handleKey(QWidget* target, QKeyEvent* key, bool act) {
  // The page box keeps every key of its own, the find bar its own as well.
  if (target == &nextPage_ || nextPage_.isAncestorOf(target)) return false;
  FindBar* find = find_.bar();
  const bool inFind = find && (target == find || find->isAncestorOf(target));
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                         Qt::AltModifier | Qt::MetaModifier);
  const bool ctrl = mods == Qt::ControlModifier;
  const bool plain = mods == Qt::NoModifier || mods == Qt::KeypadModifier;
  const int k = key->key();
  // The zoom list's text field keeps the keys that edit a text.
  QLineEdit* zoomEdit = zoomList_.lineEdit();
  const bool inZoomText = zoomEdit && (target == zoomEdit || target == &zoomList_);
  // Takes the key, doing what it does when act.
  auto take = [act](auto&& action) {
    if (act) action();
    return true;
  };

  if (ctrl && k == Qt::Key_F) return take([this] { find_.open(); });
  // The Menu key's press after the keyboard's menu event opened the page's menu.
  const bool menuShown = act && menu_.takeKeyboardOpening();
  // Enter on a button with the focus presses it (a page button, a print button, Close, the find
  // bar's), once for a key held down while the page it turned to is not yet shown.
  if (plain && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
    if (auto* button = qobject_cast<QAbstractButton*>(target); button && button->isEnabled())
      return take([this, button, key] {
        if (!(key->isAutoRepeat() && page_.turnPending())) button->click();
      });
  }
  // Shift+F10 and the Menu key open the page's menu; a field typed into opens its own menu on
  // Shift+F10 as on the Menu key.
  const bool menuKey = (mods == Qt::NoModifier && k == Qt::Key_Menu) ||
                       (mods == Qt::ShiftModifier && k == Qt::Key_F10);
  if (menuKey && find_.isTypedInto(target)) {
    if (k != Qt::Key_F10) return false;
    return take([target] {
      const QPoint at = target->rect().center();
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
      QCoreApplication::sendEvent(target, &menu);
    });
  }
  if (menuKey && menu_.opensFor(target))
    return take([this, menuShown, k] {
      if (!(menuShown && k == Qt::Key_Menu)) menu_.show(menu_.keyboardPos());
    });
  if (inFind) return false;
  if (!page_.shown()) return false;

  // The zoom keys, with Shift as well: Ctrl+plus arrives as Ctrl+Shift+= on some layouts, and
  // the digits arrive with Shift where they are typed with it (French, Belgian layouts).
  if (ctrl || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    switch (k) {
      case Qt::Key_Plus:
      case Qt::Key_Equal:
        return take([this] { zoom_.stepZoom(1); });
      case Qt::Key_0:
        return take([this] { zoom_.zoomToHundred(); });
      case Qt::Key_1:
        return take([this] { zoom_.fit(Fit::Page); });
      case Qt::Key_2:
        return take([this] { zoom_.fit(Fit::Width); });
      default:
        break;
    }
  }
  if (ctrl) {
    switch (k) {
      case Qt::Key_Minus:
        return take([this] { zoom_.stepZoom(-1); });
      case Qt::Key_P:
        // Once for a key held down, as the button clicks once however long it is held.
        return take([this, key] {
          if (!key->isAutoRepeat() && printDocument_.isEnabled()) printDocument_.click();
        });
      case Qt::Key_Home:
        return take([this] { ev_.firstPageClicked(); });
      case Qt::Key_End:
        return take([this] { ev_.lastPageClicked(); });
      default:
        return false;
    }
  }
  if (k == Qt::Key_F3 && find && !find->query().isEmpty()) {
    return take([find, mods] {
      if (mods & Qt::ShiftModifier)
        find->findPrevious();
      else
        find->findNext();
    });
  }
  if (!plain) return false;
  // A turn to the next page or the previous one. A key held down turns on once its page is on
  // the picture: the repeats that waited behind a page being played do not turn past pages
  // never shown.
  auto turn = [this, key](bool forward) {
    return [this, key, forward] {
      if (key->isAutoRepeat() && page_.turnPending()) return;
      if (forward)
        ev_.nextPageClicked();
      else
        ev_.previousPageClicked();
    };
  };
  switch (k) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
      return take(turn(k == Qt::Key_PageDown));
    case Qt::Key_Escape:
      if (find && find->isVisible()) return take([find] { find->dismiss(); });
      return false;
    default:
      break;
  }
  if (inZoomText) return false;
  // In the thumbnail strip the arrows go from page to page, Home and End to the first and last.
  if (find_.inStrip(target)) {
    switch (k) {
      case Qt::Key_Down:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Left:
        return take(turn(k == Qt::Key_Down || k == Qt::Key_Right));
      case Qt::Key_Home:
        return take([this] { ev_.firstPageClicked(); });
      case Qt::Key_End:
        return take([this] { ev_.lastPageClicked(); });
      default:
        return false;
    }
  }
  // A bar hidden for a page that fits its direction has nothing to scroll.
  auto step = [](QScrollBar& bar, QAbstractSlider::SliderAction action) {
    if (!bar.isHidden()) bar.triggerAction(action);
  };
  switch (k) {
    case Qt::Key_Down:
      return take([this, step] { step(vScroll_, QAbstractSlider::SliderSingleStepAdd); });
    case Qt::Key_Up:
      return take([this, step] { step(vScroll_, QAbstractSlider::SliderSingleStepSub); });
    case Qt::Key_Right:
      return take([this, step] { step(hScroll_, QAbstractSlider::SliderSingleStepAdd); });
    case Qt::Key_Left:
      return take([this, step] { step(hScroll_, QAbstractSlider::SliderSingleStepSub); });
    case Qt::Key_Home:
      return take([this] { vScroll_.setValue(0); });
    case Qt::Key_End:
      return take([this] { vScroll_.setValue(wheel_.bottomValue()); });
    default:
      return false;
  }
}

bool KeyCommands::eventFilter(QObject* watched, QEvent* event) {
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
      if (watched == QApplication::focusWidget() && isWithinWindow(watched) && page_.shown() &&
          handleKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event), false)) {
        event->accept();
        return true;
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace folivex::qt
