// The printing system lost in the middle of a print run: each job (section) that fails is
// reported once, in the printing system's words, and the rest of its pages are skipped quietly.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cups_fixture.h"
#include "folivex/preview_print.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_printer.h"
#include "pagefiles/store_handles.h"

namespace folivex::qt {
namespace {

using testing::CupsTest;
using testing::PrivateCupsServer;

struct Report {
  std::int32_t number;
  std::string source;
  std::string description;
};

// Ways of losing the printing system once the run is under way.
struct Loss {
  const char* what;
  std::function<void(PrivateCupsServer&)> lose;
  const char* words;  // what the printing system says
};

class PrintingSystemLost : public CupsTest, public ::testing::WithParamInterface<Loss> {
 protected:
  void SetUp() override {
    CupsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    tmp_ = std::make_unique<testing::TemporaryFolder>(dir_.path());
  }
  void TearDown() override {
    if (tmp_) {
      pagefiles::WaitForStoreDeletions();
      tmp_.reset();
    }
    CupsTest::TearDown();
  }

  QTemporaryDir dir_;
  std::unique_ptr<testing::TemporaryFolder> tmp_;
};

TEST_P(PrintingSystemLost, EachFailedJobIsReportedOnceInItsWords) {
  constexpr int kSections = 3;
  constexpr int kPagesPerSection = 4;
  // Declared before the widget: its printer may tell them while it goes.
  std::vector<Report> reports;
  std::vector<std::string> jobFailures;
  PreviewPrintWidget widget(nullptr, PrinterDestination::systemPrinter(kQueue, cups.server()));
  PreviewPrint& control = widget.control();
  QObject::connect(&widget, &PreviewPrintWidget::previewError, [&] {
    reports.push_back({control.ErrorNumber(), control.ErrorSource(), control.ErrorDescription()});
  });
  widget.printer().setJobFailedHandler(
      [&](const std::string& message) { jobFailures.push_back(message); });
  for (int section = 0; section < kSections; ++section) {
    if (section > 0) control.NewSection();
    control.setPaperSize(section % 2 == 0 ? 1 : 9);
    for (int page = 0; page < kPagesPerSection; ++page) {
      if (page > 0) control.NewPage();
      for (int line = 0; line < 3; ++line) {
        control.setCurrentX(1440);
        control.setCurrentY(1440 + 400 * line);
        control.PreviewText("Section " + std::to_string(section) + " line " + std::to_string(line),
                            false);
        control.PreviewLine(1440, 1440, 5000, 5000);
      }
    }
  }
  // The printing system goes away while the first job is drawn.
  QObject::connect(&widget, &PreviewPrintWidget::printProgress, [&](int page, int) {
    if (page == 2) GetParam().lose(cups);
  });
  control.setOutput(2);
  control.EndDocument();

  EXPECT_TRUE(widget.printer().sentJobs().empty());
  ASSERT_FALSE(reports.empty());
  // At most one report per job, and the run's own report at its end.
  EXPECT_LE(reports.size(), static_cast<std::size_t>(kSections) + 1);
  EXPECT_LE(jobFailures.size(), static_cast<std::size_t>(kSections));
  bool toldTheWords = false;
  for (const Report& r : reports) {
    if (r.description.find(GetParam().words) != std::string::npos) toldTheWords = true;
  }
  for (const std::string& f : jobFailures) {
    if (f.find(GetParam().words) != std::string::npos) toldTheWords = true;
  }
  EXPECT_TRUE(toldTheWords) << "the printing system's words: " << GetParam().words;
}

INSTANTIATE_TEST_SUITE_P(
    Losses, PrintingSystemLost,
    ::testing::Values(
        Loss{"TheServerStops", [](PrivateCupsServer& s) { s.stop(); }, "scheduler is not running"},
        Loss{"TheQueueIsDeleted", [](PrivateCupsServer& s) { s.removeQueue(CupsTest::kQueue); },
             CupsTest::kQueue}),
    [](const ::testing::TestParamInfo<Loss>& info) { return info.param.what; });

}  // namespace
}  // namespace folivex::qt
