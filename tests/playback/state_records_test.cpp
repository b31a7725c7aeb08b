/*
 * Plays pen, fill, colour, position and output records and checks what reaches the surface being
 * drawn on. The table runs every case at zoom 2 with a printer offset of 200, then compares the
 * ordered list of surface settings and the reports, so a value that is scaled or shifted by
 * mistake can't pass. A case may also make one member of the surface fail, to show how a refusal
 * is reported. The tests after the table turn to the control's own state: position records change
 * it, while output and pen records leave it alone.
 */
#include <gtest/gtest.h>

#include "core/error_table.h"
#include "support/playback_fixture.h"

namespace folivex::testing {
namespace {

struct StateCase {
  const char* name;
  // 1 plays onto the preview and 2 onto the printer; with 3 the values are read but nothing is
  // set.
  std::int32_t output;
  std::string records;
  // Expected settings in the order they are made; an empty list means the surface must not be
  // touched.
  std::vector<std::string> drawn;
  std::vector<Reported> reports = {};
  const char* failing = "";  // a member of the output surface told to fail
};

void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.name;
}

class StateRecords : public PlaybackTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateRecords, SetTheSurfaceWithinTheirAcceptedRanges) {
  const StateCase& p = GetParam();
  state().Output = p.output;
  // Zoom and offset are chosen so that a wrong use of either shows: CurrentX 720 becomes 1440 on
  // the preview, a draw width of 3 stays 3, and CurrentX 1440 on the printer stays 1440 in spite
  // of the offset.
  state().Zoom = 2;
  state().PrinterOffsetX = 200;
  // Tests the first character, so the default empty string leaves both surfaces working; a null
  // pointer would crash here.
  if (*p.failing) {
    if (p.output == 1)
      window.preview.fail.failOn(p.failing);
    else
      printer.fail.failOn(p.failing);
  }
  // Page 2 is the number that the expected sources carry, as in "SetOutput - Page 2 var  1e10".
  Play(p.records, 2);
  EXPECT_EQ(Drawn(), p.drawn);
  EXPECT_EQ(reports, p.reports);
}

