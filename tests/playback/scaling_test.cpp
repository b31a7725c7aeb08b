/*
 * Checks that the player sizes the preview picture from the paper and the zoom, gives its
 * coordinate scale the same extent, and records a refused step in the state's error fields without
 * dropping the remaining steps.
 */
#include <gtest/gtest.h>

#include "core/error_table.h"
#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

using Scaling = ControlTest;

TEST_F(Scaling, HalfZoomOnA4SizesAndScalesThePictureAlike) {
  c().paper.SetPaperDimensions(9);  // A4 portrait
  state().Zoom = 0.5f;
  c().player.ScalePicture();
  // A4 is 210 by 297 mm, or 11905.51 by 16837.80 twips at 1440 to the inch, halved here by the
  // zoom.
  EXPECT_NEAR(window.preview.width, 5952.76, 0.01);
  EXPECT_NEAR(window.preview.height, 8418.90, 0.01);
  ASSERT_EQ(log.lines().size(), 4u) << log.text();
  EXPECT_EQ(log.lines()[0], "Window.ScaleMode=1");
  EXPECT_EQ(log.lines()[3], "Preview.Scale(0, 0, " + Num(window.preview.width) + ", " +
                                Num(window.preview.height) + ")");
}

TEST_F(Scaling, AFailingStepIsReportedAndTheOthersRun) {
  c().paper.SetPaperDimensions(1);
  state().Zoom = 1;
  window.preview.fail.failOn("Width", 380, "Invalid property value", 1);
  c().player.ScalePicture();
  EXPECT_EQ(state().ErrorNumber, errors::kScalePicture);
  EXPECT_EQ(state().ErrorDescription, "Error scaling pricture box.");
  EXPECT_EQ(state().ErrorSource, "ScalePicture - System Error 380");
  // Letter's 11 inches at zoom 1, set although Width was refused.
  EXPECT_EQ(window.preview.height, 15840);
  EXPECT_TRUE(log.contains("Preview.Scale(0, 0, 12240, 15840)")) << log.text();
}

}  // namespace
}  // namespace folivex::testing
