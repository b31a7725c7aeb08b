// The modal preview loop.
#include "folivex/constants.h"
#include "window/preview_session.h"

namespace folivex {

namespace {
// Event processing that fails this many times in a row cannot wait for the user any more; the
// preview then closes as if the user had closed it, instead of spinning.
constexpr int kFailedEventPasses = 3;
}  // namespace

void PreviewSession::PreviewLoop() {
  if (!core.UserMode()) return;
  // The host's window, and the control with it, may be destroyed while the loop waits in the
  // host's event processing (a window deleted on close, a deleteLater): the destruction ends the
  // preview and deletes the store, and the loop then returns without touching the control.
  const std::shared_ptr<const bool> alive = core.AliveToken();
  std::int32_t shown = -1;
  state.PreviewActive = true;
  core.previewGoingOn = true;
  core.TellPreviewStarted();
  if (!*alive) return;
  int failedPasses = 0;
  while (state.PreviewActive) {
    try {
      if (state.Page != shown) {
        shown = state.Page;
        ShowPage(shown);
      }
    } catch (...) {
      // A failure here is dropped; the loop goes on.
    }
    // The page's listeners may have destroyed the control.
    if (!*alive) return;
    // The window's handlers run inside the host's event processing and act through the members:
    // navigation changes Page, "Close" clears PreviewActive. This is the only place the loop
    // waits.
    while (state.Page == shown && state.PreviewActive) {
      try {
        host.DoEvents();
        if (!*alive) return;
        failedPasses = 0;
      } catch (...) {
        if (!*alive) return;
        if (++failedPasses >= kFailedEventPasses) store.ClosePreview();
      }
    }
  }
  core.previewGoingOn = false;
  // The events the last handler left behind, without waiting for any further one.
  try {
    host.DoPendingEvents();
  } catch (...) {
  }
  if (!*alive) return;
  core.TellPreviewClosed();
  if (!*alive) return;
  try {
    host.UnloadParent();
  } catch (...) {
  }
}

}  // namespace folivex