// Range cases step over the limits: draw mode accepts 1 and 16 but not 0 or 17, draw style 0 and 6
// but not -1 or 7. Values outside are dropped silently, whereas 1e10 can't be converted and is
// reported as an overflow. Halves round to even, so a width of 2.5 becomes 2. Colours are read
// leniently, abc giving 0 and 255xyz giving 255. A refused colour still appears among the
// settings, since the fake logs the attempt before it fails. An Output record never moves the page
// to the other surface, yet its value must convert.
INSTANTIATE_TEST_SUITE_P(
    Table, StateRecords,
    ::testing::Values(
        StateCase{"DrawWidthIsNotZoomed", 1, Record("DrawWidth", " 3"), {"Preview.DrawWidth=3"}},
        StateCase{"DrawWidthHalvesToEven", 2, Record("DrawWidth", " 2.5"), {"Printer.DrawWidth=2"}},
        StateCase{"DrawWidthBelowOneIsDropped",
                  1,
                  Record("DrawWidth", " 0") + Record("DrawWidth", "-2"),
                  {}},
        StateCase{"DrawWidthTooLargeIsReported",
                  1,
                  Record("DrawWidth", " 1e10"),
                  {},
                  {{errors::kUnknownError, "Unknown error occurred\nOverflow",
                    "SetDrawWidth - Page 2 var  1e10"}}},
        StateCase{"DrawModeRange",
                  1,
                  Record("DrawMode", " 0") + Record("DrawMode", " 1") + Record("DrawMode", " 16") +
                      Record("DrawMode", " 17"),
                  {"Preview.DrawMode=1", "Preview.DrawMode=16"}},
        StateCase{"DrawStyleRange",
                  2,
                  Record("DrawStyle", "-1") + Record("DrawStyle", " 0") +
                      Record("DrawStyle", " 6") + Record("DrawStyle", " 7"),
                  {"Printer.DrawStyle=0", "Printer.DrawStyle=6"}},
        StateCase{"FillStyleRange",
                  1,
                  Record("FillStyle", "-1") + Record("FillStyle", " 7") + Record("FillStyle", " 8"),
                  {"Preview.FillStyle=7"}},
        StateCase{"FillColorIsLenient",
                  1,
                  Record("FillColor", "abc") + Record("FillColor", " 255xyz"),
                  {"Preview.FillColor=0", "Preview.FillColor=255"}},
        StateCase{"SystemColoursPassUnchanged",
                  2,
                  Record("ForeColor", "-2147483640"),
                  {"Printer.ForeColor=-2147483640"}},
        StateCase{
            "ARefusedColourIsReported",
            1,
            Record("ForeColor", " 255"),
            {"Preview.ForeColor=255"},
            {{errors::kUnknownError, "Unknown error occurred\nInvalid procedure call or argument",
              "SetForeColor - Page 2 var  255"}},
            "ForeColor"},
        StateCase{"CurrentXOnThePreviewIsZoomed",
                  1,
                  Record("CurrentX", " 720"),
                  {"Preview.CurrentX=1440"}},
        StateCase{"CurrentXOnThePrinterIgnoresTheOffset",
                  2,
                  Record("CurrentX", " 1440"),
                  {"Printer.CurrentX=1440"}},
        StateCase{"CurrentYFailureHasNoValuePart",
                  1,
                  Record("CurrentY", ""),
                  {},
                  {{errors::kUnknownError, "Unknown error occurred\nType mismatch",
                    "SetCurrentY - Page 2"}}},
        StateCase{"OutputTwoLeavesThePageOnThePreview",
                  1,
                  Record("DrawWidth", " 2") + Record("Output", " 2") + Record("DrawWidth", " 3"),
                  {"Preview.DrawWidth=2", "Preview.DrawWidth=3"}},
        StateCase{"OutputOneLeavesThePageOnThePrinter",
                  2,
                  Record("Output", " 1") + Record("DrawWidth", " 3"),
                  {"Printer.DrawWidth=3"}},
        StateCase{"OutputThreeIsIgnored",
                  1,
                  Record("Output", " 3") + Record("DrawWidth", " 3"),
                  {"Preview.DrawWidth=3"}},
        StateCase{"OutputValueIsStillChecked",
                  1,
                  Record("Output", " 1e10") + Record("DrawWidth", " 3"),
                  {"Preview.DrawWidth=3"},
                  {{errors::kUnknownError, "Unknown error occurred\nOverflow",
                    "SetOutput - Page 2 var  1e10"}}},
        StateCase{"AnyOtherOutputOnlyConsumesTheValues",
                  3,
                  Record("DrawWidth", " 3") + Record("ForeColor", " 1") + Record("CurrentX", " 5"),
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The member keeps the recorded twips and only the surface gets the zoomed value: 1440 * 0.75 =
// 1080.
TEST_F(PlaybackTest, ThePositionMemberIsSetBeforeTheSurfaceAndUnscaled) {
  state().Zoom = 0.75f;
  Play(Record("CurrentX", " 1440"));
  EXPECT_EQ(state().CurrentX, 1440);
  EXPECT_TRUE(log.contains("Preview.CurrentX=1080"));

  // A surface that refuses the position still leaves the member changed.
  window.preview.fail.failOn("CurrentY");
  // The order of the two steps shows here: 300 is already in the member when the surface refuses,
  // and the refusal ends as a single report.
  Play(Record("CurrentY", " 300"));
  EXPECT_EQ(state().CurrentY, 300);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PlaybackTest, TheOutputRecordLeavesTheMemberAlone) {
  Play(Record("Output", " 2"));
  EXPECT_EQ(state().Output, 1);
  // The opposite direction is played too, so a record that forced one fixed output would be
  // caught.
  state().Output = 2;
  Play(Record("Output", " 1"));
  EXPECT_EQ(state().Output, 2);
}

TEST_F(PlaybackTest, PenRecordsLeaveTheControlsOwnPropertiesAlone) {
  // The starting values differ from the recorded 3 and 255, so a record written through to the
  // control would be noticed.
  state().DrawWidth = 1;
  state().ForeColor = 0;
  Play(Record("DrawWidth", " 3") + Record("ForeColor", " 255"));
  EXPECT_EQ(state().DrawWidth, 1);
  EXPECT_EQ(state().ForeColor, 0);
}

}  // namespace
}  // namespace folivex::testing
