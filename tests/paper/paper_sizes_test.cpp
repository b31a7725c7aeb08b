/*
 * Checks paper sizes from the code table through to the printer and the preview picture. Sizes are
 * in twips, 1440 to the inch, and travel through the control's state: a code sets PageWidth and
 * PageHeight, the metrics step swaps them to suit Orientation, and the label, scaling and printer
 * steps work with the same fields. Window and printer fakes write to a log, so tests can check the
 * calls made and their order.
 */
#include "paper/paper_sizes.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/error_table.h"
#include "support/control_fixture.h"

namespace folivex::testing {
namespace {

std::string TwoDecimals(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

TEST(PaperSizes, EveryRowGivesItsTwipsToTwoDecimals) {
  // Code: width x height in twips, as the table lists them.
  const char* expected[] = {
      "12240.00 x 15840.00", "12240.00 x 15840.00", "15840.00 x 24480.00", "24480.00 x 15840.00",
      "12240.00 x 20160.00", "7920.00 x 12240.00",  "10800.00 x 15120.00", "16837.79 x 23811.02",
      "11905.51 x 16837.79", "11905.51 x 16837.79", "8390.55 x 11905.51",  "14173.23 x 20069.29",
      "10318.11 x 14570.08", "12240.00 x 18720.00", "12188.98 x 15590.55", "14400.00 x 20160.00",
      "15840.00 x 24480.00", "12240.00 x 15840.00", "5580.00 x 12780.00",  "5940.00 x 13680.00",
      "6480.00 x 14940.00",  "6480.00 x 15840.00",  "7200.00 x 16560.00",  "24480.00 x 31680.00",
      "34560.00 x 51840.00", "43200.00 x 60480.00", "6236.22 x 12472.44",  "9184.25 x 12982.68",
      "18368.50 x 25965.35", "12982.68 x 18368.50", "6462.99 x 9184.25",   "6462.99 x 12982.68",
      "14173.23 x 20012.60", "9977.95 x 14173.23",  "9977.95 x 7086.61",   "6236.22 x 13039.37",
      "5580.00 x 10800.00",  "5220.00 x 9360.00",   "21420.00 x 15840.00", "12240.00 x 17280.00",
      "12240.00 x 18720.00"};
  // Codes start at 1, hence the index code - 1. The sizes aren't normalised to portrait: code 4 is
  // wider than it is tall.
  for (int code = 1; code <= 41; ++code) {
    paper::PaperDimensions d = paper::PaperSizeTwips(code);
    EXPECT_EQ(TwoDecimals(d.width) + " x " + TwoDecimals(d.height), expected[code - 1])
        << "code " << code;
  }
}

TEST(PaperSizes, CodesWithoutARowGiveLetter) {
  // Covers both sides of the table, 0 and 42 being the nearest codes outside it. An unknown code
  // gives a usable size instead of an error.
  for (int code : {0, 42, 256, -1, 9999}) {
    paper::PaperDimensions d = paper::PaperSizeTwips(code);
    EXPECT_EQ(d.width, 12240) << code;
    EXPECT_EQ(d.height, 15840) << code;
  }
}

// Twips are divided by 1440 and rounded: 5580 is 3.875 inches, shown as 3.9. A value below one
// inch keeps its leading zero.
TEST(PaperSizes, LabelShowsInchesWithOneDecimal) {
  EXPECT_EQ(paper::PaperLabel(12240, 15840), "8.5 x 11.0");
  EXPECT_EQ(paper::PaperLabel(16837.79f, 11905.51f), "11.7 x 8.3");
  EXPECT_EQ(paper::PaperLabel(720, 43200), "0.5 x 30.0");
  EXPECT_EQ(paper::PaperLabel(5580, 12780), "3.9 x 8.9");
}

using PaperMetrics = ControlTest;

TEST_F(PaperMetrics, A4InLandscapeIsTurnedAndLabelled) {
  c().SetPaperDimensions(9);
  EXPECT_EQ(TwoDecimals(state().PageWidth), "11905.51");
  EXPECT_EQ(TwoDecimals(state().PageHeight), "16837.79");
  state().Orientation = 2;
  c().SetPaperMetrics();
  EXPECT_EQ(TwoDecimals(state().PageWidth), "16837.79");
  EXPECT_EQ(TwoDecimals(state().PageHeight), "11905.51");
  c().SetPaperLabel();
  EXPECT_EQ(window.fake(ControlId::Orient).text, "11.7 x 8.3");
}

// Code 4 is 24480 wide and 15840 high, which contradicts portrait, so the two are exchanged. A
// square page fits either orientation and must stay unchanged.
TEST_F(PaperMetrics, LedgerInPortraitIsTurnedAndASquarePageNever) {
  c().SetPaperDimensions(4);
  c().SetPaperMetrics();
  EXPECT_EQ(state().PageWidth, 15840);
  EXPECT_EQ(state().PageHeight, 24480);
  for (int orientation : {1, 2}) {
    state().Orientation = orientation;
    state().PageWidth = state().PageHeight = 10000;
    c().SetPaperMetrics();
    c().SetScreenOrientation();
    EXPECT_EQ(state().PageWidth, 10000);
    EXPECT_EQ(state().PageHeight, 10000);
  }
}

TEST_F(PaperMetrics, DesignModeSwapsNothing) {
  host.userMode = false;
  c().SetPaperDimensions(4);
  c().SetPaperMetrics();
  EXPECT_EQ(state().PageWidth, 24480);
}

// Page and printer have the same size here, so the expected 300 comes from the margins alone. The
// log must hold exactly these two settings, scale mode first.
TEST_F(PaperMetrics, OffsetsAreHalfTheNonPrintableDifference) {
  state().PageWidth = 15000;
  state().PageHeight = 20000;
  printer.width = 15000;
  printer.height = 20000;
  printer.marginX = 300;
  printer.marginY = 300;
  c().SetPrinterOffsets();
  EXPECT_EQ(state().PrinterOffsetX, 300);
  EXPECT_EQ(state().PrinterOffsetY, 300);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Printer.ScaleMode=1", "Printer.Orientation=1"}));
}

TEST_F(PaperMetrics, WithoutAPrinterTheOffsetsAreZeroAndNothingIsReported) {
  // A leftover value, to show that the offset is reset and not just left alone.
  state().PrinterOffsetX = 5;
  printer.present = false;
  c().SetPrinterOffsets();
  EXPECT_EQ(state().PrinterOffsetX, 0);
  EXPECT_EQ(state().PrinterOffsetY, 0);
  EXPECT_EQ(state().ErrorNumber, 0);
}

TEST_F(PaperMetrics, PrinterOrientationTakesThePageSizeFromThePrinter) {
  state().Orientation = 2;
  printer.width = 12240;
  printer.height = 15840;
  c().SetPrinterOrientation();
  EXPECT_EQ(printer.orientation, 2);
  EXPECT_EQ(state().PageHeight, 12240);
  EXPECT_EQ(state().PageWidth, 15840);

  log.clear();
  // A marker no printer would give: if the size were taken from the printer again, it would be
  // overwritten.
  state().PageHeight = 1;
  c().SetPrinterOrientation();  // already landscape: nothing changes
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(state().PageHeight, 1);
}

TEST_F(PaperMetrics, APrinterRefusingTheOrientationIsReportedForEachStep) {
  state().Orientation = 2;
  state().Page = 3;
  printer.present = false;
  int raised = 0;
  control->addPreviewErrorHandler([&] { ++raised; });
  c().SetPrinterOrientation();
  // A failing step is reported and the next one still runs, giving four events. The state has room
  // for one error, so the handler does the counting.
  EXPECT_EQ(raised, 4);
  EXPECT_EQ(state().ErrorNumber, errors::kPrinterOrientation);
  EXPECT_EQ(state().ErrorDescription, "Invalid Printer Orientation. - Page3 var 2");
  EXPECT_EQ(state().ErrorSource, "SetPrinterOrientation - System Error 482");
}

// Zoom 0.5 halves both the size of the box and its coordinate range: 11905.51 wide becomes
// 5952.756.
TEST_F(PaperMetrics, ScalePictureSizesAndScalesThePictureForTheZoom) {
  c().SetPaperDimensions(9);
  state().Zoom = 0.5f;
  c().ScalePicture();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Window.ScaleMode=1", "Preview.Width=5952.756",
                                                   "Preview.Height=8418.897",
                                                   "Preview.Scale(0, 0, 5952.756, 8418.897)"}));
}

TEST_F(PaperMetrics, ScalePictureReportsAFailingStepAndGoesOn) {
  window.preview.fail.failOn("Width", 380, "Invalid property value");
  c().ScalePicture();
  EXPECT_EQ(state().ErrorNumber, errors::kScalePicture);
  EXPECT_EQ(state().ErrorDescription, "Error scaling pricture box.");
  EXPECT_EQ(state().ErrorSource, "ScalePicture - System Error 380");
  // The scale is still set after the width failed, with the full page size. The platform's number
  // 380 is kept in ErrorSource, while ErrorNumber holds the control's own.
  EXPECT_TRUE(log.contains("Preview.Scale(0, 0, 12240, 15840)"));
}

}  // namespace
}  // namespace folivex::testing
