/*
 * Checks how the zoom list, typed percentages and clicks on the picture change the preview's zoom.
 * A click on the picture selects the next list entry, whose own click event then does the zooming:
 * it resizes the picture and replays the recorded page with scaled coordinates. SkipZoomEvent lets
 * one list event pass without zooming. The tests read the result from the zoom in the state, the
 * size of the picture and the logged drawing calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

using Lines = std::vector<std::string>;

// A recorded letter page, shown at 100% as a running preview shows it. The zoom list's click,
// raised when an entry is selected from code, reaches the control as the window delivers it;
// the first record of the document selects "100%" that way.
class Zoom : public ControlTest {
 protected:
  Zoom() {
    // This has to be connected before the first PreviewLine, which selects "100%" and so raises
    // the click.
    window.zoomList.onClick = [this] { c().session.ZoomList_Click(); };
    control->PreviewLine(400, 800, 2000, 800);
    state().LastPage = 1;
    state().Page = 1;
    log.clear();
  }
  // The line of the page as the preview draws it at zoom z.
  static std::string LineAt(double z) {
    // At zoom 0.5 the recorded line runs from 200, 400 to 1000, 400.
    return "Preview.Line(" + Num(400 * z) + ", " + Num(800 * z) + ", " + Num(2000 * z) + ", " +
           Num(800 * z) + ", 0, Line)";
  }
  // Each replay clears the picture once, so counting the clears counts the replays.
  std::size_t Replays() const { return log.count("Preview.Cls"); }
};

TEST_F(Zoom, TheFirstRecordSelectsOneHundredPercentWithoutReplaying) {
  EXPECT_EQ(window.zoomList.listIndex, 3);
  EXPECT_FALSE(state().SkipZoomEvent);
  EXPECT_EQ(state().Zoom, 1);
}

TEST_F(Zoom, EightPictureClicksCycleFromOneHundredBackToOneHundred) {
  // The entries rise by 25% from index 0, so "100%" is index 3. After 200% the next click wraps
  // round to 25%.
  const float expected[] = {1.25f, 1.5f, 1.75f, 2, 0.25f, 0.5f, 0.75f, 1};
  for (float z : expected) {
    log.clear();
    c().session.Preview_Click();
    EXPECT_EQ(state().Zoom, z);
    EXPECT_TRUE(log.contains(LineAt(z))) << z << "\n" << log.text();
    EXPECT_EQ(window.preview.width, 12240 * z);
    EXPECT_EQ(window.preview.height, 15840 * z);
    EXPECT_EQ(window.preview.mousePointer, 99);
  }
  EXPECT_EQ(window.zoomList.listIndex, 3);
  EXPECT_EQ(window.zoomList.text, "100%");
}

TEST_F(Zoom, ZoomingSetsTheHourglassSizesThePictureAndReplaysThePage) {
  window.zoomList.listIndex = 1;  // "50%", chosen by the user
  window.zoomList.text = "50%";
  c().session.ZoomList_Click();
  // The pointer changes before any resizing, and the height is set before the width: 15840 * 0.5
  // is 7920 and 12240 * 0.5 is 6120.
  Lines head(log.lines().begin(), log.lines().begin() + 3);
  EXPECT_EQ(head, (Lines{"Preview.MousePointer=11", "Preview.Height=7920", "Preview.Width=6120"}));
  EXPECT_EQ(log.lines().back(), "Preview.MousePointer=99");
  EXPECT_EQ(Replays(), 1u);
  EXPECT_TRUE(log.contains(LineAt(0.5))) << log.text();
}

TEST_F(Zoom, ASkippedEventOnlyClearsTheFlag) {
  for (void (PreviewSession::*event)() :
       {&PreviewSession::ZoomList_Click, &PreviewSession::ZoomList_Change}) {
    state().SkipZoomEvent = true;
    window.zoomList.listIndex = 5;
    window.zoomList.text = "150%";
    log.clear();
    (c().session.*event)();
    EXPECT_FALSE(state().SkipZoomEvent);
    EXPECT_EQ(state().Zoom, 1);
    EXPECT_EQ(log.lines(), Lines{});
    (c().session.*event)();  // the next one zooms
    EXPECT_EQ(state().Zoom, 1.5f);
    // Back to 100%, so that the second handler starts from the same zoom as the first.
    state().Zoom = 1;
  }
}

TEST_F(Zoom, WithoutAPageFileClicksAndTypingDoNothing) {
  state().PageFileNumber = -1;
  state().SkipZoomEvent = true;
  window.zoomList.text = "150";
  window.zoomList.listIndex = -1;
  c().session.ZoomList_Change();
  c().session.Preview_Click();
  EXPECT_EQ(log.lines(), Lines{});
  // The flag survives, so the check for a page file has to come before the one that clears it.
  EXPECT_TRUE(state().SkipZoomEvent);
  EXPECT_EQ(window.zoomList.listIndex, -1);
}

// Stepping on from -1 gives index 0, which is 25%; the typed 80 is not used.
TEST_F(Zoom, AClickWithNoEntrySelectedTakesTheFirstEntry) {
  window.zoomList.listIndex = -1;
  window.zoomList.text = "80";
  c().session.Preview_Click();
  EXPECT_EQ(window.zoomList.listIndex, 0);
  EXPECT_EQ(state().Zoom, 0.25f);
}

TEST_F(Zoom, AFailingStepShowsTheZoomingErrorAndStops) {
  window.preview.fail.failOn("Height", 380, "Invalid property value");
  ReportLog reports(*control);
  window.zoomList.listIndex = 4;
  window.zoomList.text = "125%";
  c().session.ZoomList_Click();
  // 15840 * 1.25 is 19800. The width is never set and no page is replayed after the failure, which
  // is shown in a message box and neither reported to the handlers nor stored.
  EXPECT_EQ(log.lines(), (Lines{"Preview.MousePointer=11", "Preview.Height=19800",
                                "Host.MsgBox(Zooming Error 380 Invalid property value)"}));
  EXPECT_EQ(window.preview.mousePointer, 11);  // the pointer it had when the step failed
  EXPECT_EQ(reports.lines(), Lines{});
  EXPECT_EQ(state().ErrorNumber, 0);
}

TEST_F(Zoom, DesignModeDoesNothing) {
  host.userMode = false;
  window.zoomList.listIndex = 4;
  c().session.ZoomPreview();
  EXPECT_EQ(log.lines(), Lines{});
  EXPECT_EQ(state().Zoom, 1);
}

TEST_F(Zoom, ATypedPercentageFromTenToFourHundredZoomsToIt) {
  struct Typed {
    const char* text;
    float zoom;
  };
  // Both limits are included, and the percent sign is optional. Only the leading number counts, so
  // "250 percent" gives 2.5.
  const Typed cases[] = {{"150", 1.5f}, {"37.5%", 0.375f}, {"10", 0.1f},
                         {"400%", 4},   {" 60 %", 0.6f},   {"250 percent", 2.5f}};
  for (const Typed& k : cases) {
    state().Zoom = 1;
    // With no entry selected, the zoom has to come from the text.
    window.zoomList.listIndex = -1;
    window.zoomList.text = k.text;
    log.clear();
    c().session.ZoomList_Change();
    EXPECT_EQ(state().Zoom, k.zoom) << k.text;
    EXPECT_EQ(Replays(), 1u) << k.text;
    EXPECT_TRUE(log.contains(LineAt(k.zoom))) << k.text << "\n" << log.text();
  }
}

TEST_F(Zoom, AnyOtherTypedTextLeavesTheZoomAsItIs) {
  // 9.99 and 400.5 lie just outside the limits, and "%50" does not start with a number.
  for (const char* text : {"9", "9.99", "400.5", "1000", "0", "-50", "", "abc", "%50"}) {
    // Starting at 0.75 would reveal a fallback to 100%.
    state().Zoom = 0.75f;
    window.zoomList.listIndex = -1;
    window.zoomList.text = text;
    log.clear();
    c().session.ZoomList_Change();
    EXPECT_EQ(state().Zoom, 0.75f) << '"' << text << '"';
    EXPECT_EQ(Replays(), 0u) << '"' << text << '"';
    // The pointer still changes and is restored, but nothing is resized or drawn in between.
    EXPECT_EQ(log.lines(), (Lines{"Preview.MousePointer=11", "Preview.MousePointer=99"}))
        << '"' << text << '"';
  }
}

}  // namespace
}  // namespace folivex::testing
