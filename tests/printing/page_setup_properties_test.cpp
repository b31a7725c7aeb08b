/*
 * Pins down what a write to a page-setup property does: which values are taken, and what is
 * stored, announced to the host, recorded on the page and put in the section's row. Three tables
 * pair a write with a read of the same property, and one test body per table runs them: accepted
 * values, refused values, and failures that come after the value is stored. The other tests cover
 * sequences the tables can't show, such as repeated values, output to the printer and design mode.
 * Several compare the whole call log, so the order of side effects is checked too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/error_table.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

// Lets a dimension that is not a whole number of twips be compared as text, since an exact float
// comparison would depend on the last bits of the conversion.
std::string TwoDecimals(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// One accepted page-setup write on a new control in run mode.
struct SetupWrite {
  // Becomes the test's name through the generator at the end of the table, so it must be unique
  // there and hold only letters, digits and underscores.
  const char* name;
  std::function<void(PreviewPrint&)> write;
  // Returns double so that integer and float properties share one comparison; the 32-bit integers
  // and floats used here convert to it without loss.
  std::function<double(PreviewPrint&)> read;
  double value;
  const char* notified;
  std::string recorded;  // the record the write appends; empty: it records nothing
  int column;            // the SectionSetup column that holds the value; 0: none
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in failure
// messages instead of the bytes of the struct.
void PrintTo(const SetupWrite& w, std::ostream* os) {
  *os << w.name;
}

class AcceptedSetupValues : public ControlTest, public ::testing::WithParamInterface<SetupWrite> {};

// Each row starts from a fresh control whose first page is not open yet, so the write itself has
// to open page 1 if it records anything.
TEST_P(AcceptedSetupValues, AreStoredAnnouncedAndRecordedAndOpenPage1WhenTheyRecord) {
  const SetupWrite& k = GetParam();
  k.write(*control);
  EXPECT_EQ(k.read(*control), k.value);
  // Comparing the whole vector proves that exactly one announcement was made, not just that the
  // expected one is among several.
  EXPECT_EQ(log.starting("Host.PropertyChanged"),
            std::vector<std::string>{"Host.PropertyChanged(" + std::string(k.notified) + ")"});
  if (k.recorded.empty()) {
    // PageWidth and PrintQuality never open a page.
    EXPECT_EQ(control->Page(), 0);
    // An empty directory shows that the write did not create a page file behind the scenes either.
    EXPECT_TRUE(Entries(tmp.path()).empty());
    return;
  }
  EXPECT_EQ(control->Page(), 1);
  // Page 1's section records are taken from the members, so they carry the new value already.
  if (k.column) {
    // Reading through at() makes a missing first row an exception instead of undefined behaviour.
    // Column 0 is skipped above because it stands for "no column", as in the Output row.
    EXPECT_EQ(state().SectionSetup.at(0)[k.column], static_cast<int>(k.value));
  }
  std::string page = PageBytes(c(), 1);
  // Must stop the test when the page is too short: the subtraction below is unsigned and would
  // wrap around, and substr would then throw.
  ASSERT_GE(page.size(), k.recorded.size());
  // Only the tail is compared, because the page begins with the section records and the write's
  // own record comes after them.
  EXPECT_EQ(page.substr(page.size() - k.recorded.size()), k.recorded);
}

// Every value here differs from the one a new control starts with, since repeating the current
// value would announce nothing. The rows sit on the edges of the accepted ranges: 41, 42 and 256
// for PaperSize, -32768 and 32767 for ColorMode, 99 for Copies. Recorded numbers keep a leading
// space where a minus sign would go, so 4 is expected as " 4" but -7 as "-7".
INSTANTIATE_TEST_SUITE_P(
    EachProperty, AcceptedSetupValues,
    ::testing::Values(
        SetupWrite{"OutputPrinter", [](PreviewPrint& p) { p.setOutput(2); },
                   [](PreviewPrint& p) { return p.Output(); }, 2, "Output", Record("Output", " 2"),
                   0},
        SetupWrite{"OrientationLandscape", [](PreviewPrint& p) { p.setOrientation(2); },
                   [](PreviewPrint& p) { return p.Orientation(); }, 2, "Orientation",
                   Record("Orientation", " 2"), kColOrientation},
        SetupWrite{"PaperBinManual", [](PreviewPrint& p) { p.setPaperBin(4); },
                   [](PreviewPrint& p) { return p.PaperBin(); }, 4, "PaperBin",
                   Record("PaperBin", " 4"), kColPaperBin},
        SetupWrite{"PaperBinAnyCode", [](PreviewPrint& p) { p.setPaperBin(-7); },
                   [](PreviewPrint& p) { return p.PaperBin(); }, -7, "PaperBin",
                   Record("PaperBin", "-7"), kColPaperBin},
        SetupWrite{"PaperSizeA4", [](PreviewPrint& p) { p.setPaperSize(9); },
                   [](PreviewPrint& p) { return p.PaperSize(); }, 9, "PaperSize",
                   Record("PaperSize", " 9"), kColPaperSize},
        SetupWrite{"PaperSize41", [](PreviewPrint& p) { p.setPaperSize(41); },
                   [](PreviewPrint& p) { return p.PaperSize(); }, 41, "PaperSize",
                   Record("PaperSize", " 41"), kColPaperSize},
        SetupWrite{"PaperSize42", [](PreviewPrint& p) { p.setPaperSize(42); },
                   [](PreviewPrint& p) { return p.PaperSize(); }, 42, "PaperSize",
                   Record("PaperSize", " 42"), kColPaperSize},
        SetupWrite{"PaperSizeUser", [](PreviewPrint& p) { p.setPaperSize(256); },
                   [](PreviewPrint& p) { return p.PaperSize(); }, 256, "PaperSize",
                   Record("PaperSize", " 256"), kColPaperSize},
        SetupWrite{"PageHeight", [](PreviewPrint& p) { p.setPageHeight(20000); },
                   [](PreviewPrint& p) { return p.PageHeight(); }, 20000, "PageHeight",
                   Record("PageHeight", " 20000"), kColPageHeight},
        SetupWrite{"PageWidth", [](PreviewPrint& p) { p.setPageWidth(10000); },
                   [](PreviewPrint& p) { return p.PageWidth(); }, 10000, "PageWidth", "", 0},
        SetupWrite{"PrintQualityDraft", [](PreviewPrint& p) { p.setPrintQuality(-1); },
                   [](PreviewPrint& p) { return p.PrintQuality(); }, -1, "PrintQuality", "", 0},
        SetupWrite{"PrintQualityAnyCode", [](PreviewPrint& p) { p.setPrintQuality(600); },
                   [](PreviewPrint& p) { return p.PrintQuality(); }, 600, "PrintQuality", "", 0},
        SetupWrite{"ColorModeColour", [](PreviewPrint& p) { p.setColorMode(2); },
                   [](PreviewPrint& p) { return p.ColorMode(); }, 2, "ColorMode",
                   Record("ColorMode", " 2"), kColColorMode},
        SetupWrite{"ColorModeLowest", [](PreviewPrint& p) { p.setColorMode(-32768); },
                   [](PreviewPrint& p) { return p.ColorMode(); }, -32768, "ColorMode",
                   Record("ColorMode", "-32768"), kColColorMode},
        SetupWrite{"ColorModeHighest", [](PreviewPrint& p) { p.setColorMode(32767); },
                   [](PreviewPrint& p) { return p.ColorMode(); }, 32767, "ColorMode",
                   Record("ColorMode", " 32767"), kColColorMode},
        SetupWrite{"CopiesMost", [](PreviewPrint& p) { p.setCopies(99); },
                   [](PreviewPrint& p) { return p.copies(); }, 99, "Copies",
                   Record("Copies", " 99"), kColCopies},
        SetupWrite{"CopiesFew", [](PreviewPrint& p) { p.setCopies(2); },
                   [](PreviewPrint& p) { return p.copies(); }, 2, "Copies", Record("Copies", " 2"),
                   kColCopies}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that must be turned down, with all three parts of the error it raises. The number is
// held per row because Copies refuses with a different one from the other properties.
struct SetupRefusal {
  const char* name;
  std::function<void(PreviewPrint&)> write;
  std::function<double(PreviewPrint&)> read;
  std::int32_t number;
  // Compared exactly, including the trailing space. The wording is not uniform either: Orientation
  // and PaperSize have no "Set" in their source.
  const char* source;
  const char* description;
};

void PrintTo(const SetupRefusal& r, std::ostream* os) {
  *os << r.name;
}

class RefusedSetupValues : public ControlTest,
                           public ::testing::WithParamInterface<SetupRefusal> {};

// Reads the property before the write, so the row need not know the starting value in order to
// prove that it was left alone.
TEST_P(RefusedSetupValues, RaiseTheRejectionAndChangeNothing) {
  const SetupRefusal& k = GetParam();
  double before = k.read(*control);
  try {
    k.write(*control);
    // Returns from the test at once, so the checks after the catch run only when the write was
    // refused. An exception of another type is not caught here and fails the test as well.
    FAIL() << "accepted";
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), k.number);
    EXPECT_EQ(e.source(), k.source);
    EXPECT_EQ(e.description(), k.description);
  }
  EXPECT_EQ(k.read(*control), before);
  // No line at all may be logged: the value has to be rejected before the host, the preview or the
  // printer is touched.
  EXPECT_TRUE(log.lines().empty()) << log.text();
  EXPECT_TRUE(Entries(tmp.path()).empty());
  // The refusal reaches the caller as an exception only; it must not leave an error number behind
  // in the control's state.
  EXPECT_EQ(state().ErrorNumber, 0);
}

constexpr std::int32_t kRejected = errors::kValueNotAllowed;

// Takes the nearest values outside each range: 0 and 3 for Output and Orientation, 43 and 255 on
// either side of the PaperSize gap, 0 and 100 for Copies. ColorMode 40000 is above the 16-bit
// limit of 32767. The descriptions name the page dimensions PaperHeight and PaperWidth, and a
// fraction is kept in the text, as in -1.5.
INSTANTIATE_TEST_SUITE_P(
    EachProperty, RefusedSetupValues,
    ::testing::Values(
        SetupRefusal{"OutputZero", [](PreviewPrint& p) { p.setOutput(0); },
                     [](PreviewPrint& p) { return p.Output(); }, kRejected, "Folivex - Set Output ",
                     "Value not allowed for this property Output 0"},
        SetupRefusal{"OutputThree", [](PreviewPrint& p) { p.setOutput(3); },
                     [](PreviewPrint& p) { return p.Output(); }, kRejected, "Folivex - Set Output ",
                     "Value not allowed for this property Output 3"},
        SetupRefusal{"OrientationZero", [](PreviewPrint& p) { p.setOrientation(0); },
                     [](PreviewPrint& p) { return p.Orientation(); }, kRejected,
                     "Folivex - Orientation ", "Value not allowed for this property Orientation 0"},
        SetupRefusal{"OrientationThree", [](PreviewPrint& p) { p.setOrientation(3); },
                     [](PreviewPrint& p) { return p.Orientation(); }, kRejected,
                     "Folivex - Orientation ", "Value not allowed for this property Orientation 3"},
        SetupRefusal{"PaperSizeZero", [](PreviewPrint& p) { p.setPaperSize(0); },
                     [](PreviewPrint& p) { return p.PaperSize(); }, kRejected,
                     "Folivex - PaperSize ", "Value not allowed for this property PaperSize 0"},
        SetupRefusal{"PaperSize43", [](PreviewPrint& p) { p.setPaperSize(43); },
                     [](PreviewPrint& p) { return p.PaperSize(); }, kRejected,
                     "Folivex - PaperSize ", "Value not allowed for this property PaperSize 43"},
        SetupRefusal{"PaperSize255", [](PreviewPrint& p) { p.setPaperSize(255); },
                     [](PreviewPrint& p) { return p.PaperSize(); }, kRejected,
                     "Folivex - PaperSize ", "Value not allowed for this property PaperSize 255"},
        SetupRefusal{"PageHeightZero", [](PreviewPrint& p) { p.setPageHeight(0); },
                     [](PreviewPrint& p) { return p.PageHeight(); }, kRejected,
                     "Folivex - Set PageHeight ",
                     "Value not allowed for this property PaperHeight 0"},
        SetupRefusal{"PageHeightNegative", [](PreviewPrint& p) { p.setPageHeight(-1.5f); },
                     [](PreviewPrint& p) { return p.PageHeight(); }, kRejected,
                     "Folivex - Set PageHeight ",
                     "Value not allowed for this property PaperHeight -1.5"},
        SetupRefusal{"PageWidthZero", [](PreviewPrint& p) { p.setPageWidth(0); },
                     [](PreviewPrint& p) { return p.PageWidth(); }, kRejected,
                     "Folivex - Set PageWidth ",
                     "Value not allowed for this property PaperWidth 0"},
        SetupRefusal{"ColorModeBeyond16Bits", [](PreviewPrint& p) { p.setColorMode(40000); },
                     [](PreviewPrint& p) { return p.ColorMode(); }, kRejected,
                     "Folivex - Set ColorMode ",
                     "Value not allowed for this property ColorMode 40000"},
        SetupRefusal{"CopiesZero", [](PreviewPrint& p) { p.setCopies(0); },
                     [](PreviewPrint& p) { return p.copies(); }, errors::kPropertyDoesNotExist,
                     "Folivex - Set Copies ", "Property does not exist Copies 0"},
        SetupRefusal{"CopiesHundred", [](PreviewPrint& p) { p.setCopies(100); },
                     [](PreviewPrint& p) { return p.copies(); }, errors::kPropertyDoesNotExist,
                     "Folivex - Set Copies ", "Property does not exist Copies 100"}),
    [](const auto& info) { return std::string(info.param.name); });

using PageSetup = RecordingTest;

// The first eight writes repeat the values of a new control, so this test also fixes those
// defaults. The page is 12240 by 15840 twips, which at 1440 twips to the inch is 8.5 by 11 inches.
TEST_F(PageSetup, TheSameValueAgainDoesNothingExceptForOrientation) {
  control->setPaperBin(1);
  control->setPaperSize(1);
  control->setPageHeight(15840);
  control->setPageWidth(12240);
  control->setPrintQuality(-4);
  control->setColorMode(1);
  control->setCopies(1);
  control->setOutput(1);
  EXPECT_TRUE(log.lines().empty()) << log.text();

  // Orientation again: no record, no column, but the page is still turned and announced.
  state().PageWidth = 15840;
  // The dimensions are swapped directly in the state, behind the setter's back, so that only a
  // setter that really turns the page can bring back 12240 by 15840.
  state().PageHeight = 12240;
  // 7 is not an orientation the setter accepts, so finding it unchanged afterwards proves that the
  // column was not written.
  state().SectionSetup[0][kColOrientation] = 7;
  control->setOrientation(1);
  EXPECT_EQ(control->PageWidth(), 12240);
  EXPECT_EQ(control->PageHeight(), 15840);
  EXPECT_EQ(state().SectionSetup[0][kColOrientation], 7);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Printer.ScaleMode=1", "Printer.Orientation=1",
                                                   "Host.PropertyChanged(Orientation)"}));
  EXPECT_EQ(Recorded(), "");
}

// The log is cleared after the switch to the printer, so the expected lines belong to the
// orientation write alone.
TEST_F(PageSetup, OrientationOnThePrinterTakesThePageFromThePrinterThenMeasuresTheOffsets) {
  control->setOutput(2);
  log.clear();
  control->setOrientation(2);
  // Orientation reaches the printer twice: first from the write itself, then again after ScaleMode
  // when the offsets are measured. The host is told last, once the dimensions are settled.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Printer.Orientation=2", "Printer.ScaleMode=1",
                                                   "Printer.Orientation=2",
                                                   "Host.PropertyChanged(Orientation)"}));
  EXPECT_EQ(control->PageWidth(), 15840);
  EXPECT_EQ(control->PageHeight(), 12240);
  EXPECT_EQ(state().SectionSetup[0][kColOrientation], 2);
  // Clearing the log does not clear the page, so the record of the earlier Output write is still
  // expected in front.
  EXPECT_EQ(Recorded(), Record("Output", " 2") + Record("Orientation", " 2"));
}

// Only the printer step fails here. The value must still be stored and the host told once, with
// the trouble going to the report listeners instead of the caller.
TEST_F(PageSetup, APrinterRefusingTheOrientationIsReportedAndTheWriteStillSucceeds) {
  control->setOutput(2);
  printer.present = false;
  // Attached after the switch to the printer, so it hears only what the orientation write reports.
  ReportLog reports(*control);
  EXPECT_NO_THROW(control->setOrientation(2));
  // Must hold before the first report is indexed below. Only that first one is compared, which
  // leaves room for later steps to report as well.
  ASSERT_FALSE(reports.lines().empty());
  EXPECT_EQ(reports.lines()[0],
            "0x80040278 | Invalid Printer Orientation. - Page1 var 2 | "
            "SetPrinterOrientation - System Error 482");
  EXPECT_EQ(control->Orientation(), 2);
  EXPECT_EQ(log.starting("Host.PropertyChanged(Orientation)").size(), 1u);
}

// Paper 9 is A4, 210 by 297 mm. The short side is 210 / 25.4 * 1440 = 11905.51 twips; the long
// side comes to 16837.795, and the nearest float prints as 16837.79. Landscape makes the long side
// the width.
TEST_F(PageSetup, PaperSizeTakesTheTableDimensionsTurnedToTheOrientation) {
  control->setOrientation(2);
  control->setPaperSize(9);
  EXPECT_EQ(TwoDecimals(control->PageWidth()), "16837.79");
  EXPECT_EQ(TwoDecimals(control->PageHeight()), "11905.51");
  // Both codes are expected to give the Letter dimensions, 12240 by 15840.
  for (int code : {42, 256}) {
    control->setOrientation(1);
    control->setPaperSize(code);
    EXPECT_EQ(control->PageWidth(), 12240) << code;
    EXPECT_EQ(control->PageHeight(), 15840) << code;
    // Puts A4 back so that the next pass starts from other dimensions; otherwise the Letter values
    // left by code 42 would satisfy the checks for 256 without any work. It also explains the 9
    // expected in the section row after the loop.
    control->setPaperSize(9);
  }
  EXPECT_EQ(state().SectionSetup[0][kColPaperSize], 9);
}

TEST_F(PageSetup, PaperSizeOnThePrinterSetsThePrintersPaper) {
  control->setOutput(2);
  log.clear();
  control->setPaperSize(5);
  // Here ScaleMode and Orientation come before the paper code, whereas a write of a page dimension
  // sends the dimension first and that pair after it.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Printer.ScaleMode=1", "Printer.Orientation=1",
                                      "Printer.PaperSize=5", "Host.PropertyChanged(PaperSize)"}));
  // Paper 5 is Legal, 14 inches high: 14 * 1440 = 20160 twips.
  EXPECT_EQ(control->PageHeight(), 20160);
}

// Height is written with a half twip to show which places keep the fraction and which hold whole
// numbers.
TEST_F(PageSetup, APageDimensionMakesThePaperUserDefinedUntilAPaperSizeIsWritten) {
  control->setPageHeight(20000.5f);
  control->setPageWidth(9000);
  EXPECT_EQ(control->PaperSize(), 256);
  EXPECT_EQ(log.starting("Host.PropertyChanged"),
            (std::vector<std::string>{"Host.PropertyChanged(PageHeight)",
                                      "Host.PropertyChanged(PageWidth)"}));
  // The row holds integers, so 20000.5 becomes 20000. The paper column already reads 256, although
  // no paper size was written.
  EXPECT_EQ(state().SectionSetup[0], (SectionRow{0, 1, 256, 20000, 9000, 1, -4, 1, 16777215, 1}));
  EXPECT_EQ(log.lines()[0], "Preview.Height=20000.5");

  control->setPaperSize(1);
  EXPECT_EQ(control->PageWidth(), 12240);
  EXPECT_EQ(control->PageHeight(), 15840);
  // The record keeps the fraction that the section row dropped. The width leaves no record, so
  // after playback only the height and the paper code can be known from the page.
  EXPECT_EQ(Recorded(), Record("PageHeight", " 20000.5") + Record("PaperSize", " 1"));
}

// Halves go to the even neighbour, not always up: 20001.5 is sent as 20002 but 14000.5 as 14000.
TEST_F(PageSetup, PageDimensionsOnThePrinterAreWholeTwipsThenTheOffsetsAreMeasured) {
  control->setOutput(2);
  log.clear();
  control->setPageHeight(20001.5f);
  control->setPageWidth(14000.5f);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Printer.Height=20002", "Printer.ScaleMode=1",
                                      "Printer.Orientation=1", "Host.PropertyChanged(PageHeight)",
                                      "Printer.Width=14000", "Printer.ScaleMode=1",
                                      "Printer.Orientation=1", "Host.PropertyChanged(PageWidth)"}));
}

// Covers Output, PageHeight, PageWidth and PaperSize, whose setters swallow an error from a later
// step and carry on.
TEST_F(PageSetup, OutputPrinterFailuresAreIgnoredForTheFirstGroup) {
  // Comes before the failures are armed, because the printer calls that are to fail are made only
  // while output goes to the printer.
  control->setOutput(2);
  printer.fail.failOn("Height", 482, "Printer error");
  printer.fail.failOn("Width", 482, "Printer error");
  printer.fail.failOn("PaperSize", 482, "Printer error");
  // For Output the failing step is the announcement itself. Its line is still in the log
  // afterwards, since the call was made before it failed.
  host.fail.failOn("PropertyChanged:Output");
  log.clear();
  EXPECT_NO_THROW(control->setPageHeight(20000));
  EXPECT_NO_THROW(control->setPageWidth(10000));
  EXPECT_NO_THROW(control->setPaperSize(9));
  EXPECT_NO_THROW(control->setOutput(1));
  // The steps after the failing one still ran.
  EXPECT_EQ(log.starting("Host.PropertyChanged"),
            (std::vector<std::string>{
                "Host.PropertyChanged(PageHeight)", "Host.PropertyChanged(PageWidth)",
                "Host.PropertyChanged(PaperSize)", "Host.PropertyChanged(Output)"}));
  EXPECT_EQ(control->Output(), 1);
}

// For PaperBin, PrintQuality, ColorMode and copies a failing step after the check ends the
// write with the rejection, the new value kept.
struct SecondGroupFailure {
  // Serves three purposes: the key of the host call that is made to fail, the test's name, and the
  // text printed for a failing case.
  const char* notified;
  std::function<void(PreviewPrint&)> write;
  std::function<double(PreviewPrint&)> read;
  double value;
  std::int32_t number;
  const char* source;
  const char* description;
};

void PrintTo(const SecondGroupFailure& f, std::ostream* os) {
  *os << f.notified;
}

class SecondGroupFailures : public RecordingTest,
                            public ::testing::WithParamInterface<SecondGroupFailure> {};

// The error has the same number and wording as a refused value, yet the property has changed. A
// caller can tell the two apart only by reading the property back, unlike in RefusedSetupValues,
// where the old value stays.
TEST_P(SecondGroupFailures, RaiseTheRejectionWithTheNewValueKept) {
  const SecondGroupFailure& k = GetParam();
  // The announcement is chosen as the failing step because it comes after the value has been
  // checked and stored.
  host.fail.failOn(std::string("PropertyChanged:") + k.notified);
  try {
    k.write(*control);
    FAIL() << "no error raised";
  } catch (const ControlError& e) {
    EXPECT_EQ(e.number(), k.number);
    EXPECT_EQ(e.source(), k.source);
    EXPECT_EQ(e.description(), k.description);
  }
  EXPECT_EQ(k.read(*control), k.value);
}

// All four values are within the accepted range and differ from the defaults, so the error can
// only come from the failing announcement.
INSTANTIATE_TEST_SUITE_P(
    EachProperty, SecondGroupFailures,
    ::testing::Values(SecondGroupFailure{"PaperBin", [](PreviewPrint& p) { p.setPaperBin(3); },
                                         [](PreviewPrint& p) { return p.PaperBin(); }, 3, kRejected,
                                         "Folivex - Set PaperBin ",
                                         "Value not allowed for this property PaperBin 3"},
                      SecondGroupFailure{"PrintQuality",
                                         [](PreviewPrint& p) { p.setPrintQuality(-2); },
                                         [](PreviewPrint& p) { return p.PrintQuality(); }, -2,
                                         kRejected, "Folivex - Set PrintQuality ",
                                         "Value not allowed for this property PrintQuality -2"},
                      SecondGroupFailure{"ColorMode", [](PreviewPrint& p) { p.setColorMode(2); },
                                         [](PreviewPrint& p) { return p.ColorMode(); }, 2,
                                         kRejected, "Folivex - Set ColorMode ",
                                         "Value not allowed for this property ColorMode 2"},
                      SecondGroupFailure{"Copies", [](PreviewPrint& p) { p.setCopies(4); },
                                         [](PreviewPrint& p) { return p.copies(); }, 4,
                                         errors::kPropertyDoesNotExist, "Folivex - Set Copies ",
                                         "Property does not exist Copies 4"}),
    [](const auto& info) { return std::string(info.param.notified); });

TEST_F(PageSetup, WritesKeepTheCurrentSectionsRowUpToDate) {
  // From here on the writes belong to row 1. Row 0 must keep the values the first section started
  // with, which the first comparison checks column by column.
  control->NewSection();
  control->setPaperBin(2);
  control->setPaperSize(5);
  control->setOrientation(2);
  control->setPrintQuality(-3);
  control->setColorMode(2);
  control->setCopies(7);
  EXPECT_EQ(state().SectionSetup[0], (SectionRow{0, 1, 1, 15840, 12240, 1, -4, 1, 16777215, 1}));
  // The dimensions stay as the section began; playback takes them from the paper code.
  EXPECT_EQ(state().SectionSetup[1], (SectionRow{0, 2, 5, 15840, 12240, 2, -3, 2, 16777215, 7}));
  // Turns the paper code in the row from 5 into 256 and updates the width column, which the paper
  // size write had left alone. 9999.5 is rounded to the even neighbour, 10000.
  control->setPageWidth(9999.5f);
  EXPECT_EQ(state().SectionSetup[1][kColPaperSize], 256);
  EXPECT_EQ(state().SectionSetup[1][kColPageWidth], 10000);
}

TEST_F(PageSetup, DesignModeWritesSucceedAndAreAnnouncedButCreateNothing) {
  // The control is made before the host is switched to design mode, so the setters have to look at
  // the mode at the time of the write.
  auto designed = MakeControl();
  log.clear();
  host.userMode = false;
  designed->setOutput(2);
  designed->setOrientation(2);
  designed->setPaperBin(3);
  designed->setPaperSize(9);
  designed->setPageHeight(1000);
  designed->setPageWidth(2000);
  designed->setPrintQuality(-1);
  designed->setColorMode(2);
  designed->setCopies(3);
  // Nine writes, each with a value new to the control, give nine announcements.
  EXPECT_EQ(log.starting("Host.PropertyChanged").size(), 9u);
  // -1 is the number held while no page file is open.
  EXPECT_EQ(Internals(*designed).s.PageFileNumber, -1);
  EXPECT_TRUE(Internals(*designed).s.SectionSetup.empty());
  // The paper size 9 was written before the height and width, so these turned it into 256. With
  // the order reversed, 9 would remain.
  EXPECT_EQ(designed->PaperSize(), 256);
  EXPECT_EQ(designed->copies(), 3);
}

}  // namespace
}  // namespace folivex::testing
