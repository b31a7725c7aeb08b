/*
 * Resizes the control on the fake window and checks where each part lands. The frame takes the
 * control's extent less a fixed margin, and later steps build on what earlier ones wrote: the
 * scroll bars follow the frame, the panels take half its width, and the buttons, list and label
 * are placed from the panel width. The order of the steps therefore matters. A step that fails is
 * reported, and those after it work from the position or size it left unchanged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/error_table.h"
#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

using Layout = ControlTest;

std::vector<std::string> Strings(std::initializer_list<const char*> lines) {
  return {lines.begin(), lines.end()};
}

TEST_F(Layout, DesignSizePlacesEveryPartInOrder) {
  control->Resize();
  // 5280 - 680 gives the frame width 4600 and 5460 - 1500 its height 3960; the scroll bars take
  // 180 off each, hence 4420 and 3780.
  EXPECT_EQ(log.lines(), Strings({
                             "Frame2.Top=0",
                             "Preview.Left=0",
                             "Frame2.Width=4600",
                             "VScroll1.Left=4420",
                             "Frame2.Height=3960",
                             "HScroll1.Top=3780",
                             "HScroll1.Width=4420",
                             "VScroll1.Height=3780",
                             "Frame1.Top=3960",
                             "Frame3.Top=3960",
                             "Frame1.Width=2300",
                             "Frame3.Width=2300",
                             "Frame1.Left=2300",
                             "Command1(0).Left=77",
                             "Command1(1).Left=77",
                             "Command2.Left=77",
                             "ZoomList.Left=1486",
                             "Label1.Left=1607",
                         }))
      << log.text();
  EXPECT_EQ(state().ErrorNumber, 0);
}

struct Extent {
  float control;
  float frame;
};

// The frame is 680 twips narrower than the control but at least 500: 1181 gives 501, while 1000
// would leave 320 and is raised to 500. The cases share one window, so the result must not depend
// on the layout before it.
TEST_F(Layout, FrameWidthKeepsTheMarginAndNeverFallsBelowIt) {
  const Extent cases[] = {
      {5280, 4600}, {1000, 500},    {1180, 500},    {1181, 501},
      {680, 500},   {5280.5, 4600}, {5281.5, 4602},  // whole() rounds halves to even
  };
  for (const Extent& e : cases) {
    window.width = e.control;
    c().session.Resize();
    EXPECT_EQ(window.fake(ControlId::Frame2).width, e.frame) << "control width " << e.control;
    EXPECT_EQ(window.vScroll.left, e.frame - 180) << "control width " << e.control;
    EXPECT_EQ(window.hScroll.width, e.frame - 180) << "control width " << e.control;
  }
}

TEST_F(Layout, FrameHeightKeepsTheMarginAndThePanelsSitBelowIt) {
  const Extent cases[] = {{5460, 3960}, {2000, 500}, {1500, 500}, {2001, 501}, {9000.5, 7500}};
  for (const Extent& e : cases) {
    window.height = e.control;
    c().session.Resize();
    EXPECT_EQ(window.fake(ControlId::Frame2).height, e.frame) << "control height " << e.control;
    EXPECT_EQ(window.fake(ControlId::Frame1).top, e.frame) << "control height " << e.control;
    EXPECT_EQ(window.fake(ControlId::Frame3).top, e.frame) << "control height " << e.control;
    EXPECT_EQ(window.hScroll.top, e.frame - 180) << "control height " << e.control;
    EXPECT_EQ(window.vScroll.height, e.frame - 180) << "control height " << e.control;
  }
}

TEST_F(Layout, PanelsShareTheFrameWidthAndTheButtonsSpreadByTheGap) {
  struct Case {
    float control;
    float panel;  // Frame1 and Frame3 width, and Frame1's left edge
    float gap;    // left edge of the three buttons
    float zoomList;
    float label;
  };
  // The rows fit gap = (panel - 2067) / 3, cut toward zero: -1406 / 3 gives -468, where rounding
  // down would give -469. The list sits at 2 * gap + 1332, and the label 121 to the right of the
  // list's left edge.
  const Case cases[] = {
      {5280, 2300, 77, 1486, 1607},
      {5281, 2300, 77, 1486, 1607},  // frame 4601: the half is truncated
      {2002, 661, -468, 396, 517},   // negative gap, truncated toward zero
      {1000, 250, -605, 122, 243},   // the smallest frame
  };
  for (const Case& k : cases) {
    window.width = k.control;
    c().session.Resize();
    const std::string at = "control width " + Num(k.control);
    EXPECT_EQ(window.fake(ControlId::Frame1).width, k.panel) << at;
    EXPECT_EQ(window.fake(ControlId::Frame3).width, k.panel) << at;
    EXPECT_EQ(window.fake(ControlId::Frame1).left, k.panel) << at;
    EXPECT_EQ(window.fake(ControlId::Frame3).left, 120) << at;
    for (ControlId id : {ControlId::Command1_0, ControlId::Command1_1, ControlId::Command2})
      EXPECT_EQ(window.fake(id).left, k.gap) << at << " " << NameOf(id);
    EXPECT_EQ(window.zoomList.left, k.zoomList) << at;
    EXPECT_EQ(window.fake(ControlId::Label1).left, k.label) << at;
  }
  EXPECT_EQ(state().ErrorNumber, 0);
}

// Left is the one picture property a resize writes; the vertical position, the size and both
// scroll bar values must survive it.
TEST_F(Layout, ResizingScrollsThePictureBackToItsLeftEdgeOnly) {
  window.preview.left = -1700;
  window.preview.top = -650;
  window.preview.width = 8000;
  window.preview.height = 9000;
  window.hScroll.value = 45;
  window.vScroll.value = 20;
  control->Resize();
  EXPECT_EQ(window.preview.left, 0);
  EXPECT_EQ(window.preview.top, -650);
  EXPECT_EQ(window.preview.width, 8000);
  EXPECT_EQ(window.preview.height, 9000);
  EXPECT_EQ(window.hScroll.value, 45);
  EXPECT_EQ(window.vScroll.value, 20);
}

// Each case makes one step fail once. The failure is reported, and the later steps still run
// on what the failed step left behind.
struct StepFailure {
  // Becomes the end of the test name, so it must be unique and free of spaces and punctuation.
  const char* what;
  std::optional<ControlId> control;  // none: the control's own extent
  const char* member;
  const char* later;  // a line a later step writes
};

void PrintTo(const StepFailure& f, std::ostream* out) {
  *out << f.what;
}

class LayoutStepFailure : public ControlTest, public ::testing::WithParamInterface<StepFailure> {};

TEST_P(LayoutStepFailure, IsReportedAndTheLayoutGoesOn) {
  const StepFailure& f = GetParam();
  Failures& fail = f.control ? window.fake(*f.control).fail : window.fail;
  // With a count of 1 the member fails on its first use, read or write, and works again
  // afterwards. That is why exactly one report is expected and later steps can still use the same
  // member.
  fail.failOn(f.member, 380, "Invalid property value", 1);
  int raised = 0;
  control->addPreviewErrorHandler([&] { ++raised; });

  EXPECT_NO_THROW(control->Resize());

  EXPECT_EQ(raised, 1) << log.text();
  EXPECT_EQ(state().ErrorNumber, errors::kResize);
  EXPECT_EQ(state().ErrorDescription, "Error resizing Folivex Control.");
  EXPECT_EQ(state().ErrorSource, "Resize - System Error 380");
  EXPECT_TRUE(log.contains(f.later)) << log.text();
  // The label is placed last, so a final line starting with this text shows that the layout ran to
  // its end.
  EXPECT_EQ(log.lines().back().rfind("Label1.Left=", 0), 0u) << log.text();
}

// A frame still 5235 wide puts the vertical bar at 5235 - 180 = 5055, and one still 4335 high puts
// the horizontal bar at 4155. PanelHeight expects 4155 too, since the frame height is not updated
// when the panel height cannot be read. In ScrollBarTop the vertical bar's height comes from the
// horizontal bar's unchanged top, 4080.
INSTANTIATE_TEST_SUITE_P(
    EachStep, LayoutStepFailure,
    ::testing::Values(
        StepFailure{"FrameTop", ControlId::Frame2, "Top", "Preview.Left=0"},
        StepFailure{"ControlWidth", std::nullopt, "Width", "VScroll1.Left=5055"},
        StepFailure{"ControlHeight", std::nullopt, "Height", "HScroll1.Top=4155"},
        StepFailure{"PanelHeight", ControlId::Frame1, "Height", "HScroll1.Top=4155"},
        StepFailure{"ScrollBarTop", ControlId::HScroll1, "Top", "VScroll1.Height=4080"},
        StepFailure{"PrintPageLeft", ControlId::Command1_1, "Left", "Command2.Left=77"},
        StepFailure{"CloseLeft", ControlId::Command2, "Left", "ZoomList.Left=1486"}),
    [](const auto& info) { return std::string(info.param.what); });

// The panels halve the width the frame still has, 5235, and drop the fraction: 2617.
TEST_F(Layout, AFailedFrameWidthKeepsTheOldWidthForTheStepsAfterIt) {
  window.fake(ControlId::Frame2).fail.failOn("Width", 380, "Invalid property value", 1);
  c().session.Resize();
  EXPECT_EQ(window.fake(ControlId::Frame2).width, 5235);
  EXPECT_EQ(window.vScroll.left, 5055);
  EXPECT_EQ(window.fake(ControlId::Frame1).width, 2617);
  EXPECT_EQ(window.fake(ControlId::Frame1).left, 2617);
}

// With both reads failing, the frame keeps both old sizes, and the panel goes below the old
// height, 4335.
TEST_F(Layout, AnUnreadableExtentLeavesTheFrameAsItWas) {
  window.fail.failOn("Width", 380, "Invalid property value", 1);
  window.fail.failOn("Height", 380, "Invalid property value", 1);
  c().session.Resize();
  EXPECT_EQ(window.fake(ControlId::Frame2).width, 5235);
  EXPECT_EQ(window.fake(ControlId::Frame2).height, 4335);
  EXPECT_EQ(window.fake(ControlId::Frame1).top, 4335);
  EXPECT_EQ(state().ErrorSource, "Resize - System Error 380");
}

TEST_F(Layout, AGapBeyondSixteenBitsIsReportedAndTheButtonsStay) {
  // The gap exceeds the 16-bit limit of 32767, which raises error 6. The buttons and the list
  // depend on the gap and stay put, while the label is placed from the list alone: 1560 + 121 =
  // 1681.
  window.width = 205000;  // panel 102160 wide: gap 33364
  c().session.Resize();
  EXPECT_EQ(state().ErrorNumber, errors::kResize);
  EXPECT_EQ(state().ErrorSource, "Resize - System Error 6");
  EXPECT_EQ(window.fake(ControlId::Command1_0).left, 120);
  EXPECT_EQ(window.fake(ControlId::Command2).left, 120);
  EXPECT_EQ(window.zoomList.left, 1560);
  EXPECT_EQ(window.fake(ControlId::Label1).left, 1681);  // still centred over the list
  EXPECT_EQ(window.fake(ControlId::Frame1).width, 102160);
}

TEST_F(Layout, RunsInDesignMode) {
  host.userMode = false;
  window.width = 3000;
  control->Resize();
  EXPECT_EQ(window.fake(ControlId::Frame2).width, 2320);
}

}  // namespace
}  // namespace folivex::testing
