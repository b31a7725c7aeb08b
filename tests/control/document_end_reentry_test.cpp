// EndDocument called again while its preview or print run goes on, EndDocument while the host
// holds its user's input back, and the control destroyed by what its preview or run calls out to.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "folivex/errors.h"
#include "pagefiles/store_handles.h"
#include "support/document_fixture.h"

namespace folivex::testing {
namespace {

constexpr std::int32_t kRefused = errors::kShowOrPrintFailed;

// Runs an action once, when the preview or a print run tells of the moment it waits for.
class Trigger : public PreviewListener {
 public:
  enum class At { PreviewStarted, PageShown, PrintingPage };
  Trigger(At at, std::int32_t page, std::function<void()> action)
      : at_(at), page_(page), action_(std::move(action)) {}

  void previewStarted() override {
    if (at_ == At::PreviewStarted) fire();
  }
  void pageShown(std::int32_t page, std::int32_t) override {
    if (at_ == At::PageShown && page == page_) fire();
  }
  bool printingPage(std::int32_t page, std::int32_t) override {
    if (at_ == At::PrintingPage && page == page_) fire();
    return true;
  }

 private:
  void fire() {
    if (!action_) return;
    auto action = std::move(action_);
    action_ = nullptr;
    action();
  }
  At at_;
  std::int32_t page_;
  std::function<void()> action_;
};

class DocumentEndReentry : public DocumentTest {
 protected:
  DocumentEndReentry() {
    state().SectionStartPending = true;
    Record();
  }

  // A three-page document recorded by the host: page n draws a line of colour n.
  void Record() {
    for (std::int32_t page = 1; page <= 3; ++page) {
      if (page > 1) control->NewPage();
      control->PreviewLine(100, 100, 200, 100, page);
    }
    store_ = state().TempDirectory;
  }

  // EndDocument called by the host; the error it raised, if any.
  std::optional<ControlError> EndDocumentRaised() {
    try {
      control->EndDocument();
    } catch (const ControlError& e) {
      return e;
    }
    return std::nullopt;
  }

  void Close() {
    state().PreviewActive = false;
    state().Page = 0;
  }

