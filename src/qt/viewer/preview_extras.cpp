// The preview's extras: making the pieces, the focus after a page play, the thumbnail strip and
// the find bar; and the widget's members for them (see preview_extras.h).
#include "qt/viewer/preview_extras.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>

#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_host.h"
#include "folivex/window_events.h"
#include "qt/viewer/find_bar.h"
#include "qt/viewer/key_commands.h"
#include "qt/viewer/page_menu.h"
#include "qt/viewer/page_on_screen.h"
#include "qt/viewer/page_prerender.h"
#include "qt/viewer/panel_text_fit.h"
#include "qt/viewer/scroll_bars_as_needed.h"
#include "qt/viewer/thumbnail_strip.h"
#include "qt/viewer/wheel_and_swipes.h"

namespace folivex::qt {

PreviewExtras::PreviewExtras(const PreviewParts& parts)
    : QObject(parts.owner), p_(parts), ev_(*parts.events) {
  setObjectName("PreviewExtras");
  textFit_ = std::make_unique<PanelTextFit>();
  textFit_->watch(p_.pages);
  textFit_->watch(p_.nextPage);
  if (p_.zoomList->lineEdit()) textFit_->watch(p_.zoomList->lineEdit());

  prerender_ = std::make_unique<PagePrerender>(*p_.picture, ev_, this);

  page_ = std::make_unique<PageOnScreen>(ev_, *p_.picture);
  // Choosing a zoom ends a fit: the zoom makes its connections here, as it always has.
  zoom_ = std::make_unique<ZoomAndFit>(ev_, *p_.picture, *p_.zoomList, *p_.hScroll, *p_.vScroll,
                                       p_.bars, nullptr);
  auto inStrip = [this](QWidget* w) { return this->inStrip(w); };
  auto isTypedInto = [this](QWidget* w) { return this->isTypedInto(w); };
  wheel_ = std::make_unique<WheelAndSwipes>(*p_.owner, ev_, *p_.picture, *p_.frame2, *p_.hScroll,
                                            *p_.vScroll, *p_.zoomList, *p_.nextPage, *zoom_, *page_,
                                            inStrip);
  PageMenu::Choices choices;
  choices.isTypedInto = isTypedInto;
  choices.thumbnailsVisible = [this] { return thumbnailsVisible(); };
  choices.chooseThumbnails = [this](bool checked) {
    setThumbnailsVisible(checked);
    // Chosen from the menu, the strip takes the focus: its arrows go from page to page.
    if (checked && strip_) strip_->setFocus(Qt::OtherFocusReason);
  };
  choices.openFind = [this] { openFind(); };
  menu_ = std::make_unique<PageMenu>(*p_.owner, *p_.picture, *p_.frame2, *p_.hScroll, *p_.vScroll,
                                     *p_.printDocument, *p_.printPage, *zoom_, *page_,
                                     std::move(choices));
  connect(menu_.get(), &PageMenu::aboutToShow, this, &PreviewExtras::menuAboutToShow);
  KeyCommands::Find find;
  find.bar = [this] { return find_.get(); };
  find.open = [this] { openFind(); };
  find.inStrip = inStrip;
  find.isTypedInto = isTypedInto;
  keys_ = std::make_unique<KeyCommands>(*p_.owner, ev_, *p_.nextPage, *p_.zoomList,
                                        *p_.printDocument, *p_.hScroll, *p_.vScroll, *zoom_,
                                        *wheel_, *menu_, *page_, std::move(find));

  // Keys and the wheel are looked at before the widget with the focus sees them, for the whole
  // window; the picture's enabled state tells when a page play has ended. The application's
  // filters see the events of every widget, the picture's and the window's included: a filter of
  // their own as well would see each of them twice, and a page play would be followed up twice.
  // Each filter takes events of its own kinds only.
  qApp->installEventFilter(wheel_.get());
  qApp->installEventFilter(menu_.get());
  qApp->installEventFilter(keys_.get());
  qApp->installEventFilter(this);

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
  zoom_->endFit();
  wheel_->previewEnded();
  focusBeforePlay_ = nullptr;
  focusPlaced_ = false;
  menu_->previewEnded();
  page_->setPlayed(0);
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
  qApp->removeEventFilter(keys_.get());
  qApp->removeEventFilter(menu_.get());
  qApp->removeEventFilter(wheel_.get());
  find_.reset();
  strip_.reset();
  prerender_.reset();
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
  zoom_->applyFit();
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
  // the zoom that fits it, and the rest follows that play.
  if (zoom_->refitShownPage()) return;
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
  wheel_->enterTurnedPage();
  prerender_->pageShown(page);
  emit pageShown(page);
}

bool PreviewExtras::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::EnabledChange:
      // A page play enables the picture when it has read its page: once the play has
      // returned, the extras follow the new page.
      if (watched == p_.picture && p_.picture->isEnabled()) {
        page_->setPlayed(ev_.page());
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
              zoom_->applyFit();
            },
            Qt::QueuedConnection);
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

int PreviewPrintWidget::zoomPercent() const {
  return extras_->zoomPercent();
}

void PreviewPrintWidget::setZoomPercent(int percent) {
  if (extras_->pageOnScreen()) extras_->setZoomPercent(percent);
}

void PreviewPrintWidget::fitToWidth() {
  if (extras_->pageOnScreen()) extras_->fit(PreviewExtras::Fit::Width);
}

void PreviewPrintWidget::fitToPage() {
  if (extras_->pageOnScreen()) extras_->fit(PreviewExtras::Fit::Page);
}

void PreviewPrintWidget::setThumbnailsVisible(bool on) {
  extras_->setThumbnailsVisible(on);
}
bool PreviewPrintWidget::thumbnailsVisible() const {
  return extras_->thumbnailsVisible();
}

void PreviewPrintWidget::showFindBar() {
  extras_->openFind();
}

void PreviewPrintWidget::setPrerenderBudget(qsizetype bytes) {
  extras_->prerender().setBudget(bytes);
}
qsizetype PreviewPrintWidget::prerenderBudget() const {
  return extras_->prerender().budget();
}

}  // namespace folivex::qt
