// The keys of the preview: the page keys, the arrows and Home and End (in the thumbnail strip
// from page to page), the zoom keys, Ctrl+P, Ctrl+F and F3, Escape for the find bar, Enter on a
// button, and Shift+F10 and the Menu key for the page's menu. Looked at before the widget with
// the focus sees them; a key the preview takes is no application's shortcut while a page is
// shown. Every page change goes through the page buttons' window events.
#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QScrollBar;
class QWidget;

namespace folivex {
class WindowEvents;
}

namespace folivex::qt {

class FindBar;
class PageMenu;
class PageOnScreen;
class WheelAndSwipes;
class ZoomAndFit;

class KeyCommands : public QObject {
  Q_OBJECT

 public:
  // The find bar (none until it is first opened), and the widgets that are not the page's.
  struct Find {
    std::function<FindBar*()> bar;
    std::function<void()> open;
    std::function<bool(QWidget*)> inStrip;
    std::function<bool(QWidget*)> isTypedInto;
  };

  // An event filter of the application: the keys of the window (owner and what it contains).
  KeyCommands(QWidget& owner, WindowEvents& events, QLineEdit& nextPage, QComboBox& zoomList,
              QAbstractButton& printDocument, QScrollBar& hScroll, QScrollBar& vScroll,
              ZoomAndFit& zoom, WheelAndSwipes& wheel, PageMenu& menu, const PageOnScreen& page,
              Find find);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Carries out the key when act, and tells whether the preview takes it (then an application's
  // shortcut on the same keys must not).
  bool handleKey(QWidget* target, QKeyEvent* key, bool act = true);
  bool isWithinWindow(QObject* object) const;

  QWidget& owner_;
  WindowEvents& ev_;
  QLineEdit& nextPage_;
  QComboBox& zoomList_;
  QAbstractButton& printDocument_;
  QScrollBar& hScroll_;
  QScrollBar& vScroll_;
  ZoomAndFit& zoom_;
  WheelAndSwipes& wheel_;
  PageMenu& menu_;
  const PageOnScreen& page_;
  Find find_;
};

}  // namespace folivex::qt
