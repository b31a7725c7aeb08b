/*
 * Checks what each drawing method writes to the page store and how it moves the position. A call
 * adds its own record; lines, circles and texts that end their line then set CurrentX and
 * CurrentY, which are recorded and announced to the host in turn. Recorded() returns the stored
 * bytes, compared with texts built by Record. Further tests cover measuring, which depends on
 * Output, and failures, which reach the caller as a ControlError. Property setters add records
 * too, so even the preparation of a test shows up in its expected bytes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/error_table.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

using DrawingMethods = RecordingTest;

TEST_F(DrawingMethods, ALineRecordsItsEndsColourAndBoxThenMovesThePosition) {
  control->setForeColor(255);
  // Without a colour argument the line takes the current ForeColor, hence the 255 in its record.
  control->PreviewLine(100, 200, 3000, 200);
  control->PreviewLine(-1.5f, 0.25f, 1e9f, 2, -2147483643, "B");
  // A number keeps a place for its sign: 100 is written " 100" and -1.5 as "-1.5". A fraction
  // below one has no leading zero, so 0.25 becomes " .25". The parts of a record are joined by
  // "!@".
  EXPECT_EQ(Recorded(), Record("ForeColor", " 255") +
                            Record("Line", " 100!@ 200!@ 3000!@ 200!@ 255!@0") +
                            Record("CurrentX", " 3000") + Record("CurrentY", " 200") +
                            Record("Line", "-1.5!@ .25!@ 1E+09!@ 2!@-2147483643!@B") +
                            Record("CurrentX", " 1E+09") + Record("CurrentY", " 2"));
  EXPECT_EQ(control->CurrentX(), 1e9f);
  EXPECT_EQ(control->CurrentY(), 2);
  // Each line announces both coordinates, even the second one, and X always comes before Y. The
  // drawing itself announces nothing.
  EXPECT_EQ(
      log.starting("Host.PropertyChanged"),
      (std::vector<std::string>{"Host.PropertyChanged(ForeColor)", "Host.PropertyChanged(CurrentX)",
                                "Host.PropertyChanged(CurrentY)", "Host.PropertyChanged(CurrentX)",
                                "Host.PropertyChanged(CurrentY)"}));
}

TEST_F(DrawingMethods, TheBoxPartIsTheCallersTextOrZero) {
  struct Case {
    std::optional<std::string> box;
    std::string recorded;
  };
  // A missing box and an empty one give the same "0". Other texts are kept letter for letter, so
  // "bf" is not raised to capitals.
  const Case cases[] = {{std::nullopt, "0"}, {"", "0"}, {"B", "B"}, {"BF", "BF"}, {"bf", "bf"}};
  std::string expected;
  for (const Case& k : cases) {
    control->PreviewLine(1, 2, 3, 4, 0, k.box);
    expected += Record("Line", " 1!@ 2!@ 3!@ 4!@ 0!@" + k.recorded) + Record("CurrentX", " 3") +
                Record("CurrentY", " 4");
  }
  EXPECT_EQ(Recorded(), expected);
}

TEST_F(DrawingMethods, ACircleWithoutOptionalArgumentsRecordsTheFixedTexts) {
  control->PreviewCircle(1000, 1000, 500);
  // Passing 0 as the start angle differs by one character from leaving it out: a given number is
  // written " 0", with its sign place, while the fixed text is "0". The end angle and the aspect
  // stay omitted in both calls.
  control->PreviewCircle(1000, 1000, 500, 0, 0);
  EXPECT_EQ(Recorded(), Record("Circle", " 1000!@ 1000!@ 500!@ 0!@0!@ 6.27918545128941!@1.0") +
                            Record("CurrentX", " 1000") + Record("CurrentY", " 1000") +
                            Record("Circle", " 1000!@ 1000!@ 500!@ 0!@ 0!@ 6.27918545128941!@1.0") +
                            Record("CurrentX", " 1000") + Record("CurrentY", " 1000"));
}

TEST_F(DrawingMethods, CircleAnglesAndAspectMayBeNumbersOrNumericTexts) {
  control->setForeColor(65280);
  // The missing colour falls back to ForeColor, the text " 1.5 " is read as a number, and the
  // negative radius is recorded as it stands. A given aspect is written " .5", unlike the fixed
  // "1.0". The position moves to the centre, 10 and 20.
  control->PreviewCircle(10, 20, -5, std::nullopt, std::string(" 1.5 "), 3.14159265358979, 0.5);
  EXPECT_EQ(Recorded(), Record("ForeColor", " 65280") +
                            Record("Circle", " 10!@ 20!@-5!@ 65280!@ 1.5!@ 3.14159265358979!@ .5") +
                            Record("CurrentX", " 10") + Record("CurrentY", " 20"));
}

TEST_F(DrawingMethods, APointRecordsItsWidthAndColourAndLeavesThePosition) {
  control->setCurrentX(7);
  // The third argument is the width and is recorded unchecked, 0 and -2 included. The colour may
  // be left out and is then the current ForeColor.
  control->PreviewPSet(1, 2, 0);
  control->PreviewPSet(3, 4, -2, 16777215);
  EXPECT_EQ(Recorded(), Record("CurrentX", " 7") + Record("PSet", " 1!@ 2!@ 0!@ 0") +
                            Record("PSet", " 3!@ 4!@-2!@ 16777215"));
  EXPECT_EQ(control->CurrentX(), 7);
}

TEST_F(DrawingMethods, TextEndingItsLineMovesDownByItsHeightAndBackToTheLeft) {
  window.preview.fontSize = 10;
  control->setCurrentX(500);
  control->setCurrentY(1000);
  control->PreviewText("stays", false);
  // 10 pt: 200 twips on the fake picture. Quotes in a text are doubled in the file.
  control->PreviewText("Quarterly, \"report\"", true);
  // "stays" leaves the position alone because it does not end its line. The second text moves Y
  // from 1000 to 1000 + 200 = 1200 and only then sets X to 0, so the order of these two records is
  // fixed.
  EXPECT_EQ(Recorded(), Record("CurrentX", " 500") + Record("CurrentY", " 1000") +
                            Record("Text", "stays") + Record("Text", "Quarterly, \"\"report\"\"") +
                            Record("CurrentY", " 1200") + Record("CurrentX", " 0"));
  EXPECT_EQ(control->CurrentY(), 1200);
}

TEST_F(DrawingMethods, TextMeasuredOnNoSurfaceStillRecordsThePosition) {
  // Output 3 selects neither picture nor printer, so the height counts as 0 and Y stays at 40 + 0.
  // Setting the member directly keeps an Output record out of the expected bytes.
  state().Output = 3;
  control->setCurrentY(40);
  control->PreviewText("x", true);
  EXPECT_EQ(Recorded(), Record("CurrentY", " 40") + Record("Text", "x") +
                            Record("CurrentY", " 40") + Record("CurrentX", " 0"));
}

TEST_F(DrawingMethods, APageThatBeginsASectionGetsItsPageRecordsBeforeItsFirstDrawingOnly) {
  control->NewSection();
  // Set between NewSection and the first drawing, the width is recorded at once and again among
  // the page records, which carry the values in force when the first text is drawn. The second
  // text adds no page records.
  control->setDrawWidth(2);
  control->PreviewText("a", false);
  control->PreviewText("b", false);
  EXPECT_EQ(PageBytes(c(), 2), DefaultSectionRecords() + Record("DrawWidth", " 2") +
                                   Records({{"SectionNumber", " 1"},
                                            {"Font", "Courier New"},
                                            {"FontName", "Courier New"},
                                            {"FontBold", "False"},
                                            {"FontSize", " 10"},
                                            {"FontUnderline", "False"},
                                            {"FontItalic", "False"},
                                            {"FontStrikethru", "False"},
                                            {"FontTransparent", "True"},
                                            {"DrawMode", " 1"},
                                            {"DrawStyle", " 0"},
                                            {"DrawWidth", " 2"},
                                            {"FillColor", " 16777215"},
                                            {"FillStyle", " 1"},
                                            {"ForeColor", " 0"},
                                            {"NonPrintableArea", "S2"}}) +
                                   Record("Text", "a") + Record("Text", "b"));
}

// Drawing in design mode does nothing at all: no record, no move, no notification. Measuring still
// goes to the fake picture, which counts 20 twips of height per point and 12 of width per point
// and character: at 10 points, "xy" is 2 * 120 = 240 wide.
TEST_F(DrawingMethods, DesignModeRecordsNothingButMeasuringStillAnswers) {
  host.userMode = false;
  window.preview.fontSize = 10;
  control->PreviewLine(1, 2, 3, 4);
  control->PreviewText("x", true);
  control->PreviewPSet(1, 2, 1);
  control->PreviewCircle(1, 2, 3);
  EXPECT_EQ(control->CurrentX(), 0);
  EXPECT_EQ(control->CurrentY(), 0);
  EXPECT_TRUE(log.starting("Host.PropertyChanged").empty());
  EXPECT_EQ(control->PreviewTextHeight("x"), 200);
  EXPECT_EQ(control->PreviewTextWidth("xy"), 240);
  EXPECT_EQ(control->TwipsPerPixelX(), 15);
  host.userMode = true;
  EXPECT_EQ(Recorded(), "");
}

TEST_F(DrawingMethods, MeasuringUsesTheSurfaceOutputSelects) {
  window.preview.fontSize = 10;
  // The printer gets a different font size so that the results tell which device was asked: three
  // characters are 3 * 120 = 360 wide at 10 points and 3 * 144 = 432 at 12.
  printer.fontSize = 12;
  struct Case {
    std::int32_t output;
    float height, width;
    std::string call;
  };
  // Output 0 selects no surface. The answer is 0 and the empty call text means that no device may
  // be touched.
  for (Case k : {Case{1, 200, 360, "Preview.TextWidth(abc)"},
                 Case{2, 240, 432, "Printer.TextWidth(abc)"}, Case{0, 0, 0, ""}}) {
    state().Output = k.output;
    log.clear();
    EXPECT_EQ(control->PreviewTextHeight("abc"), k.height) << k.output;
    EXPECT_EQ(control->PreviewTextWidth("abc"), k.width) << k.output;
    if (!k.call.empty())
      EXPECT_TRUE(log.contains(k.call)) << log.text();
    else
      EXPECT_TRUE(log.lines().empty()) << log.text();
  }
}

TEST_F(DrawingMethods, TwipsPerPixelAskTheOutputDeviceAndKeepTheLastAnswer) {
  state().Output = 2;
  EXPECT_EQ(control->TwipsPerPixelX(), 2.4f);
  EXPECT_EQ(control->TwipsPerPixelY(), 2.4f);
  // From here on the printer is gone, so a control whose output is the printer answers with the
  // last value it got.
  printer.present = false;
  EXPECT_EQ(control->TwipsPerPixelX(), 2.4f);
  state().Output = 7;  // any output but the printer asks the screen
  EXPECT_EQ(control->TwipsPerPixelY(), 15);

  // A control that has never reached a printer falls back on its starting values. They differ for
  // X and Y, so a mix-up of the two would show.
  auto fresh = MakeControl();
  fresh->setOutput(2);
  EXPECT_EQ(fresh->TwipsPerPixelX(), 2.25f);
  EXPECT_EQ(fresh->TwipsPerPixelY(), 3.6f);

  FakeBag bag(log);
  auto loaded = MakeControl(false);
  // A control loaded from a bag has no such starting values, so without a printer it answers 0.
  loaded->ReadProperties(bag);
  loaded->setOutput(2);
  EXPECT_EQ(loaded->TwipsPerPixelX(), 0);
  EXPECT_EQ(loaded->TwipsPerPixelY(), 0);
}

// A failure inside a drawing or measuring method reaches the caller as 0x800402C8 with the
// method's own source and name; the records written before it stay.
struct Fakes {
  // Hands the fixture's fakes to the arrange functions, which are written outside the fixture and
  // cannot reach its members. The references are valid only while the test runs.
  FakeHost& host;
  FakePrinter& printer;
  FakeWindow& window;
};

// One failing call: arrange sets up the fault, call runs the method, and recorded holds the bytes
// expected to remain, including those written by arrange. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct MethodFailureCase {
  const char* name;
  std::function<void(Fakes, PreviewPrint&)> arrange;
  std::function<void(PreviewPrint&)> call;
  const char* source;
  const char* description;
  std::string recorded;
};

class DrawingMethodFailures : public RecordingTest,
                              public ::testing::WithParamInterface<MethodFailureCase> {};

TEST_P(DrawingMethodFailures, RaiseTheMethodsErrorToTheCaller) {
  const MethodFailureCase& k = GetParam();
  k.arrange(Fakes{host, printer, window}, *control);
  // Attached to show that the error travels only as an exception: the list of reports must stay
  // empty.
  ReportLog reports(*control);
  try {
    k.call(*control);
    FAIL() << "no error raised";
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), errors::kUnknownError);
    EXPECT_EQ(e.source(), k.source);
    EXPECT_EQ(e.description(), k.description);
  }
  EXPECT_TRUE(reports.lines().empty());
  // Removes the host's fault before the store is read back, so that it cannot disturb the check.
  host.fail.clear();
  EXPECT_EQ(Recorded(), k.recorded);
}

void NoPrinter(Fakes t, PreviewPrint& p) {
  // The output is set while the printer is still there, which puts the " 2" record at the start of
  // the expected bytes.
  p.setOutput(2);
  t.printer.present = false;
  t.printer.fail.failOn("TextHeight", 482, "Printer error");
  t.printer.fail.failOn("TextWidth", 482, "Printer error");
}

// The remaining records show how far each method got. A text is recorded before it is measured, so
// it stays when measuring fails. A coordinate is recorded before it is announced: the failing
// announcement of CurrentX still leaves its record, but CurrentY is never reached. A circle
// converts its angles first, so "half" leaves nothing behind.
INSTANTIATE_TEST_SUITE_P(
    EachMethod, DrawingMethodFailures,
    ::testing::Values(
        MethodFailureCase{"TextWithoutAPrinter", NoPrinter,
                          [](PreviewPrint& p) { p.PreviewText("lost", true); }, "Folivex - Text ",
                          "Unknown error occurred PreviewText",
                          Record("Output", " 2") + Record("Text", "lost")},
        MethodFailureCase{"TextBeyondTheRangeOfASingle",
                          [](Fakes t, PreviewPrint& p) {
                            // At 20 twips per point the text is 2E+38 high. Added to a position of
                            // 2E+38 this gives 4E+38, beyond the largest single of about 3.4E+38,
                            // although each of the two values fits by itself.
                            t.window.preview.fontSize = 1e37f;  // 2E+38 twips high
                            p.setCurrentY(2e38f);
                          },
                          [](PreviewPrint& p) { p.PreviewText("far", true); }, "Folivex - Text ",
                          "Unknown error occurred PreviewText",
                          Record("CurrentY", " 2E+38") + Record("Text", "far")},
        MethodFailureCase{"TextHeightWithoutAPrinter", NoPrinter,
                          [](PreviewPrint& p) { p.PreviewTextHeight("x"); },
                          "Folivex - TextHeight ", "Unknown error occurred PreviewTextHeight",
                          Record("Output", " 2")},
        MethodFailureCase{"TextWidthWithoutAPrinter", NoPrinter,
                          [](PreviewPrint& p) { p.PreviewTextWidth("x"); }, "Folivex - TextWidth ",
                          "Unknown error occurred PreviewTextWidth", Record("Output", " 2")},
        MethodFailureCase{
            "LineWhoseCurrentYCannotBeAnnounced",
            [](Fakes t, PreviewPrint&) { t.host.fail.failOn("PropertyChanged:CurrentY"); },
            [](PreviewPrint& p) { p.PreviewLine(1, 2, 3, 4); }, "Folivex - Line ",
            "Unknown error occurred PreviewLine",
            Record("Line", " 1!@ 2!@ 3!@ 4!@ 0!@0") + Record("CurrentX", " 3") +
                Record("CurrentY", " 4")},
        MethodFailureCase{"CircleWithAnAngleThatIsNoNumber", [](Fakes, PreviewPrint&) {},
                          [](PreviewPrint& p) { p.PreviewCircle(1, 2, 3, 0, std::string("half")); },
                          "Folivex - Circle ", "Unknown error occurred PreviewCircle", ""},
        MethodFailureCase{
            "CircleWhoseCurrentXCannotBeAnnounced",
            [](Fakes t, PreviewPrint&) { t.host.fail.failOn("PropertyChanged:CurrentX"); },
            [](PreviewPrint& p) { p.PreviewCircle(1, 2, 3); }, "Folivex - Circle ",
            "Unknown error occurred PreviewCircle",
            Record("Circle", " 1!@ 2!@ 3!@ 0!@0!@ 6.27918545128941!@1.0") +
                Record("CurrentX", " 1")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folivex::testing
