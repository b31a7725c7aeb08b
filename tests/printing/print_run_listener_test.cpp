// What a print run tells its listeners, a run cancelled at a page boundary, and a run of a page
// range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "folivex/window_events.h"
#include "support/document_fixture.h"

namespace folivex::testing {
namespace {

// Logs what it is told as text lines ("start 3", "page 1/3", "printed 1/3", "finish ok") and
// cancels the run before the page-th page when told to.
class RunLog : public PreviewListener {
 public:
  std::vector<std::string> lines;
  std::int32_t cancelBefore = 0;

  void printingStarted(std::int32_t pages) override {
    lines.push_back("start " + std::to_string(pages));
  }
  bool printingPage(std::int32_t page, std::int32_t pages) override {
    lines.push_back("page " + std::to_string(page) + "/" + std::to_string(pages));
    return page != cancelBefore;
  }
  void pagePrinted(std::int32_t page, std::int32_t pages) override {
    lines.push_back("printed " + std::to_string(page) + "/" + std::to_string(pages));
  }
  void printingFinished(bool ok) override { lines.push_back(ok ? "finish ok" : "finish failed"); }
  void pageShown(std::int32_t page, std::int32_t lastPage) override {
    lines.push_back("shown " + std::to_string(page) + "/" + std::to_string(lastPage));
  }
};

class PrintRun : public DocumentTest {
 protected:
  PrintRun() { c().listeners.push_back(&run); }
  // Four pages in two sections (pages 3 and 4 in A4 landscape, two copies), printed.
  void FourPages() {
    state().SectionSetup = {Letter(1), A4Landscape(2)};
    WriteDocument({0, 0, 1, 1});
    state().LastPage = 4;
    state().Output = 2;
    log.clear();
  }
  RunLog run;
};

TEST_F(PrintRun, ListenersHearEveryPageOfTheRunAndItsEnd) {
  FourPages();
  PrintDocument();
  EXPECT_EQ(run.lines, (std::vector<std::string>{"start 4", "page 1/4", "printed 1/4", "page 2/4",
                                                 "printed 2/4", "page 3/4", "printed 3/4",
                                                 "page 4/4", "printed 4/4", "finish ok"}));
  EXPECT_EQ(PrinterSheets(), (std::vector<std::string>{"L1", "NewPage", "L2", "EndDoc", "L3",
                                                       "NewPage", "L4", "EndDoc"}));
}

TEST_F(PrintRun, AFailureReportedDuringTheRunFinishesItNotOk) {
  FourPages();
  printer.fail.failOn("EndDoc", 482, "Printer error");
  PrintDocument();
  EXPECT_EQ(run.lines.back(), "finish failed");
  EXPECT_FALSE(reports.empty());
}

// Cancelled before a page: the pages before it are printed, the job they belong to is
// abandoned (no EndDoc for it), nothing is reported, and the window's controls are usable.
TEST_F(PrintRun, ACancelledRunStopsAtThePageBoundaryAndAbandonsTheJobBeingDrawn) {
  struct Case {
    std::int32_t cancelBefore;
    std::vector<std::string> sheets;
  };
  for (const Case& k :
       {Case{2, {"L1", "KillDoc"}}, Case{4, {"L1", "NewPage", "L2", "EndDoc", "L3", "KillDoc"}},
        Case{1, {"KillDoc"}}}) {
    SCOPED_TRACE(k.cancelBefore);
    FourPages();
    run.lines.clear();
    run.cancelBefore = k.cancelBefore;
    PrintDocument();
    std::vector<std::string> sheets;
    for (const auto& l : PrinterSheets()) sheets.push_back(l);
    if (log.count("Printer.KillDoc") == 1) sheets.push_back("KillDoc");
    EXPECT_EQ(sheets, k.sheets);
    EXPECT_EQ(run.lines.back(), "finish failed");
    EXPECT_EQ(run.lines[run.lines.size() - 2], "page " + std::to_string(k.cancelBefore) + "/4");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(log.count("First.Enabled=True"), 1u) << log.text();
  }
}

TEST_F(PrintRun, APrinterThatCannotAbandonAJobEndsItInstead) {
  FourPages();
  printer.canKillDoc = false;
  run.cancelBefore = 2;
  PrintDocument();
  EXPECT_EQ(PrinterSheets(), (std::vector<std::string>{"L1", "EndDoc"}));
  EXPECT_TRUE(reports.empty());
}

// A range that begins inside a section begins with that section's page setup, and ends its
// last job at its last page.
TEST_F(PrintRun, APageRangeBeginsWithItsSectionsSetupAndPrintsOnlyItsPages) {
  FourPages();
  state().Output = 1;
  state().Page = 4;
  state().PageFileNumber = 0;
  ShowPage(4);
  run.lines.clear();
  log.clear();
  control->windowEvents().printPagesClicked(2, 3);
  EXPECT_EQ(PrinterSheets(), (std::vector<std::string>{"EndDoc", "L2", "EndDoc", "L3", "EndDoc"}));
  // Page 2 is drawn on the first section's paper.
  EXPECT_LT(log.indexOf("Printer.PaperSize=1"),
            log.indexOf("Printer.Line(100, 100, 200, 100, 2, Line)"));
  EXPECT_EQ(std::vector<std::string>(run.lines.begin(), run.lines.begin() + 6),
            (std::vector<std::string>{"start 2", "page 1/2", "printed 1/2", "page 2/2",
                                      "printed 2/2", "finish ok"}));
  // The preview shows the page it showed before, and the next run prints the whole document.
  EXPECT_EQ(run.lines.back(), "shown 4/4");
  EXPECT_EQ(state().Page, 4);
  EXPECT_EQ(state().Output, 1);
  run.lines.clear();
  c().session.Command1_Click(0);
  EXPECT_EQ(run.lines.front(), "start 4");
}

TEST_F(PrintRun, PrintPageIsARunOfOnePage) {
  FourPages();
  state().Output = 1;
  state().Page = 1;
  state().PageFileNumber = 0;
  ShowPage(1);
  run.lines.clear();
  c().session.Command1_Click(1);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"start 1", "page 1/1", "printed 1/1", "finish ok",
                                                 "shown 1/4"}));
}

}  // namespace
}  // namespace folivex::testing
