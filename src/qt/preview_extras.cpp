// The widget's members for its extras (see preview_extras.h).
#include "preview_extras.h"

#include "folivex/qt/preview_print_widget.h"
#include "page_prerender.h"

namespace folivex::qt {

int PreviewPrintWidget::zoomPercent() const {
  return extras_->zoomPercent();
}

// Without an enabled picture showing page 1 or later in a running preview, the request is dropped,
// not kept for later.
void PreviewPrintWidget::setZoomPercent(int percent) {
  if (extras_->pageOnScreen()) extras_->setZoomPercent(percent);
}

// The fit mode is stored only past this check, so a call made too early leaves no fit to apply
// when a page appears.
void PreviewPrintWidget::fitToWidth() {
  if (extras_->pageOnScreen()) extras_->fit(PreviewExtras::Fit::Width);
}

void PreviewPrintWidget::fitToPage() {
  if (extras_->pageOnScreen()) extras_->fit(PreviewExtras::Fit::Page);
}

// Needs no page: a real change lays the window out again and reapplies a fit in force.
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
