/*
 * Checks what a control does to its window when it is created and when it is destroyed, judged by
 * the shared call log and the state it leaves. The creation tests clear the log and build a second
 * control with MakeControl(false), so just the start-up calls are recorded. The destruction tests
 * reset the fixture's own control and then look only at the log.
 */
#include <gtest/gtest.h>

#include "core/error_table.h"
#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

using Lifecycle = ControlTest;

TEST_F(Lifecycle, InitializeDisablesTheNavigationThePrintButtonsAndThePicture) {
  for (bool runMode : {true, false}) {
    host.userMode = runMode;
    log.clear();
    auto other = MakeControl(false);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"First.Enabled=False", "Next1.Enabled=False",
                                        "Last.Enabled=False", "Previous.Enabled=False",
                                        "ZoomList.Enabled=False", "Command1(0).Enabled=False",
                                        "Command1(1).Enabled=False", "Preview.Enabled=False"}));
    Control& o = Internals(*other);
    EXPECT_TRUE(o.s.SectionStartPending);
    EXPECT_FALSE(o.s.PageAttributesPending);
    EXPECT_EQ(o.s.SectionIndex, 0);
    EXPECT_EQ(o.s.PageFileNumber, 0);  // InitProperties has not run yet
  }
}

TEST_F(Lifecycle, AFailingInitializeStepShowsABoxReportsAndGoesOn) {
  // Last is the third of the eight parts disabled, so the failure falls in the middle of the
  // sequence. It must be set before MakeControl, which already runs the start-up steps.
  window.fake(ControlId::Last).fail.failOn("Enabled", 5, "Invalid procedure call or argument");
  std::vector<std::string> sources;
  log.clear();
  auto other = MakeControl(false);
  EXPECT_TRUE(
      log.contains("Host.MsgBox(Error in Initialize  5 Invalid procedure call or argument)"));
  EXPECT_TRUE(log.contains("Preview.Enabled=False"));  // the steps after it still ran
  Control& o = Internals(*other);
  EXPECT_EQ(o.s.ErrorNumber, errors::kInitialValues);
  EXPECT_EQ(o.s.ErrorDescription, "Error while setting initial property values.");
  EXPECT_EQ(o.s.ErrorSource, "Initialize - System Error 5");
  EXPECT_TRUE(o.s.SectionStartPending);
  EXPECT_LT(log.indexOf("Host.MsgBox(Error in Initialize  5 Invalid procedure call or argument)"),
            log.indexOf("Host.RaisePreviewError"));
}

TEST_F(Lifecycle, ANewControlCountsNoPages) {
  EXPECT_EQ(control->Page(), 0);
  EXPECT_EQ(control->LastPage(), 0);
  EXPECT_EQ(control->CurrentPage(), 0);
  // -1 is the value after the properties were set up, unlike the 0 of a control made with
  // MakeControl(false).
  EXPECT_EQ(state().PageFileNumber, -1);
  EXPECT_EQ(state().Zoom, 1);
}

TEST_F(Lifecycle, TerminateDoesNothingUnlessAPreviewWasClosedInRunMode) {
  control.reset();
  EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(Lifecycle, TerminateAfterAClosedRunReleasesTheFontAndResetsThePointer) {
  state().ClosedInRunMode = true;
  // A file number still set here adds no call to the expected log.
  state().PageFileNumber = 3;
  control.reset();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Preview.ClearMouseIcon", "Preview.MousePointer=0"}));
}

TEST_F(Lifecycle, AFailingTerminateShowsABoxAndStillResetsThePointer) {
  state().ClosedInRunMode = true;
  // The first ClearMouseIcon fails and brings up the box; the second passes, so the pointer is
  // reset after it.
  window.preview.fail.failOn("ClearMouseIcon", 5, "Invalid procedure call or argument", 1);
  control.reset();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Preview.ClearMouseIcon",
                             "Host.MsgBox(Terminate Error 5 Invalid procedure call or argument)",
                             "Preview.ClearMouseIcon", "Preview.MousePointer=0"}));
}

}  // namespace
}  // namespace folivex::testing
