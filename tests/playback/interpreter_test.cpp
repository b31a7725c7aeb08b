/*
 * Plays page files through the player and checks the exact order of calls on the window, the
 * preview and the printer, along with the errors reported to the host. ShowPage disables the
 * controls, opens the page file, sizes and clears the picture, then reads keywords with their
 * values until the file ends and enables the controls again. A bad record costs at most one report
 * and the page goes on, while a page number out of range stops before the file is opened. The
 * fakes write into one shared log, which is what makes the order across different controls
 * comparable.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include "core/error_table.h"
#include "pagefiles/keywords.h"
#include "support/playback_fixture.h"

namespace folivex::testing {
namespace {

namespace kw = keywords;

using PageInterpreter = PlaybackTest;

// Compared line by line with the log, so the order here has to be the order in which the player
// switches the controls.
const std::vector<std::string> kDisableAll = {
    "First.Enabled=False",       "Next1.Enabled=False",    "Last.Enabled=False",
    "Previous.Enabled=False",    "ZoomList.Enabled=False", "Command1(0).Enabled=False",
    "Command1(1).Enabled=False", "Preview.Enabled=False",  "Pages.Enabled=False",
    "NextPage.Enabled=False"};
// Same order as kDisableAll. The last entry, NextPage, also marks the end of a page: nothing may
// be logged after it.
const std::vector<std::string> kEnableAll = {"First.Enabled=True",       "Next1.Enabled=True",
                                             "Last.Enabled=True",        "Previous.Enabled=True",
                                             "ZoomList.Enabled=True",    "Command1(0).Enabled=True",
                                             "Command1(1).Enabled=True", "Preview.Enabled=True",
                                             "Pages.Enabled=True",       "NextPage.Enabled=True"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(PageInterpreter, AnEmptyPageIsCountedSizedClearedAndEnablesTheControls) {
  state().LastPage = 5;
  state().Zoom = 0.5f;
  state().ApplyCopies = 7;
  Play("", 2);
  // Letter paper is 12240 by 15840 twips, so a zoom of 0.5 gives a width of 6120 and a height of
  // 7920. Each page number is written with a leading blank, and the exact comparison includes it.
  EXPECT_EQ(log.lines(), Join({kDisableAll,
                               {"Preview.MousePointer=99", "Pages.Text= 2/ 5", "Pages.Refresh",
                                "NextPage.Text= 2", "NextPage.Refresh", "Preview.Height=7920",
                                "Preview.Width=6120", "Preview.Cls"},
                               kEnableAll}));
  // A value left over from before is reset to -1 even when the page holds no records.
  EXPECT_EQ(state().ApplyCopies, -1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(PageInterpreter, ThePrinterOutputStillSizesAndClearsThePicture) {
  // Output 2 sends the records to the printer, but the page count, size and clearing still go to
  // the window. Played leaves those framing calls out, so the pen width alone remains in it.
  state().Output = 2;
  Play(Record("DrawWidth", " 3"));
  EXPECT_TRUE(log.contains("Pages.Text= 1/ 1"));
  EXPECT_TRUE(log.contains("Preview.Height=15840"));
  EXPECT_TRUE(log.contains("Preview.Cls"));
  EXPECT_EQ(Played(), (std::vector<std::string>{"Printer.DrawWidth=3"}));
}

// The player plays onto the target it is given and nothing else: without the window's part
// (a page between the first and the last of a print run) no control of the window is touched,
// and the page's records reach the target's picture only; with it, the session's steps frame
// the same records.
TEST_F(PageInterpreter, APlayTouchesTheWindowOnlyThroughTheFrameItIsGiven) {
  const std::string page = Record("DrawWidth", " 3") + Record("Line", " 0!@ 0!@ 100!@ 100!@ 0!@L");
  WritePage(1, page);
  state().Zoom = 1;
  // The prefix of its own in the shared log tells calls on the given target from calls on the
  // window's preview.
  FakePicture own(log, "Own");
  PictureTarget onto(own);
  struct Pass {
    PageFrame* frame;
    bool windowTouched;
  };
  for (const Pass& pass : {Pass{nullptr, false}, Pass{&c().session, true}}) {
    SCOPED_TRACE(pass.windowTouched);
    // Both passes start from the same state, without a page file number.
    state().PageFileNumber = -1;
    log.clear();
    EXPECT_TRUE(c().player.PlayPage(1, onto, pass.frame));
    EXPECT_TRUE(log.contains("Own.DrawWidth=3"));
    EXPECT_TRUE(log.contains("Own.Cls"));
    EXPECT_FALSE(log.contains("Preview.Cls"));
    EXPECT_EQ(log.contains("Pages.Text= 1/ 1"), pass.windowTouched);
    EXPECT_EQ(log.contains("First.Enabled=False"), pass.windowTouched);
    EXPECT_EQ(log.contains("First.Enabled=True"), pass.windowTouched);
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(PageInterpreter, APageOutOfRangeReadsNothingAndLeavesTheControlsDisabled) {
  WritePage(1, Record("DrawWidth", " 3"));
  // The document has one page here, so these lie just below the first page, further below it, and
  // just past the last.
  for (std::int32_t page : {0, -1, 2}) {
    SCOPED_TRACE(page);
    state().PageFileNumber = -1;
    state().ApplyPaperBin = 4;
    log.clear();
    ShowPage(page);
    EXPECT_EQ(log.lines(), Join({kDisableAll, {"Preview.MousePointer=99"}}));
    // Still -1, so no page file was opened. ApplyPaperBin is back at -1 as well, which shows that
    // this reset comes before the range check.
    EXPECT_EQ(state().PageFileNumber, -1);
    EXPECT_EQ(state().ApplyPaperBin, -1);
  }
  EXPECT_TRUE(reports.empty());
}

// The page is reported, then shown empty under its number with the controls enabled, so that
// the user can go on to the other pages.
TEST_F(PageInterpreter, AMissingPageFileIsReportedAndLeavesThePointerAtDefault) {
  // Page 2 is now within the document, but no file was written for it.
  state().LastPage = 2;
  log.clear();
  ShowPage(2);
  EXPECT_EQ(reports,
            (std::vector<Reported>{{errors::kCannotOpenStorage,
                                    "Cannot open temporary data storage", "ShowPage - Page 2"}}));
  // The pointer is back at default before the host hears of the error, and it stays there: unlike
  // an unknown command, a failed open is not followed by a return to 99.
  EXPECT_EQ(window.preview.mousePointer, 0);
  EXPECT_LT(log.indexOf("Preview.MousePointer=0"), log.indexOf("Host.RaisePreviewError"));
  EXPECT_LT(log.indexOf("Host.RaisePreviewError"), log.indexOf("Pages.Text= 2/ 2"));
  EXPECT_LT(log.indexOf("Pages.Text= 2/ 2"), log.indexOf("Preview.Cls"));
  EXPECT_LT(log.indexOf("Preview.Cls"), log.indexOf("First.Enabled=True"));
  for (const std::string& enable : kEnableAll) EXPECT_TRUE(log.contains(enable)) << enable;
  EXPECT_EQ(log.lines().back(), kEnableAll.back()) << "nothing after the controls";
}

TEST_F(PageInterpreter, AFailingDisableIsHandledAsAnOpenFailure) {
  WritePage(1, Record("DrawWidth", " 3"));
  // An error raised while the controls are being disabled ends up where a failed open does, under
  // the same error number, and the records are not played although the page file exists.
  window.fake(ControlId::ZoomList).fail.failOn("Enabled");
  ShowPage(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].number, errors::kCannotOpenStorage);
  EXPECT_FALSE(log.contains("Preview.DrawWidth=3"));
}

TEST_F(PageInterpreter, ThePageStillOpenForWritingIsClosedAndReadWhole) {
  // The last page recorded: its records are still in the write buffer.
  std::filesystem::create_directories(tmp.path() / "store");
  // The number goes into the state, where ShowPage finds the page that is still being written.
  state().PageFileNumber = c().store.files.FreeFile();
  c().store.files.OpenOutput(state().PageFileNumber, AT_FDCWD, state().TempDirectory + "/Page1");
  c().store.files.WriteField(state().PageFileNumber, kw::kDrawWidth);
  c().store.files.WriteField(state().PageFileNumber, " 4");
  state().LastPage = 1;
  log.clear();
  ShowPage(1);
  // The width of 4 was still in the write buffer, so it can only show up here if the file was
  // closed, and thereby flushed, before it was read.
  EXPECT_EQ(Played(), (std::vector<std::string>{"Preview.DrawWidth=4"}));
  EXPECT_FALSE(c().store.files.IsOutput(state().PageFileNumber));
  EXPECT_EQ(c().store.files.OpenCount(), 1u);  // the page stays open for reading
}

TEST_F(PageInterpreter, AnUnknownCommandIsReportedOnceBetweenTheDefaultPointerAndTheCustomOne) {
  // The value has to be consumed together with its unknown keyword. Otherwise "anything" would be
  // taken for the next keyword and bring a second report.
  Play(Record("Foo", "anything") + Record("DrawWidth", " 3"), 3);
  EXPECT_EQ(reports, (std::vector<Reported>{{errors::kUnknownCommand,
                                             "Encountered an unknown command.Foo Page 3",
                                             "ShowPage - Page 3"}}));
  // The three error properties are announced before the event is raised, and the pointer returns
  // to 99 only after the host's handlers have run.
  EXPECT_EQ(Played(),
            (std::vector<std::string>{"Preview.MousePointer=0", "Host.PropertyChanged(ErrorNumber)",
                                      "Host.PropertyChanged(ErrorDescription)",
                                      "Host.PropertyChanged(ErrorSource)", "Host.RaisePreviewError",
                                      "Preview.MousePointer=99", "Preview.DrawWidth=3"}));
}

// One small page per bad record: exactly the reports listed, and the record after it (a pen
// width of 3) still plays where the page goes on.
struct BadRecordCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string records;
  // 1 plays onto the preview, 2 onto the printer; the expected calls carry the matching prefix.
  std::int32_t output;
  std::vector<Reported> reports;
  std::vector<std::string> drawn;  // the surface calls of the page, in order
};

void PrintTo(const BadRecordCase& c, std::ostream* os) {
  *os << c.name;
}

class BadRecords : public PlaybackTest, public ::testing::WithParamInterface<BadRecordCase> {};

TEST_P(BadRecords, CostOneReportAtMostAndThePageGoesOn) {
  const BadRecordCase& p = GetParam();
  state().Output = p.output;
  state().CurrentX = 77;
  Play(p.records, 3);
  EXPECT_EQ(reports, p.reports);
  EXPECT_EQ(Drawn(), p.drawn);
  // NextPage is the last control to be enabled, so it stands for the others.
  EXPECT_TRUE(window.fake(ControlId::NextPage).enabled);
}

// Follows the bad record as a probe. It plays only if the player took exactly the fields of the
// record before it; one too many or too few would swap the roles of keyword and value.
const std::string kThen = Record("DrawWidth", " 3");
const char* const kTypeMismatch = "Unknown error occurred\nType mismatch";
const char* const kPastEnd = "Unknown error occurred\nInput past end of file";

// Keywords are trimmed but case-sensitive: "  Line " draws, "line" is unknown, and a report quotes
// the keyword untrimmed. Numbers out of range, such as a pen width of 0 or a draw mode of 17, are
// dropped without a report. Text in place of a number depends on the reader: FillColor takes abc
// as 0, Copies as 1, while CurrentX, FontSize and PaperSize report a type mismatch. A file that
// ends after a known keyword is reported from its reader; after an unknown one it ends the page
// silently.
INSTANTIATE_TEST_SUITE_P(
    Table, BadRecords,
    ::testing::Values(
        BadRecordCase{"LowerCaseLine",
                      Record("line", " 1!@ 2!@ 3!@ 4!@ 0!@0") + kThen,
                      1,
                      {{errors::kUnknownCommand, "Encountered an unknown command.line Page 3",
                        "ShowPage - Page 3"}},
                      {"Preview.MousePointer=0", "Preview.MousePointer=99", "Preview.DrawWidth=3"}},
        BadRecordCase{"KeywordWithBlanksIsRecognised",
                      Record("  Line ", " 1!@ 2!@ 3!@ 4!@ 0!@0") + kThen,
                      1,
                      {},
                      {"Preview.Line(1, 2, 3, 4, 0, Line)", "Preview.DrawWidth=3"}},
        BadRecordCase{"UnknownKeywordReportedAsRead",
                      Record(" Foo ", "x") + kThen,
                      1,
                      {{errors::kUnknownCommand, "Encountered an unknown command. Foo  Page 3",
                        "ShowPage - Page 3"}},
                      {"Preview.MousePointer=0", "Preview.MousePointer=99", "Preview.DrawWidth=3"}},
        BadRecordCase{
            "DrawWidthZero", Record("DrawWidth", " 0") + kThen, 1, {}, {"Preview.DrawWidth=3"}},
        BadRecordCase{
            "DrawMode17", Record("DrawMode", " 17") + kThen, 1, {}, {"Preview.DrawWidth=3"}},
        BadRecordCase{
            "DrawStyleMinus1", Record("DrawStyle", "-1") + kThen, 1, {}, {"Preview.DrawWidth=3"}},
        BadRecordCase{"FillColorAbcIsBlack",
                      Record("FillColor", "abc") + kThen,
                      1,
                      {},
                      {"Preview.FillColor=0", "Preview.DrawWidth=3"}},
        BadRecordCase{"CurrentXAbc",
                      Record("CurrentX", "abc") + kThen,
                      1,
                      {{errors::kUnknownError, kTypeMismatch, "SetCurrentX - Page3"}},
                      {"Preview.DrawWidth=3"}},
        BadRecordCase{"FontSizeAbc",
                      Record("FontSize", "abc") + kThen,
                      1,
                      {{errors::kUnknownError, kTypeMismatch, "SetFontSize - Page3 var abc"}},
                      {"Preview.DrawWidth=3"}},
        BadRecordCase{
            "PaperBin16", Record("PaperBin", " 16") + kThen, 1, {}, {"Preview.DrawWidth=3"}},
        BadRecordCase{
            "PageHeightZero", Record("PageHeight", " 0") + kThen, 1, {}, {"Preview.DrawWidth=3"}},
        BadRecordCase{"CopiesAbcOnThePrinter",
                      Record("Copies", "abc") + kThen,
                      2,
                      {},
                      {"Printer.Copies=1", "Printer.DrawWidth=3"}},
        BadRecordCase{"PaperSizeAbc",
                      Record("PaperSize", "abc") + kThen,
                      1,
                      {{errors::kUnknownError, kTypeMismatch, "SetPaperSize - Page 3 var abc"}},
                      {"Preview.DrawWidth=3"}},
        BadRecordCase{"NonPrintableAreaOnThePrinterDrawsNothing",
                      Record("NonPrintableArea", "S2") + kThen,
                      2,
                      {},
                      {"Printer.DrawWidth=3"}},
        BadRecordCase{"FileEndsAfterAKeyword",
                      kThen + "\"DrawWidth\"\r\n",
                      1,
                      {{errors::kUnknownError, kPastEnd, "SetDrawWidth - Page 3 var "}},
                      {"Preview.DrawWidth=3"}},
        BadRecordCase{
            "FileEndsAfterAnUnknownKeyword", kThen + "\"Foo\"\r\n", 1, {}, {"Preview.DrawWidth=3"}},
        BadRecordCase{"EmptyFile", "", 1, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageInterpreter, ACurrentXThatFailsToConvertKeepsTheOldPosition) {
  // BadRecords starts from the same 77 but compares only reports and drawing; here the member
  // itself is checked. The value must be converted before the member is written.
  state().CurrentX = 77;
  Play(Record("CurrentX", "abc"), 3);
  EXPECT_EQ(state().CurrentX, 77);
}

TEST_F(PageInterpreter, AFailingStepIsReportedWithTheKeywordsAndThePageGoesOn) {
  // Two failures at different stages: one in the framing steps before the first record is read,
  // one in the middle of a record.
  window.fake(ControlId::Pages).fail.failOn("Refresh", 5, "Invalid procedure call or argument", 1);
  window.preview.fail.failOn("Line", 482, "Printer error");
  Play(Record("FontBold", "True") + Record("NonPrintableArea", "S2") + kThen);
  // The source names the current keyword and the one before it. The repaint fails before a keyword
  // has been read, so both are blank; the line fails with NonPrintableArea as the current keyword
  // and FontBold as the previous one.
  EXPECT_EQ(reports, (std::vector<Reported>{
                         {errors::kUnknownError, "Unknown error occurred System Error 5",
                          "ShowPage - Page 1 CMD  Old CMD "},
                         {errors::kUnknownError, "Unknown error occurred System Error 482",
                          "ShowPage - Page 1 CMD NonPrintableArea Old CMD FontBold"}}));
  EXPECT_TRUE(log.contains("NextPage.Text= 1"));  // the step after the failed repaint
  EXPECT_TRUE(log.contains("Preview.DrawWidth=3"));
  EXPECT_EQ(window.preview.mousePointer, 99);
}

TEST_F(PageInterpreter, TheNonPrintableAreaIsDrawnDottedAndGreyAtTheZoomedOffsets) {
  state().Zoom = 0.5f;
  state().PrinterOffsetX = 200;
  state().PrinterOffsetY = 150;
  // Values that differ from those the area is drawn with, so that the last three expected calls
  // prove they are put back.
  window.preview.drawWidth = 4;
  window.preview.drawStyle = 3;
  window.preview.scaleMode = 0;
  Play(Record("NonPrintableArea", "S2"));
  // Offsets of 200 and 150 at a zoom of 0.5 give 100 and 75. The left and top lines lie there, the
  // right one at 6120 - 100 = 6020 and the bottom one at 7920 - 75 = 7845. The colour 8421504 is
  // 0x808080, a middle grey.
  EXPECT_EQ(Played(), (std::vector<std::string>{
                          "Preview.ScaleMode=1", "Preview.DrawWidth=1", "Preview.DrawStyle=2",
                          "Preview.Line(100, 0, 100, 7920, 8421504, Line)",
                          "Preview.Line(0, 75, 6120, 75, 8421504, Line)",
                          "Preview.Line(6020, 0, 6020, 7920, 8421504, Line)",
                          "Preview.Line(0, 7845, 6120, 7845, 8421504, Line)", "Preview.DrawWidth=4",
                          "Preview.DrawStyle=3", "Preview.ScaleMode=0"}));
}

TEST_F(PageInterpreter, AKeywordReadThatKeepsFailingEndsThePageWithOneReport) {
  // The host's handler closes the page file under the interpreter's feet: every further read
  // fails with a bad file number.
  control->addPreviewErrorHandler([this] {
    // The handler also runs for the second report, when the file is already closed; the count
    // limits the closing to the first.
    if (reports.size() == 1) c().store.files.Close(state().PageFileNumber);
  });
  Play(Record("Foo", "x") + Record("Line", " 1!@ 2!@ 3!@ 4!@ 0!@0"));
  // Foo stands in both places of the second source: it had already been handed on as the previous
  // keyword when the read failed, and the failed read put nothing in its place. Further failures
  // are not reported, the Line record is not reached, and the controls are enabled as at the end
  // of any played page.
  EXPECT_EQ(reports, (std::vector<Reported>{
                         {errors::kUnknownCommand, "Encountered an unknown command.Foo Page 1",
                          "ShowPage - Page 1"},
                         {errors::kUnknownError, "Unknown error occurred System Error 52",
                          "ShowPage - Page 1 CMD Foo Old CMD Foo"}}));
  EXPECT_TRUE(log.starting("Preview.Line").empty());
  EXPECT_TRUE(window.fake(ControlId::First).enabled);
}

TEST_F(PageInterpreter, DesignModePlaysNothing) {
  // The page file exists, so the empty log below comes from design mode and not from a missing
  // page.
  WritePage(1, kThen);
  host.userMode = false;
  log.clear();
  ShowPage(1);
  EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(PageInterpreter, InDesignModeNoReaderReadsItsValue) {
  using Reader = void (Player::*)(Target&);
  // The readers are called directly, without the interpreter's own check in front of them. A new
  // reader is covered only once it is added here.
  const Reader readers[] = {&Player::SetText,           &Player::SetLine,
                            &Player::SetCircle,         &Player::SetPSet,
                            &Player::SetCurrentX,       &Player::SetCurrentY,
                            &Player::SetDrawMode,       &Player::SetDrawWidth,
                            &Player::SetDrawStyle,      &Player::SetFillStyle,
                            &Player::SetFillColor,      &Player::SetForeColor,
                            &Player::SetOutput,         &Player::SetFont,
                            &Player::SetFontSize,       &Player::SetFontBold,
                            &Player::SetFontItalic,     &Player::SetFontUnderline,
                            &Player::SetFontStrikethru, &Player::SetFontTransparent,
                            &Player::SetPaperBin,       &Player::SetPaperSize,
                            &Player::SetPageHeight,     &Player::SetPageWidth,
                            &Player::SetOrientation,    &Player::SetPrintQuality,
                            &Player::SetColorMode,      &Player::SetBackColor,
                            &Player::SetCopies,         &Player::SetEndSection};
  // A single field: the first reader to read anything would use it up, and the ReadValue at the
  // end would then meet the end of the file.
  WritePage(1, "\"field\"\r\n");
  state().PageFileNumber = c().store.files.FreeFile();
  c().store.files.OpenInput(state().PageFileNumber, AT_FDCWD, state().TempDirectory + "/Page1");
  host.userMode = false;
  for (Reader r : readers) (c().player.*r)(OutputTarget());
  // ReadValue itself still reads in design mode, which is why it can show that the file position
  // has not moved.
  EXPECT_EQ(c().player.ReadValue(), "field");
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace folivex::testing