  bool StoreExists() const {
    pagefiles::WaitForStoreDeletions();
    return !store_.empty() && std::filesystem::exists(store_);
  }
  std::string store_;
  const std::vector<std::string> kAllSheets = {"L1", "NewPage", "L2", "NewPage", "L3", "EndDoc"};
};

TEST_F(DocumentEndReentry, CalledFromItsPrintRunItIsRefusedAndEveryPageIsPrintedOnce) {
  state().Output = 2;
  std::optional<ControlError> refused;
  bool boldTaken = false;
  Trigger again(Trigger::At::PrintingPage, 2, [&] {
    refused = EndDocumentRaised();
    // A property write meanwhile works as during any preview: the value is taken, and its
    // record, written to a page that is being read, is reported as a failed write.
    control->setFontBold(true);
    boldTaken = control->FontBold();
  });
  control->windowEvents().addListener(&again);
  log.clear();
  control->EndDocument();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->number(), kRefused);
  EXPECT_EQ(refused->source(), "Folivex - EndDocument");
  EXPECT_EQ(refused->description(),
            "EndDocument - Refused: the preview or a print run of this control is still in "
            "progress.");
  EXPECT_EQ(PrinterSheets(), kAllSheets);
  EXPECT_EQ(state().LastPage, 3);
  EXPECT_TRUE(boldTaken);
  // The refusal is raised, not reported: what is reported is the property's record alone.
  ASSERT_FALSE(reports.empty());
  for (const Reported& r : reports) {
    EXPECT_EQ(r.number, errors::kPageFileWriteFailed);
    EXPECT_NE(r.description.find(" S1 FontBold "), std::string::npos) << r.description;
  }
  EXPECT_FALSE(StoreExists());
  control->windowEvents().removeListener(&again);
}

TEST_F(DocumentEndReentry, CalledWhileItsPreviewWaitsItIsRefusedAndThePreviewGoesOn) {
  std::optional<ControlError> fromEvents, fromPage;
  Trigger again(Trigger::At::PageShown, 2, [&] { fromPage = EndDocumentRaised(); });
  control->windowEvents().addListener(&again);
  host.events = {[&] { fromEvents = EndDocumentRaised(); }, [this] { state().Page = 2; },
                 [this] {
                   // "Print Page": a print run from the preview.
                   std::optional<ControlError> duringPrintPage;
                   Trigger inRun(Trigger::At::PrintingPage, 1,
                                 [&] { duringPrintPage = EndDocumentRaised(); });
                   control->windowEvents().addListener(&inRun);
                   control->windowEvents().printPageClicked();
                   control->windowEvents().removeListener(&inRun);
                   ASSERT_TRUE(duringPrintPage.has_value());
                   EXPECT_EQ(duringPrintPage->number(), kRefused);
                 },
                 [this] { Close(); }};
  log.clear();
  control->EndDocument();
  for (const auto* e : {&fromEvents, &fromPage}) {
    ASSERT_TRUE(e->has_value());
    EXPECT_EQ((*e)->number(), kRefused);
  }
  // "Print Page" on a later page of its section: the page begins with a new sheet.
  EXPECT_EQ(PrinterSheets(), (std::vector<std::string>{"NewPage", "L2", "EndDoc"}));
  EXPECT_EQ(log.count("Host.UnloadParent"), 1u);
  EXPECT_EQ(state().LastPage, 3);
  EXPECT_TRUE(reports.empty());
  control->windowEvents().removeListener(&again);
}

TEST_F(DocumentEndReentry, NoPreviewStartsWhileTheHostHoldsItsUsersInputButPrintingDoes) {
  host.inputHeld = true;
  // A preview that started could not be answered: it is closed, and the test fails.
  host.whenIdle = [this] {
    ADD_FAILURE() << "a preview started";
    Close();
  };
  log.clear();
  std::optional<ControlError> refused = EndDocumentRaised();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->number(), kRefused);
  EXPECT_EQ(refused->source(), "Folivex - EndDocument");
  EXPECT_NE(refused->description().find("holds back the user's input"), std::string::npos);
  // Nothing was done: the document waits as recorded.
  EXPECT_EQ(host.doEventsCalls, 0);
  EXPECT_EQ(state().Page, 3);
  EXPECT_TRUE(StoreExists());
  EXPECT_TRUE(log.lines().empty()) << log.text();
  // Printing needs no answer from the user.
  state().Output = 2;
  EXPECT_FALSE(EndDocumentRaised().has_value());
  EXPECT_EQ(PrinterSheets(), kAllSheets);
  EXPECT_FALSE(StoreExists());
}

TEST_F(DocumentEndReentry, TheControlDestroyedUnderItsPreviewOrRunAbandonsTheJobAndTheStore) {
  struct Case {
    const char* how;
    Trigger::At at;
    std::int32_t page;
    std::int32_t output;
  };
  for (const Case& k : {Case{"at the preview's start", Trigger::At::PreviewStarted, 0, 1},
                        Case{"when page 1 is shown", Trigger::At::PageShown, 1, 1},
                        Case{"at page 2 of the print run", Trigger::At::PrintingPage, 2, 2}}) {
    SCOPED_TRACE(k.how);
    if (!control) {
      control = MakeControl();
      Record();
    }
    ASSERT_TRUE(StoreExists());
    state().Output = k.output;
    host.whenIdle = [] { ADD_FAILURE() << "the preview waited for the user"; };
    Trigger destroy(k.at, k.page, [this] { control.reset(); });
    control->windowEvents().addListener(&destroy);
    log.clear();
    PreviewPrint* raw = control.get();
    raw->EndDocument();  // returns
    EXPECT_EQ(control, nullptr);
    EXPECT_FALSE(StoreExists());
    EXPECT_FALSE(log.contains("Host.UnloadParent"));
    EXPECT_FALSE(log.contains("Printer.EndDoc")) << log.text();
    if (k.output == 2) {
      EXPECT_TRUE(log.contains("Printer.KillDoc")) << log.text();
    }
    host.whenIdle = nullptr;
  }
}

}  // namespace
}  // namespace folivex::testing
