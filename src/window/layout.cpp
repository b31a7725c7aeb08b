// Placing the parts of the preview window whenever the control is resized.
//
// The picture's frame takes the control's extent less the vertical scroll bar and a margin of
// 500 twips (which is also the frame's smallest size); the two panels sit below it, side by
// side, each half the frame's width. Only the positions named here move: the picture keeps its
// size and its vertical scroll position, and the controls inside the page panel stay where they
// were laid out.
#include <optional>

#include "base/conversions.h"
#include "base/platform_errors.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "window/preview_session.h"

namespace folivex {

namespace pe = platform_errors;

namespace {

// The margin kept free right of and below the picture's frame, and the frame's least size.
constexpr std::int32_t kMargin = 500;

}  // namespace

void PreviewSession::Resize() {
  // Each step stands alone: a failing step is reported and the next one runs.
  auto step = ReportAndGoOn([this](const PlatformError& e) {
    core.Report(errors::kResize, errors::kTextResize,
                std::string(errors::kSourceResize) + std::to_string(e.number()));
  });
  auto at = [this](ControlId id) -> ChildControl& { return window.control(id); };

  // A width, height or gap whose computation failed leaves the controls it would place where
  // they are, rather than placing them from a value that was never computed.
  std::optional<std::int32_t> w, h;
  std::optional<std::int16_t> gap;

  step([&] { at(ControlId::Frame2).setTop(0); });
  // Also undoes any horizontal scrolling of the picture.
  step([&] { core.Preview().setLeft(at(ControlId::Frame2).Left()); });
  step([&] { w = base::WholeInt32(window.Width() - at(ControlId::VScroll1).Width() - kMargin); });
  step([&] {
    if (w) at(ControlId::Frame2).setWidth(static_cast<float>(*w <= kMargin ? kMargin : *w));
  });
  step([&] {
    at(ControlId::VScroll1)
        .setLeft(at(ControlId::Frame2).Width() - at(ControlId::VScroll1).Width());
  });
  step([&] { h = base::WholeInt32(window.Height() - at(ControlId::Frame1).Height() - kMargin); });
  step([&] {
    if (h) at(ControlId::Frame2).setHeight(static_cast<float>(*h <= kMargin ? kMargin : *h));
  });
  step([&] {
    ChildControl& frame2 = at(ControlId::Frame2);
    at(ControlId::HScroll1)
        .setTop(frame2.Top() + frame2.Height() - at(ControlId::HScroll1).Height());
  });
  step([&] {
    ChildControl& frame2 = at(ControlId::Frame2);
    at(ControlId::HScroll1)
        .setWidth(frame2.Left() + frame2.Width() - at(ControlId::VScroll1).Width());
  });
  step([&] { at(ControlId::VScroll1).setHeight(at(ControlId::HScroll1).Top()); });
  step([&] {
    ChildControl& frame2 = at(ControlId::Frame2);
    at(ControlId::Frame1).setTop(frame2.Top() + frame2.Height());
  });
  step([&] {
    ChildControl& frame2 = at(ControlId::Frame2);
    at(ControlId::Frame3).setTop(frame2.Top() + frame2.Height());
  });
  step([&] {
    at(ControlId::Frame1)
        .setWidth(static_cast<float>(base::WholeInt32(at(ControlId::Frame2).Width()) / 2));
  });
  step([&] { at(ControlId::Frame3).setWidth(at(ControlId::Frame1).Width()); });
  // Frame3 keeps its left edge, so the two panels overlap by that much.
  step([&] { at(ControlId::Frame1).setLeft(at(ControlId::Frame3).Width()); });
  step([&] {
    std::int32_t whole =
        base::WholeInt32(at(ControlId::Frame1).Width() - at(ControlId::Command1_0).Width() -
                         at(ControlId::ZoomList).Width());
    // Held as a 16-bit integer: a panel too wide for it overflows and is reported.
    gap = base::WholeInt16(whole / 3);
  });
  // A narrow panel gives a negative gap and buttons partly outside the panel; that is allowed.
  step([&] {
    if (gap) at(ControlId::Command1_0).setLeft(*gap);
  });
  step([&] {
    if (gap) at(ControlId::Command1_1).setLeft(*gap);
  });
  step([&] {
    if (gap) at(ControlId::Command2).setLeft(*gap);
  });
  step([&] {
    if (!gap) return;
    ChildControl& command = at(ControlId::Command1_0);
    at(ControlId::ZoomList).setLeft(command.Left() + command.Width() + *gap);
  });
  step([&] {
    ChildControl& zoomList = at(ControlId::ZoomList);
    at(ControlId::Label1)
        .setLeft(zoomList.Left() +
                 static_cast<float>(
                     base::WholeInt32(zoomList.Width() - at(ControlId::Label1).Width()) / 2));
  });
}

}  // namespace folivex
