#include "folivex/qt/preview_print_dialog.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace folivex::qt {

namespace {

// The parts of the window around the picture, in twips: the vertical scroll bar and the margin
// right of the picture's frame; the horizontal scroll bar, the margin and the two panels below.
constexpr double kAroundWidth = 180 + 180 + 500;
constexpr double kAroundHeight = 180 + 500 + 1000;
// The share of the screen's available area the dialog takes at most when it first opens.
constexpr double kScreenShare = 0.9;

}  // namespace

PreviewPrintDialog::PreviewPrintDialog(QWidget* parent, PrinterDestination destination,
                                       PropertyBag* bag)
    : QDialog(parent) {
  setObjectName("PreviewPrintDialog");
  setWindowTitle(tr("Print Preview"));
  setModal(true);
  setSizeGripEnabled(true);
  widget_ = new PreviewPrintWidget(this, std::move(destination), bag);
  widget_->setPrintDialogEnabled(true);
  widget_->setPrintProgressEnabled(true);
  // The page's scroll bars only while the page needs them: a page that fits is wholly in view.
  widget_->setScrollBarsAsNeeded(true);
  // Paper as the preview shows it: no pen thinner than on the screen.
  widget_->printer().setWidthsAsOnScreen(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widget_);

  PreviewPrintWidget* w = widget_;
  connect(w, &PreviewPrintWidget::previewError, this, &PreviewPrintDialog::previewError);
  connect(w, &PreviewPrintWidget::currentPageChanged, this,
          &PreviewPrintDialog::currentPageChanged);
  connect(w, &PreviewPrintWidget::zoomChanged, this, &PreviewPrintDialog::zoomChanged);
  connect(w, &PreviewPrintWidget::previewStarted, this, &PreviewPrintDialog::previewStarted);
  connect(w, &PreviewPrintWidget::previewClosed, this, &PreviewPrintDialog::previewClosed);
  connect(w, &PreviewPrintWidget::printingStarted, this, &PreviewPrintDialog::printingStarted);
  connect(w, &PreviewPrintWidget::printProgress, this, &PreviewPrintDialog::printProgress);
  connect(w, &PreviewPrintWidget::printingFinished, this, &PreviewPrintDialog::printingFinished);
  connect(w, &PreviewPrintWidget::pdfSaved, this, &PreviewPrintDialog::pdfSaved);
  connect(w, &PreviewPrintWidget::printJobWarning, this, &PreviewPrintDialog::printJobWarning);
  // The preview opens the dialog; its end closes it (the control then unloads it as well).
  connect(w, &PreviewPrintWidget::previewStarted, this, &PreviewPrintDialog::openForPreview);
  connect(w, &PreviewPrintWidget::currentPageChanged, this, [this] {
    if (!fitPending_) return;
    fitPending_ = false;
    // Once the page's play has returned to the event loop.
    QTimer::singleShot(0, this, &PreviewPrintDialog::fitFirstPage);
  });
  connect(w, &PreviewPrintWidget::previewClosed, this,
          [this] { QDialog::done(QDialog::Accepted); });
}

PreviewPrintDialog::~PreviewPrintDialog() = default;

// Takes effect on placement only if called before the first show. With a null pointer, loading and
// saving each use a default-constructed QSettings.
void PreviewPrintDialog::setSettings(QSettings* settings, const QString& key) {
  settings_ = settings;
  key_ = key;
}

void PreviewPrintDialog::fitFirstPage() {
  if (!widget_->control().windowEvents().previewActive()) return;
  const QWidget* frame = widget_->child("Frame2");
  const QWidget* vertical = widget_->child("VScroll1");
  const QWidget* horizontal = widget_->child("HScroll1");
  if (!frame || !vertical || !horizontal) return;
  // A page that fits the whole frame needs no bars; with bars always shown, the room is the
  // frame less both.
  const QSize room = widget_->scrollBarsAsNeeded() ? frame->size()
                                                   : QSize(frame->width() - vertical->width(),
                                                           frame->height() - horizontal->height());
  const QSize page = widget_->picture().size();
  if (page.width() > room.width() || page.height() > room.height()) widget_->fitToPage();
}

void PreviewPrintDialog::openForPreview() {
  // Set before the visibility test, so a new preview in an already open dialog is fitted too.
  fitPending_ = true;
  if (isVisible()) return;
  show();
  raise();
  activateWindow();
}

QSize PreviewPrintDialog::initialSize() const {
  // The screen's own pixels per twip, as the widget lays itself out.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const double dpi =
      screen && screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() : 96;
  // An inch is 1440 twips, so at 96 dpi one pixel is 15 twips.
  const double pixelsPerTwip = dpi / 1440.0;
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  PreviewPrint& c = widget_->control();
  // The lower bound of one twip keeps the divisions below from dividing by zero.
  const double pageWidth = std::max(1.0f, c.PageWidth()) * pixelsPerTwip;
  const double pageHeight = std::max(1.0f, c.PageHeight()) * pixelsPerTwip;
  const double aroundWidth = kAroundWidth * pixelsPerTwip;
  const double aroundHeight = kAroundHeight * pixelsPerTwip;
  // Never enlarges beyond 100%. For a 12240 by 15840 twip page at 96 dpi (816 by 1056 pixels) on a
  // 1920 by 1080 area, height decides: (972 - 112) / 1056 is about 0.81, giving a dialog of
  // roughly 722 by 972 pixels.
  const double fit = std::min({1.0, (area.width() * kScreenShare - aroundWidth) / pageWidth,
                               (area.height() * kScreenShare - aroundHeight) / pageHeight});
  // On a very small screen the surroundings alone can exceed the share and make the fit negative;
  // the floor keeps the size positive.
  const double zoom = std::max(0.1, fit);
  return QSize(static_cast<int>(std::ceil(pageWidth * zoom + aroundWidth)),
               static_cast<int>(std::ceil(pageHeight * zoom + aroundHeight)));
}

QSize PreviewPrintDialog::sizeHint() const {
  return initialSize();
}

void PreviewPrintDialog::showEvent(QShowEvent* event) {
  // Spontaneous shows come from the window system, such as restoring a minimized window, and must
  // not move it. Later shows keep the current geometry.
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    std::unique_ptr<QSettings> own;
    QSettings* settings = settings_;
    if (settings == nullptr) settings = (own = std::make_unique<QSettings>()).get();
    const QByteArray saved = settings->value(key_).toByteArray();
    if (saved.isEmpty() || !restoreGeometry(saved)) {
      resize(initialSize());
      if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
      }
    }
  }
  // Comes after the placement, because QDialog positions a dialog itself when nothing has moved it
  // yet.
  QDialog::showEvent(event);
}

void PreviewPrintDialog::hideEvent(QHideEvent* event) {
  // Minimizing is a spontaneous hide and saves nothing.
  if (!event->spontaneous()) saveGeometryNow();
  QDialog::hideEvent(event);
}

void PreviewPrintDialog::saveGeometryNow() {
  std::unique_ptr<QSettings> own;
  QSettings* settings = settings_;
  if (settings == nullptr) settings = (own = std::make_unique<QSettings>()).get();
  settings->setValue(key_, saveGeometry());
  settings->sync();
}

// Escape and the title bar's close button arrive here. An active preview is ended first, and its
// previewClosed signal then closes the dialog.
void PreviewPrintDialog::reject() {
  if (widget_->control().windowEvents().previewActive()) {
    widget_->closePreview();
    return;
  }
  QDialog::reject();
}

}  // namespace folivex::qt
