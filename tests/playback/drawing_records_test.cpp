/*
 * Plays recorded Line, Circle, PSet and Text records and compares the calls that arrive at a fake
 * preview or printer, in order and in full. A table supplies output, zoom and records; the test
 * body puts them into the shared state, arms an optional failure, plays the page, then checks
 * surface calls and error reports. The state has to be set before Play, because coordinates are
 * transformed while the page is played. The two tests at the end look at the position a record
 * leaves behind, from which a later Text record starts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/error_table.h"
#include "support/playback_fixture.h"

namespace folivex::testing {
namespace {

// Each case plays a small page at the given output and zoom, with printer offsets 200 and 150
// and the position at (100, 200), and lists the surface calls it must produce.
struct DrawingCase {
  const char* name;
  // 1 draws on the preview and 2 on the printer; the table also uses 3 to show that another value
  // reaches neither.
  std::int32_t output;
  // Scales coordinates, radius and font size on the preview: 1000 at 0.5 arrives as 500. Several
  // printer cases use a zoom other than 1 to show that it has no effect there.
  float zoom;
  std::string records;
  // Compared as a whole: a missing, extra or reordered call fails the case, and an empty list
  // demands that nothing is drawn.
  std::vector<std::string> drawn;
  std::vector<Reported> reports = {};
  const char* failing = "";  // a member of the output surface told to fail
};

void PrintTo(const DrawingCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawingRecords : public PlaybackTest, public ::testing::WithParamInterface<DrawingCase> {};

// On the printer the offsets are subtracted: x 1000 - 200 = 800, y 1000 - 150 = 850. On the
// preview coordinates are multiplied by the zoom and the offsets play no part.
TEST_P(DrawingRecords, ReachTheSurfaceTransformedForTheOutput) {
  const DrawingCase& p = GetParam();
  state().Output = p.output;
  state().Zoom = p.zoom;
  state().PrinterOffsetX = 200;
  state().PrinterOffsetY = 150;
  // Text starts from this position. On the printer it becomes 100 - 200 = -100 and 200 - 150 = 50,
  // and the negative value is passed on as it is.
  state().CurrentX = 100;
  state().CurrentY = 200;
  // An empty name arms no failure, so the pointer must not be null. The failure goes to the
  // surface the case draws on.
  if (*p.failing) {
    if (p.output == 1)
      window.preview.fail.failOn(p.failing);
    else
      printer.fail.failOn(p.failing);
  }
  Play(p.records);
  EXPECT_EQ(Drawn(), p.drawn);
  // Checked as well as the drawing, since a refused record and a silently ignored one both draw
  // nothing.
  EXPECT_EQ(reports, p.reports);
}

// Five parts, each followed by the !@ separator: start x and y, end x and y, colour. What a case
// appends becomes the sixth part, the box flag: B gives a box, BF a filled one, 0 a plain line.
const std::string kLine = " 1000!@ 1000!@ 3000!@ 1000!@ 0!@";
const char* const kMismatch = "Unknown error occurred\nType mismatch";
const char* const kInvalidCall = "Unknown error occurred\nInvalid procedure call or argument";
// At zoom 2 the position (100, 200) becomes (200, 400) and the size 10 becomes 20. The size is set
// both before and after the font name. The preview gets strikethrough before underline and the
// printer the reverse, so the two need separate lists.
const std::vector<std::string> kTextOnPreviewAt20Points = {
    "Preview.CurrentX=200",         "Preview.CurrentY=400",        "Preview.FontSize=20",
    "Preview.FontName=Courier New", "Preview.FontSize=20",         "Preview.FontBold=True",
    "Preview.FontItalic=False",     "Preview.FontStrikethru=True", "Preview.FontUnderline=False",
    "Preview.FontTransparent=True", "Preview.Print(Hello, world)"};

// The end angle of a circle is multiplied by 0.9993633884, hence Num(2 * 0.9993633884) for a
// recorded 2. A colour that is not a number counts as 0 in a circle, while 1e12 as the colour of a
// line is reported as an overflow. PSet sets the recorded width on the preview and puts the old
// one back last, so a failure in between leaves width 5 in place; the printer draws with the pen
// it has. A call told to fail still appears in the drawn list.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawingRecords,
    ::testing::Values(
        DrawingCase{"LineOnThePreviewIsZoomed",
                    1,
                    0.5f,
                    Record("Line", kLine + "0"),
                    {"Preview.Line(500, 500, 1500, 500, 0, Line)"}},
        DrawingCase{"LineOnThePrinterIsMovedByTheOffsets",
                    2,
                    0.5f,
                    Record("Line", kLine + "0"),
                    {"Printer.Line(800, 850, 2800, 850, 0, Line)"}},
        DrawingCase{"OutlinedBox",
                    1,
                    1,
                    Record("Line", kLine + "B"),
                    {"Preview.Line(1000, 1000, 3000, 1000, 0, Box)"}},
        DrawingCase{"FilledBoxInASystemColour",
                    2,
                    1,
                    Record("Line", " 1000!@ 1000!@ 3000!@ 1000!@-2147483640!@BF"),
                    {"Printer.Line(800, 850, 2800, 850, -2147483640, FilledBox)"}},
        DrawingCase{"LowerCaseBoxDrawsNothing", 1, 1, Record("Line", kLine + "bf"), {}},
        DrawingCase{"LineWithEightPartsUsesTheFirstSix",
                    1,
                    1,
                    Record("Line", kLine + "0!@ 5!@ 6"),
                    {"Preview.Line(1000, 1000, 3000, 1000, 0, Line)"}},
        DrawingCase{"LineWithANonNumericCoordinateDrawsNothing",
                    1,
                    1,
                    Record("Line", " 1000!@ x!@ 3000!@ 1000!@ 0!@0"),
                    {},
                    {{errors::kUnknownError, kMismatch, "SetLine"}}},
        DrawingCase{"LineWithAFractionalColourIsRefused",
                    1,
                    1,
                    Record("Line", " 1!@ 1!@ 3!@ 1!@ 1e12!@0"),
                    {},
                    {{errors::kUnknownError, "Unknown error occurred\nOverflow", "SetLine"}}},
        DrawingCase{"CircleOnThePreviewMovesThePictureToTheCentre",
                    1,
                    0.5f,
                    Record("Circle", " 1000!@ 2000!@ 500!@ 255!@ 1!@ 2!@ .5"),
                    {"Preview.Circle(500, 1000, 250, 255, 1, " + Num(2 * 0.9993633884) + ", 0.5)",
                     "Preview.CurrentX=500", "Preview.CurrentY=1000"}},
        DrawingCase{"CircleOnThePrinterKeepsItsRadius",
                    2,
                    0.5f,
                    Record("Circle", " 1000!@ 2000!@ 500!@ 255!@0!@ 6.27918545128941!@1.0"),
                    {"Printer.Circle(800, 1850, 500, 255, 0, " +
                     Num(static_cast<float>(6.27918545128941) * 0.9993633884) + ", 1)"}},
        DrawingCase{"CircleColourIsLenient",
                    1,
                    1,
                    Record("Circle", " 10!@ 20!@ 5!@red!@0!@ 1!@1"),
                    {"Preview.Circle(10, 20, 5, 0, 0, " + Num(0.9993633884) + ", 1)",
                     "Preview.CurrentX=10", "Preview.CurrentY=20"}},
        DrawingCase{
            "CircleFailureUsesItsOwnSeparator",
            1,
            1,
            Record("Circle", " 10!@ 20"),
            {},
            {{errors::kUnknownError, "Unknown error occurred - Type mismatch", "SetCircle"}}},
        DrawingCase{"PSetOnThePreviewPutsThePenWidthBack",
                    1,
                    0.5f,
                    Record("PSet", " 1000!@ 1000!@ 5!@ 255"),
                    {"Preview.DrawWidth=5", "Preview.PSet(500, 500, 255)", "Preview.CurrentX=500",
                     "Preview.CurrentY=500", "Preview.DrawWidth=1"}},
        DrawingCase{"PSetOnThePrinterUsesThePrintersPen",
                    2,
                    0.5f,
                    Record("PSet", " 1000!@ 1000!@ 5!@ 255"),
                    {"Printer.PSet(800, 850, 255)"}},
        DrawingCase{"PSetWithoutColourIsRefused",
                    1,
                    1,
                    Record("PSet", " 1000!@ 1000!@ 5"),
                    {},
                    {{errors::kUnknownError, kMismatch, "SetPSet"}}},
        DrawingCase{"PSetThatFailsLeavesTheChangedPen",
                    1,
                    1,
                    Record("PSet", " 1000!@ 1000!@ 5!@ 255"),
                    {"Preview.DrawWidth=5", "Preview.PSet(1000, 1000, 255)"},
                    {{errors::kUnknownError, kInvalidCall, "SetPSet"}},
                    "PSet"},
        DrawingCase{"TextOnThePreviewIsSetAtTheZoomedSize", 1, 2,
                    Record("FontBold", "True") + Record("FontStrikethru", "True") +
                        Record("Text", "Hello, world"),
                    kTextOnPreviewAt20Points},
        DrawingCase{
            "TextOnThePrinterSetsUnderlineBeforeStrikethrough",
            2,
            2,
            Record("Text", "Hi"),
            {"Printer.CurrentX=-100", "Printer.CurrentY=50", "Printer.FontSize=10",
             "Printer.FontName=Courier New", "Printer.FontSize=10", "Printer.FontBold=False",
             "Printer.FontItalic=False", "Printer.FontUnderline=False",
             "Printer.FontStrikethru=False", "Printer.FontTransparent=True", "Printer.Print(Hi)"}},
        DrawingCase{"TextAfterAPSetOnThePreviewIsPrintedAtThePoint",
                    1,
                    1,
                    Record("PSet", " 1000!@ 1200!@ 1!@ 0") + Record("Text", "x"),
                    {"Preview.DrawWidth=1", "Preview.PSet(1000, 1200, 0)", "Preview.CurrentX=1000",
                     "Preview.CurrentY=1200", "Preview.DrawWidth=1", "Preview.CurrentX=1000",
                     "Preview.CurrentY=1200", "Preview.FontSize=10", "Preview.FontName=Courier New",
                     "Preview.FontSize=10", "Preview.FontBold=False", "Preview.FontItalic=False",
                     "Preview.FontStrikethru=False", "Preview.FontUnderline=False",
                     "Preview.FontTransparent=True", "Preview.Print(x)"}},
        DrawingCase{
            "TextAfterAPSetOnThePrinterIsPrintedAtTheOldPosition",
            2,
            1,
            Record("PSet", " 1000!@ 1200!@ 1!@ 0") + Record("Text", "x"),
            {"Printer.PSet(800, 1050, 0)", "Printer.CurrentX=-100", "Printer.CurrentY=50",
             "Printer.FontSize=10", "Printer.FontName=Courier New", "Printer.FontSize=10",
             "Printer.FontBold=False", "Printer.FontItalic=False", "Printer.FontUnderline=False",
             "Printer.FontStrikethru=False", "Printer.FontTransparent=True", "Printer.Print(x)"}},
        DrawingCase{
            "TextThatFailsIsReportedWithItsText",
            2,
            1,
            Record("Text", "Hi"),
            {"Printer.CurrentX=-100", "Printer.CurrentY=50", "Printer.FontSize=10",
             "Printer.FontName=Courier New", "Printer.FontSize=10", "Printer.FontBold=False",
             "Printer.FontItalic=False", "Printer.FontUnderline=False",
             "Printer.FontStrikethru=False", "Printer.FontTransparent=True", "Printer.Print(Hi)"},
            {{errors::kUnknownError, kInvalidCall, "SetText - Page 1 var Hi"}},
            "Print"},
        DrawingCase{"AnyOtherOutputDrawsNothing",
                    3,
                    1,
                    Record("Line", kLine + "0") + Record("Circle", " 1!@ 1!@ 1!@ 0!@0!@ 1!@1") +
                        Record("PSet", " 1!@ 1!@ 1!@ 0") + Record("Text", "x"),
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// On the preview the position moves to the line's end point, even for the lower-case bf flag that
// draws nothing. On the printer it stays where it was, so following text starts from different
// places on the two outputs.
TEST_F(PlaybackTest, ALineMovesThePositionOnThePreviewOnlyWhateverItsBox) {
  for (const char* box : {"0", "bf"}) {
    SCOPED_TRACE(box);
    // Reset in each pass, or the second could succeed on the position the first one left.
    state().CurrentX = state().CurrentY = 0;
    Play(Record("Line", " 1000!@ 1000!@ 3000!@ 1200!@ 0!@" + std::string(box)));
    EXPECT_EQ(state().CurrentX, 3000);
    EXPECT_EQ(state().CurrentY, 1200);
  }
  state().Output = 2;
  state().CurrentX = state().CurrentY = 0;
  Play(Record("Line", " 1000!@ 1000!@ 3000!@ 1200!@ 0!@0"));
  EXPECT_EQ(state().CurrentX, 0);
  EXPECT_EQ(state().CurrentY, 0);
}

// The recorded 6.27918545 times 0.9993633884 is about 6.2752, a little under a full turn of 2 *
// pi, about 6.2832.
TEST_F(PlaybackTest, ACircleWithoutAnglesEndsJustShortOfAFullTurn) {
  Play(Record("Circle", " 1000!@ 1000!@ 500!@ 0!@0!@ 6.27918545128941!@1.0"));
  // Fatal on a mismatch, because the next line indexes the first entry.
  ASSERT_EQ(log.starting("Preview.Circle").size(), 1u);
  // The last separator stands before the aspect and the one before it precedes the end angle;
  // adding 2 skips the comma and the blank.
  const std::string line = log.starting("Preview.Circle")[0];
  // "Preview.Circle(x, y, r, colour, start, end, aspect)"
  const auto endStart = line.rfind(", ", line.rfind(", ") - 1) + 2;
  // stod stops at the comma after the number, so the rest of the call need not be cut off.
  const double end = std::stod(line.substr(endStart));
  EXPECT_NEAR(end, 6.2752, 0.0001);
  EXPECT_EQ(state().CurrentX, 1000);
  EXPECT_EQ(state().CurrentY, 1000);
}

}  // namespace
}  // namespace folivex::testing
