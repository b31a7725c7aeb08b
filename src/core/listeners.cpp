// Telling the listeners of the preview and its print runs what happens (window_events.h). A
// listener that throws is not heard again for that call; the control goes on as if it had not
// been told.
#include <algorithm>
#include <memory>

#include "core/core.h"

namespace folivex {

namespace {

// Tells every listener in turn. A listener may add or remove listeners, and may destroy the
// control with its window: a listener removed meanwhile is not told, and once the control is
// gone nobody else is (the listeners went with it) and nothing of the control is touched.
template <typename Call>
void TellEach(const std::shared_ptr<const bool> alive,  // a copy: it outlives the control
              const std::vector<PreviewListener*>& listeners, Call&& call) {
  const std::vector<PreviewListener*> now = listeners;
  for (PreviewListener* listener : now) {
    if (!*alive) return;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) continue;
    try {
      call(*listener);
    } catch (...) {
    }
  }
}

}  // namespace

void Core::TellPreviewStarted() {
  TellEach(alive_, listeners, [](PreviewListener& l) { l.previewStarted(); });
}

void Core::TellPageShown(std::int32_t page) {
  if (rendering) return;
  const std::int32_t last = s.LastPage;
  TellEach(alive_, listeners, [&](PreviewListener& l) { l.pageShown(page, last); });
}

void Core::TellPreviewClosed() {
  TellEach(alive_, listeners, [](PreviewListener& l) { l.previewClosed(); });
}

void Core::TellPrintingStarted(std::int32_t pages) {
  TellEach(alive_, listeners, [&](PreviewListener& l) { l.printingStarted(pages); });
}

bool Core::TellPrintingPage(std::int32_t page, std::int32_t pages) {
  bool goOn = true;
  TellEach(alive_, listeners, [&](PreviewListener& l) {
    if (!l.printingPage(page, pages)) goOn = false;
  });
  return goOn;
}

void Core::TellPagePrinted(std::int32_t page, std::int32_t pages) {
  TellEach(alive_, listeners, [&](PreviewListener& l) { l.pagePrinted(page, pages); });
}

void Core::TellPrintingFinished(bool ok) {
  TellEach(alive_, listeners, [&](PreviewListener& l) { l.printingFinished(ok); });
}

}  // namespace folivex
