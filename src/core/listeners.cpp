// Telling the listeners of the preview and its print runs what happens (window_events.h). A
// listener that throws is not heard again for that call; the control goes on as if it had not
// been told.
#include <algorithm>

#include "core/core.h"

namespace folivex {

namespace {

template <typename Call>
void TellEach(const std::vector<PreviewListener*>& listeners, Call&& call) {
  // Copy first: a listener may add or remove listeners while it is told.
  const std::vector<PreviewListener*> now = listeners;
  for (PreviewListener* listener : now) {
    try {
      call(*listener);
    } catch (...) {
    }
  }
}

}  // namespace

void Core::TellPreviewStarted() {
  TellEach(listeners, [](PreviewListener& l) { l.previewStarted(); });
}

void Core::TellPageShown(std::int32_t page) {
  if (rendering) return;
  const std::int32_t last = s.LastPage;
  TellEach(listeners, [&](PreviewListener& l) { l.pageShown(page, last); });
}

void Core::TellPreviewClosed() {
  TellEach(listeners, [](PreviewListener& l) { l.previewClosed(); });
}

void Core::TellPrintingStarted(std::int32_t pages) {
  TellEach(listeners, [&](PreviewListener& l) { l.printingStarted(pages); });
}

bool Core::TellPrintingPage(std::int32_t page, std::int32_t pages) {
  bool goOn = true;
  TellEach(listeners, [&](PreviewListener& l) {
    if (!l.printingPage(page, pages)) goOn = false;
  });
  return goOn;
}

void Core::TellPagePrinted(std::int32_t page, std::int32_t pages) {
  TellEach(listeners, [&](PreviewListener& l) { l.pagePrinted(page, pages); });
}

void Core::TellPrintingFinished(bool ok) {
  TellEach(listeners, [&](PreviewListener& l) { l.printingFinished(ok); });
}

}  // namespace folivex
