// The page's context menu: fit width, fit page, the zoom steps, printing, the thumbnails and
// find. It opens on the picture with the mouse, and from the keyboard's menu event on every
// widget of the preview but the fields typed into, which keep a menu of their own.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <utility>

class QAbstractButton;
class QMenu;
class QFrame;
class QScrollBar;
class QWidget;

namespace folivex::qt {

class PageOnScreen;
class PicturePreview;
class ZoomAndFit;

class PageMenu : public QObject {
  Q_OBJECT

 public:
  // What the menu does beyond zooming and printing, and which widgets keep a menu of their own.
  struct Choices {
    std::function<bool(QWidget*)> isTypedInto;
    std::function<bool()> thumbnailsVisible;
    // Shows or hides the strip as chosen from the menu.
    std::function<void(bool)> chooseThumbnails;
    std::function<void()> openFind;
  };

  // An event filter of the application: the context menu events of the window (owner and what
  // it contains).
  PageMenu(QWidget& owner, PicturePreview& picture, QFrame& frame2, QScrollBar& hScroll,
           QScrollBar& vScroll, QAbstractButton& printDocument, QAbstractButton& printPage,
           ZoomAndFit& zoom, const PageOnScreen& page, Choices choices);

  void show(const QPoint& globalPos);
  // Where the menu opened from the keyboard goes: the middle of the page's part in view.
  QPoint keyboardPos() const;
  // The keys and the keyboard's menu event open the page's menu from this widget: every widget
  // of the preview but the fields typed into.
  bool opensFor(QObject* watched) const;
  // True once after the keyboard's menu event opened the menu: the Menu key's press that comes
  // with it opens it no second time.
  bool takeKeyboardOpening() { return std::exchange(keyMenuShown_, false); }
  void previewEnded() { keyMenuShown_ = false; }

 signals:
  // The menu is about to open with its entries in it.
  void aboutToShow(QMenu* menu);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& owner_;
  PicturePreview& picture_;
  QFrame& frame2_;
  QScrollBar& hScroll_;
  QScrollBar& vScroll_;
  QAbstractButton& printDocument_;
  QAbstractButton& printPage_;
  ZoomAndFit& zoom_;
  const PageOnScreen& page_;
  Choices choices_;
  bool keyMenuShown_ = false;
};

}  // namespace folivex::qt
