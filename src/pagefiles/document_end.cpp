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
    // The last step: the control may be gone when the loop returns.
    PreviewLoop();
  } else {
    PrintDocument();
    ClosePreview();
  }
}

void Control::PreviewLoop() {
  if (!UserMode()) return;
  // The host's window, and the control with it, may be destroyed while the loop waits in the
  // host's event processing (a window deleted on close, a deleteLater): the destruction ends the
  // preview and deletes the store, and the loop then returns without touching the control.
  const std::shared_ptr<const bool> alive = alive_;
  std::int32_t shown = -1;
  s.PreviewActive = true;
  TellPreviewStarted();
  if (!*alive) return;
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
        if (!*alive) return;
        failedPasses = 0;
      } catch (...) {
        if (!*alive) return;
        if (++failedPasses >= kFailedEventPasses) ClosePreview();
      }
    }
  }
  // The events the last handler left behind, without waiting for any further one.
  try {
    host.DoPendingEvents();
  } catch (...) {
  }
  if (!*alive) return;
  TellPreviewClosed();
  if (!*alive) return;
  try {
    host.UnloadParent();
  } catch (...) {
  }
}

}  // namespace folivex
