// The window's part of showing a page: the controls a user could act with are disabled while the
// page is read and enabled again at its end, the page boxes show the page's number, and the
// listeners hear of a page shown on the picture.
#include <cmath>

#include "base/conversions.h"
#include "core/steps.h"
#include "folivex/constants.h"
#include "pagefiles/record_format.h"
#include "playback/target.h"
#include "window/preview_session.h"

namespace folivex {

namespace pf = pagefiles;

namespace {

// The controls a user could act with while a page is being played; disabled until the page has
// been read to its end.
constexpr ControlId kPlayingControls[] = {
    ControlId::First,    ControlId::Next1,      ControlId::Last,       ControlId::Previous,
    ControlId::ZoomList, ControlId::Command1_0, ControlId::Command1_1, ControlId::Preview,
    ControlId::Pages,    ControlId::NextPage};

}  // namespace

void PreviewSession::ShowPage(std::int32_t page) {
  PictureTarget onto(window.Preview());
  if (player.PlayPage(page, onto, this)) core.TellPageShown(page);
}

void PreviewSession::PageOpening() {
  for (ControlId id : kPlayingControls) window.control(id).setEnabled(false);
}

void PreviewSession::PageNumbered(std::int32_t page, const Step& step) {
  ChildControl* pages = nullptr;
  ChildControl* nextPage = nullptr;
  step([&] { pages = &window.control(ControlId::Pages); });
  step([&] {
    if (pages) pages->setText(pf::NumberText(page) + "/" + pf::NumberText(state.LastPage));
  });
  step([&] {
    if (pages) pages->Refresh();
  });
  step([&] { nextPage = &window.control(ControlId::NextPage); });
  step([&] {
    if (nextPage) nextPage->setText(pf::NumberText(page));
  });
  step([&] {
    if (nextPage) nextPage->Refresh();
  });
}

void PreviewSession::PageRead(const Step* step) {
  if (step) {
    for (ControlId id : kPlayingControls) (*step)([&] { window.control(id).setEnabled(true); });
    return;
  }
  for (ControlId id : kPlayingControls) {
    try {
      window.control(id).setEnabled(true);
    } catch (...) {
    }
  }
}

void PreviewSession::DocumentBegun() {
  state.SkipZoomEvent = true;
  window.ZoomList().setListIndex(kFullSizeZoomEntry);
}

void PreviewSession::MeasureInTwips() {
  window.setScaleMode(1);
}

void PreviewSession::ZoomLowered(float zoom) {
  // The list shows the zoom in force, as it shows a typed one.
  const double percent = static_cast<double>(zoom) * 100;
  window.ZoomList().setText((percent >= 1
                                 ? base::PlainText(static_cast<std::int32_t>(std::lround(percent)))
                                 : base::PlainText(static_cast<float>(percent))) +
                            "%");
}

void PreviewSession::PreviewEnded(const PageStore::Step& step) {
  step([&] { window.Preview().ClearMouseIcon(); });
  step([&] { window.Preview().setMousePointer(kPointerDefault); });
}

}  // namespace folivex
