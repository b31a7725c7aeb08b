// The end of a document: the modal preview loop, or every page played onto the printer.
#include "core/control.h"
#include "folivex/constants.h"

namespace folivex {

namespace {
// Event processing that fails this many times in a row cannot wait for the user any more; the
// preview then closes as if the user had closed it, instead of spinning.
constexpr int kFailedEventPasses = 3;
}  // namespace

void Control::EndDocument() {
  if (!UserMode()) return;
  PrintStartDocument();
  s.LastPage = s.Page;
  s.Page = 1;
  // Playback starts in the first section.
  s.SectionIndex = 0;
  if (s.Output == prvOutputScreen) {
    PreviewLoop();
  } else {
    PrintDocument();
    ClosePreview();
  }
}

void Control::PreviewLoop() {
  if (!UserMode()) return;
  std::int32_t shown = -1;
  s.PreviewActive = true;
  int failedPasses = 0;
  while (s.PreviewActive) {
    try {
      if (s.Page != shown) {
        shown = s.Page;
        ShowPage(shown);
      }
    } catch (...) {
      // A failure here is dropped; the loop goes on.
    }
    // The window's handlers run inside the host's event processing and act through the members:
    // navigation changes Page, "Close" clears PreviewActive. This is the only place the loop
    // waits.
    while (s.Page == shown && s.PreviewActive) {
      try {
        host.DoEvents();
        failedPasses = 0;
      } catch (...) {
        if (++failedPasses >= kFailedEventPasses) ClosePreview();
      }
    }
  }
  // The events the last handler left behind, without waiting for any further one.
  try {
    host.DoPendingEvents();
  } catch (...) {
  }
  try {
    host.UnloadParent();
  } catch (...) {
  }
}

}  // namespace folivex
