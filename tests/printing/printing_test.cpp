/*
 * Plays recorded documents onto the fake printer, either directly through PrintDocument and
 * EndDocument or through the preview's two print buttons. Each page draws one line whose colour is
 * its page number, so the log shows which page went onto which sheet and where a job ended. Output
 * chooses the target, 2 for the printer and 1 for the picture, and a button click has to leave it
 * at 1 again. The log is cleared once a document is set up, so that its recording and first
 * showing do not mix with the run being checked.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/error_table.h"
#include "support/document_fixture.h"

namespace folivex::testing {
namespace {

using Printing = DocumentTest;

TEST_F(Printing, PrintDocumentStartsEveryFurtherPageOnANewSheetAndEndsTheJobOnce) {
  state().SectionSetup = {Letter()};
  WriteDocument({0, 0, 0});
  state().LastPage = 3;
  state().Output = 2;
  log.clear();
  PrintDocument();
  // L with a number stands for that page's line. NewPage stands only between two pages: one before
  // L1 or after L3 would feed a blank sheet.
  EXPECT_EQ(PrinterSheets(),
            (std::vector<std::string>{"L1", "NewPage", "L2", "NewPage", "L3", "EndDoc"}));
  EXPECT_EQ(state().Page, 3);
  EXPECT_TRUE(reports.empty());
}

// Nothing is processed between the pages of a print run: the navigation and print controls stay
// disabled from the first page to the last and are enabled once, when the last page is done, and
// the page boxes are written for the last page only. A second run does the same.
TEST_F(Printing, ControlsStayDisabledThroughThePrintRunAndAreEnabledAfterTheLastPage) {
  state().SectionSetup = {Letter()};
  WriteDocument({0, 0, 0});
  state().LastPage = 3;
  state().Output = 2;
  for (int run = 0; run < 2; ++run) {
    log.clear();
    PrintDocument();
    ASSERT_EQ(log.starting("First.Enabled=True").size(), 1u) << log.text();
    long lastLine = -1;
    for (std::size_t i = 0; i < log.lines().size(); ++i)
      if (log.lines()[i].rfind("Printer.Line(", 0) == 0) lastLine = static_cast<long>(i);
    // Colour 3 confirms that the line found is the last page's, so the position compared next
    // really marks the end of the drawing.
    EXPECT_EQ(ColourOf(log.lines()[static_cast<std::size_t>(lastLine)]), "3");
    EXPECT_GT(log.indexOf("First.Enabled=True"), lastLine) << "enabled before the last page";
    EXPECT_EQ(log.starting("NextPage.Enabled=True").size(), 1u);
    EXPECT_EQ(log.starting("Command1(0).Enabled=True").size(), 1u);
    EXPECT_EQ(log.starting("Pages.Text="), (std::vector<std::string>{"Pages.Text= 3/ 3"}));
    EXPECT_EQ(log.starting("NextPage.Text="), (std::vector<std::string>{"NextPage.Text= 3"}));
  }
}

TEST_F(Printing, EveryPrintedSectionIsAJobWithItsOwnPaperOrientationAndCopies) {
  state().SectionSetup = {Letter(1), A4Landscape(2), Legal(3)};
  // Each number is the index of the page's section in SectionSetup: pages 1 and 2 are Letter, page
  // 3 is A4 landscape and page 4 is Legal.
  WriteDocument({0, 0, 1, 2});
  state().Output = 2;
  log.clear();
  // LastPage is not set beforehand, as it is where PrintDocument is called directly; EndDocument
  // brings it to 4 itself.
  c().EndDocument();
  EXPECT_EQ(state().LastPage, 4);
  EXPECT_EQ(PrinterSheets(), (std::vector<std::string>{"L1", "NewPage", "L2", "EndDoc", "L3",
                                                       "EndDoc", "L4", "EndDoc"}));
  // The setup in force on the printer when each page was drawn.
  std::map<std::string, std::string> last;
  std::vector<std::string> setupOfPage;
  for (const auto& l : log.lines()) {
    // A later assignment overwrites an earlier one, so page 2, which sends no setup of its own, is
    // credited with what page 1 left in force: 1/1/1.
    for (const char* member : {"Printer.PaperSize=", "Printer.Orientation=", "Printer.Copies="})
      if (l.rfind(member, 0) == 0) last[member] = l.substr(std::string(member).size());
    if (l.rfind("Printer.Line(", 0) == 0)
      setupOfPage.push_back(last["Printer.PaperSize="] + "/" + last["Printer.Orientation="] + "/" +
                            last["Printer.Copies="]);
  }
  EXPECT_EQ(setupOfPage, (std::vector<std::string>{"1/1/1", "1/1/1", "9/2/2", "5/1/3"}));
  EXPECT_EQ(printer.jobsEnded, 3);
}

TEST_F(Printing, ADocumentWithoutPagesPlaysNothingAndStillEndsTheJob) {
  state().LastPage = 0;
  state().Output = 2;
  log.clear();
  PrintDocument();
  EXPECT_EQ(PrinterSheets(), (std::vector<std::string>{"EndDoc"}));
  EXPECT_TRUE(log.starting("Pages.Text").empty());
}

TEST_F(Printing, APrinterThatRefusesToEndTheJobIsReportedOnceAndNotAskedAgain) {
  state().SectionSetup = {Letter()};
  WriteDocument({0});
  state().LastPage = 1;
  state().Output = 2;
  printer.fail.failOn("EndDoc", 482, "Printer error");
  log.clear();
  PrintDocument();
  EXPECT_EQ(reports, (std::vector<Reported>{{errors::kPrintFailed,
                                             "EndDocument - Error showing or printing document.",
                                             "PrintDocument - System Error 482"}}));
  // The refused call is logged as well, so a second attempt to end the job would make this 2.
  EXPECT_EQ(log.count("Printer.EndDoc"), 1u);
}

TEST_F(Printing, APrintButtonWithoutAnOpenPageFileChangesNothing) {
  // With -1 as the page file number, both buttons return before they touch a control, the printer
  // or Output.
  state().PageFileNumber = -1;
  for (std::int16_t index : {0, 1}) {
    c().session.Command1_Click(index);
    EXPECT_EQ(state().Output, 1);
  }
  EXPECT_TRUE(log.lines().empty()) << log.text();
}

class PrintButtons : public DocumentTest {
 protected:
  // A three-page document of two sections, shown in the preview on the given page.
  void ShowInPreview(std::int32_t page) {
    // Pages 1 and 2 share the first section and page 3 opens the second, which gives the tests
    // both a page that starts a section and one that continues it.
    state().SectionSetup = {Letter(1), A4Landscape(2)};
    WriteDocument({0, 0, 1});
    state().LastPage = 3;
    state().Page = page;
    ShowPage(page);
    log.clear();
  }
};

TEST_F(PrintButtons, PrintPageOnTheFirstPageAppliesTheSectionBeforeDrawing) {
  ShowInPreview(1);
  c().session.Command1_Click(1);
  EXPECT_EQ(PrinterSheets(), (std::vector<std::string>{"L1", "EndDoc"}));
  EXPECT_LT(log.indexOf("Printer.Copies=1"),
            log.indexOf("Printer.Line(100, 100, 200, 100, 1, Line)"));
  EXPECT_EQ(log.lines().front(), "Command2.Enabled=False");
  const long enabled = log.indexOf("Command2.Enabled=True");
  EXPECT_GT(enabled, log.indexOf("Printer.EndDoc"));
  // The focus follows directly on the enabling, because a disabled control cannot take it.
  EXPECT_EQ(log.indexOf("Command2.SetFocus"), enabled + 1);
  // Then the page is on the picture again.
  EXPECT_GT(log.indexOf("Preview.Line(100, 100, 200, 100, 1, Line)"), enabled);
  EXPECT_EQ(state().Output, 1);
  EXPECT_EQ(state().Page, 1);
}

TEST_F(PrintButtons, PrintPageOnALaterPageOfTheSectionSendsOnlyANewSheet) {
  ShowInPreview(2);
  c().session.Command1_Click(1);
  // Page 2 continues the section already in force, so it gets a NewPage in place of the paper and
  // copies that page 1 sends.
  EXPECT_EQ(PrinterSheets(), (std::vector<std::string>{"NewPage", "L2", "EndDoc"}));
  EXPECT_TRUE(log.starting("Printer.PaperSize").empty());
  EXPECT_TRUE(log.starting("Printer.Copies").empty());
  EXPECT_EQ(state().Output, 1);
}

TEST_F(PrintButtons, PrintDocumentPrintsEverySectionAndComesBackToThePageShown) {
  ShowInPreview(2);
  // Set so that the check after the run can tell whether printing left the preview marked as
  // active.
  state().PreviewActive = true;
  c().session.Command1_Click(0);
  EXPECT_EQ(PrinterSheets(),
            (std::vector<std::string>{"L1", "NewPage", "L2", "EndDoc", "L3", "EndDoc"}));
  EXPECT_EQ(state().Page, 2);
  EXPECT_TRUE(state().PreviewActive);
  EXPECT_EQ(state().Output, 1);
  // The run ends on page 3, so the last text written must be that of the page shown before the
  // click, not 3/ 3.
  EXPECT_EQ(log.starting("Pages.Text").back(), "Pages.Text= 2/ 3");
  EXPECT_GT(log.indexOf("Preview.Line(100, 100, 200, 100, 2, Line)"),
            log.indexOf("Command2.SetFocus"));
}

TEST_F(PrintButtons, AFailingStepIsShownInABoxAndThePageIsShownAgain) {
  ShowInPreview(2);
  printer.fail.failOn("EndDoc", 482, "Printer error");
  c().session.Command1_Click(1);
  // The box names the button's index, then the error's number and text. On this path the failure
  // goes to the user only, and the list of reports stays empty.
  EXPECT_TRUE(log.contains("Host.MsgBox(Printing Error Index = 1 482 Printer error)"));
  EXPECT_TRUE(log.contains("Command2.Enabled=True"));
  EXPECT_GT(log.indexOf("Preview.Line(100, 100, 200, 100, 2, Line)"),
            log.indexOf("Host.MsgBox(Printing Error Index = 1 482 Printer error)"));
  // Output returns to 1 after a failure too; left at 2, the page could not be redrawn on the
  // picture.
  EXPECT_EQ(state().Output, 1);
  EXPECT_TRUE(reports.empty());
}

// Each print button tells its own run's failure: a printer that refused to end the job of an
// earlier "Print Document" is not what a later "Print Page" tells when one of its page's records
// failed on the printer.
TEST_F(PrintButtons, PrintPageTellsItsOwnFailureNotAnEarlierRunsRefusedJob) {
  ShowInPreview(2);
  printer.fail.failOn("EndDoc", 482, "Printer error");
  c().session.Command1_Click(0);
  ASSERT_TRUE(log.contains("Host.MsgBox(Printing Error Index = 0 482 Printer error)"));
  log.clear();
  reports.clear();
  // Without this the second run would be refused at EndDoc as well, and its box could not be told
  // from the first run's.
  printer.fail.clear();
  printer.fail.failOn("Line", 5, "Invalid procedure call or argument", 1);
  c().session.Command1_Click(1);
  ASSERT_EQ(reports.size(), 1u);
  const std::vector<std::string> boxes = log.starting("Host.MsgBox(");
  // The expected text is built from the report of the failed record, so a box still carrying 482
  // from the first run does not match.
  EXPECT_EQ(boxes, std::vector<std::string>{"Host.MsgBox(Printing Error Index = 1 " +
                                            std::to_string(reports[0].number) + " " +
                                            reports[0].description + ")"});
}

}  // namespace
}  // namespace folivex::testing
