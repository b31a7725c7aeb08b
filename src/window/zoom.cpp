// Choosing the magnification of the preview.
#include <memory>
#include <optional>

#include "base/conversions.h"
#include "base/platform_errors.h"
#include "core/error_table.h"
#include "folivex/constants.h"
#include "window/preview_session.h"

namespace folivex {

namespace pe = platform_errors;

namespace {

// A percentage typed into the zoom list (no entry selected) is taken only in this range.
constexpr double kLeastTypedZoom = WindowEvents::kLeastTypedZoom;
constexpr double kGreatestTypedZoom = WindowEvents::kGreatestTypedZoom;

}  // namespace

// The preview's preparation sets SkipZoomEvent before it selects "100%", so that this first
// selection does not replay a page.
void PreviewSession::ZoomList_Click() {
  if (state.SkipZoomEvent) {
    state.SkipZoomEvent = false;
    return;
  }
  ZoomPreview();
}

void PreviewSession::ZoomList_Change() {
  if (state.PageFileNumber == -1) return;
  if (state.SkipZoomEvent) {
    state.SkipZoomEvent = false;
    return;
  }
  ZoomPreview();
}

// Steps to the next entry, from "200%" back to "25%". Selecting the entry raises the list's
// click as a user's choice does, and the zoom is applied once more after it.
void PreviewSession::Preview_Click() {
  if (state.PageFileNumber == -1) return;
  try {
    ComboBox& list = window.ZoomList();
    std::int32_t i = list.ListIndex() + 1;
    if (i >= list.ListCount()) i = 0;
    list.setListIndex(i);
  } catch (...) {
    return;
  }
  ZoomPreview();
}

void PreviewSession::ZoomPreview() {
  if (!core.UserMode()) return;
  // The page's listeners may destroy the control with its window.
  const std::shared_ptr<const bool> alive = core.AliveToken();
  try {
    PictureBox& picture = core.Preview();
    ComboBox& list = window.ZoomList();
    picture.setMousePointer(kPointerHourglass);
    double typed = base::LenientNumber(list.Text());
    if (typed > 0) {
      std::int32_t index = list.ListIndex();
      std::optional<float> zoom;
      if (index >= 0) {
        zoom = base::Single(base::LenientNumber(list.List(index)) / 100);
      } else if (typed >= kLeastTypedZoom && typed <= kGreatestTypedZoom) {
        // A percentage the user typed that is none of the entries.
        zoom = base::Single(typed / 100);
      }
      // Any other typed text leaves the zoom, and the page shown, as they are.
      if (zoom) {
        state.Zoom = *zoom;
        player.LimitZoomToPicture();
        picture.setHeight(state.PageHeight * state.Zoom);
        picture.setWidth(state.PageWidth * state.Zoom);
        ShowPage(state.Page);
        if (!*alive) return;
      }
    }
    picture.setMousePointer(kPointerCustom);
  } catch (...) {
    // The picture keeps the pointer it had when the step failed.
    PlatformError e = pe::Caught();
    core.MsgBox(std::string(errors::kBoxZooming) + std::to_string(e.number()) + " " +
                e.description());
  }
}

}  // namespace folivex
