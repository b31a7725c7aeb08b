#include <gtest/gtest.h>

#include "support/document_fixture.h"

namespace folivex::testing {
namespace {

class DocumentEnd : public DocumentTest {
 protected:
  // A three-page document ended with the preview.
  DocumentEnd() {
    state().SectionSetup = {Letter()};
    WriteDocument({0, 0, 0});
  }

  // What "Close" does to the members the loop watches.
  void Close() {
    state().PreviewActive = false;
    state().Page = 0;
  }

  std::size_t TimesShown(std::int32_t page) const {
    return log.count("Pages.Text= " + std::to_string(page) + "/ 3");
  }
};

TEST_F(DocumentEnd, InDesignModeNothingHappens) {
  host.userMode = false;
  log.clear();
  c().EndDocument();
  EXPECT_TRUE(log.lines().empty()) << log.text();
  EXPECT_EQ(state().LastPage, 3);  // as the fixture left it
  EXPECT_EQ(state().Page, 3);
}

TEST_F(DocumentEnd, ThePreviewShowsAPageOnlyWhenThePageChanges) {
  state().SectionIndex = 2;  // playback starts in the first section whatever recording left
  host.events = {
      [this] { state().Page = 1; },  // a navigation that ends on the page shown
      [this] {
        EXPECT_EQ(TimesShown(1), 1u);
        state().Page = 3;
      },
      [] {},
      [this] { Close(); },
  };
  log.clear();
  c().EndDocument();
  EXPECT_EQ(state().LastPage, 3);
  EXPECT_EQ(TimesShown(1), 1u);
  EXPECT_EQ(TimesShown(3), 1u);
  EXPECT_EQ(TimesShown(0), 0u);
  EXPECT_EQ(state().SectionIndex, 0);
  // After "Close": the pending events are processed once more, without waiting for another
  // one, then the window is unloaded.
  const std::vector<std::string> tail(log.lines().end() - 3, log.lines().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Host.DoEvents", "Host.DoPendingEvents",
                                            "Host.UnloadParent"}));
  EXPECT_EQ(host.doEventsCalls, 4);
  EXPECT_EQ(host.doPendingEventsCalls, 1);
  EXPECT_FALSE(state().PreviewActive);
}

TEST_F(DocumentEnd, APrintButtonInThePreviewPrintsWithoutTheLoopShowingThePageAgain) {
  state().Output = 1;
  host.events = {[this] { c().session.Command1_Click(0); }, [this] { Close(); }};
  log.clear();
  c().EndDocument();
  // Shown by the loop and again by the button; the print run writes the page boxes for its last
  // page only.
  EXPECT_EQ(TimesShown(1), 2u);
  EXPECT_EQ(TimesShown(3), 1u);
  EXPECT_EQ(PrinterSheets(),
            (std::vector<std::string>{"L1", "NewPage", "L2", "NewPage", "L3", "EndDoc"}));
}

TEST_F(DocumentEnd, EventProcessingThatKeepsFailingClosesThePreviewInsteadOfSpinning) {
  host.fail.failOn("DoEvents");
  log.clear();
  c().EndDocument();
  EXPECT_FALSE(state().PreviewActive);
  EXPECT_EQ(state().Page, 0);
  EXPECT_TRUE(state().ClosedInRunMode);
  EXPECT_EQ(host.doEventsCalls, 3);         // three failed passes
  EXPECT_EQ(host.doPendingEventsCalls, 1);  // then the last round of events
  EXPECT_EQ(log.lines().back(), "Host.UnloadParent");
}

TEST_F(DocumentEnd, AFailingLastRoundOfEventsStillUnloadsTheWindow) {
  host.events = {[this] { Close(); }};
  host.fail.failOn("DoPendingEvents");
  log.clear();
  c().EndDocument();
  EXPECT_EQ(host.doPendingEventsCalls, 1);
  EXPECT_EQ(log.lines().back(), "Host.UnloadParent");
  EXPECT_EQ(state().ErrorNumber, 0);
}

TEST_F(DocumentEnd, ThePrinterOutputPrintsEveryPageWithoutAPreview) {
  state().Output = 2;
  log.clear();
  c().EndDocument();
  EXPECT_EQ(PrinterSheets(),
            (std::vector<std::string>{"L1", "NewPage", "L2", "NewPage", "L3", "EndDoc"}));
  EXPECT_EQ(host.doEventsCalls, 0);
  EXPECT_FALSE(log.contains("Host.UnloadParent"));
  // The store is closed right after printing.
  EXPECT_EQ(state().Page, 0);
  EXPECT_TRUE(state().ClosedInRunMode);
}

}  // namespace
}  // namespace folivex::testing
