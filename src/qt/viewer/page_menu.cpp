/*
 * Builds the page's context menu and runs it where the mouse or the keyboard asked for it. The
 * event filter picks the context menu events that count, works out a position and hands it to
 * show, which makes a fresh menu each time, so enabled and checked states are read anew at each
 * opening. The entries hold no logic of their own: they call the zoom object, click the print
 * buttons or go through the choices given at construction.
 */
#include "qt/viewer/page_menu.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>

#include "folivex/qt/picture_preview.h"
#include "qt/viewer/page_on_screen.h"
#include "qt/viewer/scroll_bars_as_needed.h"
#include "qt/viewer/zoom_and_fit.h"

namespace folivex::qt {

PageMenu::PageMenu(QWidget& owner, PicturePreview& picture, QFrame& frame2, QScrollBar& hScroll,
                   QScrollBar& vScroll, QAbstractButton& printDocument, QAbstractButton& printPage,
                   ZoomAndFit& zoom, const PageOnScreen& page, Choices choices)
    : owner_(owner),
      picture_(picture),
      frame2_(frame2),
      hScroll_(hScroll),
      vScroll_(vScroll),
      printDocument_(printDocument),
      printPage_(printPage),
      zoom_(zoom),
      page_(page),
      choices_(std::move(choices)) {}

bool PageMenu::opensFor(QObject* watched) const {
  // The cast gives null for objects that are not widgets, which an application-wide filter also
  // sees; they are turned down here.
  auto* w = qobject_cast<QWidget*>(watched);
  // Not a menu of the preview's own (a popup is a window of its own).
  return w && (w == &owner_ || owner_.isAncestorOf(w)) && w->window() == owner_.window() &&
         !choices_.isTypedInto(w);
}

QPoint PageMenu::keyboardPos() const {
  const QRect room(0, 0, ShownWidth(frame2_, vScroll_), ShownHeight(frame2_, hScroll_));
  // Only the part of the picture inside the room counts. With a room of 500 by 400 and a picture
  // 400 by 800 at (20, -600), the part in view is 400 by 200 at (20, 0) and the menu goes to (219,
  // 99).
  const QRect shown = room.intersected(picture_.geometry());
  return frame2_.mapToGlobal(shown.isEmpty() ? room.center() : shown.center());
}

void PageMenu::show(const QPoint& globalPos) {
  using Fit = ZoomAndFit::Fit;
  // On the heap: the window, and the menu with it, may be deleted while the menu waits for the
  // user (an application's timer); then nothing here is touched again.
  QPointer<QMenu> menu = new QMenu(&owner_);
  menu->setObjectName("PictureMenu");
  const bool on = page_.shown();
  // The menu's texts are translated as the preview extras' own.
  auto add = [&](const QString& text, const QKeySequence& keys, bool enabled, auto&& action) {
    QAction* a = menu->addAction(text);
    a->setShortcut(keys);
    a->setShortcutVisibleInContextMenu(true);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, action);
    return a;
  };
  add(QCoreApplication::translate("folivex::qt::PreviewExtras", "Fit width"),
      QKeySequence(Qt::CTRL | Qt::Key_2), on, [this] { zoom_.fit(Fit::Width); });
  add(QCoreApplication::translate("folivex::qt::PreviewExtras", "Fit page"),
      QKeySequence(Qt::CTRL | Qt::Key_1), on, [this] { zoom_.fit(Fit::Page); });
  menu->addSeparator();
  add(QCoreApplication::translate("folivex::qt::PreviewExtras", "Zoom in"),
      QKeySequence(Qt::CTRL | Qt::Key_Plus), on, [this] { zoom_.stepZoom(1); });
  add(QCoreApplication::translate("folivex::qt::PreviewExtras", "Zoom out"),
      QKeySequence(Qt::CTRL | Qt::Key_Minus), on, [this] { zoom_.stepZoom(-1); });
  add(QCoreApplication::translate("folivex::qt::PreviewExtras", "100%"),
      QKeySequence(Qt::CTRL | Qt::Key_0), on, [this] { zoom_.zoomToHundred(); });
  menu->addSeparator();
  // The button's state is taken as the menu is built, and the click runs whatever the button
  // itself is connected to.
  add(QCoreApplication::translate("folivex::qt::PreviewExtras", "Print Document"),
      QKeySequence(Qt::CTRL | Qt::Key_P), on && printDocument_.isEnabled(),
      [this] { printDocument_.click(); });
  add(QCoreApplication::translate("folivex::qt::PreviewExtras", "Print Page"), QKeySequence(),
      on && printPage_.isEnabled(), [this] { printPage_.click(); });
  menu->addSeparator();
  QAction* thumbs =
      add(QCoreApplication::translate("folivex::qt::PreviewExtras", "Thumbnails"), QKeySequence(),
          true, [this](bool checked) { choices_.chooseThumbnails(checked); });
  thumbs->setCheckable(true);
  // Setting the check mark emits toggled but not triggered, so this does not call
  // chooseThumbnails.
  thumbs->setChecked(choices_.thumbnailsVisible());
  add(QCoreApplication::translate("folivex::qt::PreviewExtras", "Find\u2026"),
      QKeySequence(Qt::CTRL | Qt::Key_F), on, [this] { choices_.openFind(); });
  emit aboutToShow(menu);
  // A receiver of the signal may have deleted the menu; the guarded pointer is then null.
  if (!menu) return;
  menu->exec(globalPos);
  delete menu;
}

bool PageMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    auto* menu = static_cast<QContextMenuEvent*>(event);
    const bool byKeyboard = menu->reason() == QContextMenuEvent::Keyboard;
    if (watched == &picture_ || (byKeyboard && opensFor(watched))) {
      // Set before show, which blocks until the menu closes and may outlive this object.
      keyMenuShown_ = byKeyboard;
      show(byKeyboard ? keyboardPos() : menu->globalPos());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace folivex::qt
