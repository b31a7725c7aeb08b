// A page file replaced while the preview is open (by another program, or a cleaner of temporary
// files) with something that is no regular file. The window draws the next pages ahead while the
// user reads the first: on a FIFO it waited for a writer for good and the window froze.
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>

#include "control/control.h"
#include "preview_extras_fixture.h"
#include "qt/viewer/page_prerender.h"
#include "support/fifo_watchdog.h"
#include "support/internals.h"

namespace folivex::qt::testing {
namespace {

namespace fs = std::filesystem;

class HostilePageStore : public ::testing::Test {};

TEST_F(HostilePageStore, APageReplacedByAFifoADirectoryOrALinkIsReportedWhenTurnedTo) {
  for (const std::string kind : {"FIFO", "directory", "link"}) {
    SCOPED_TRACE(kind);
    PreviewHarness window;
    window.RecordPages(4);
    // Page 2 is put aside and something else takes its place.
    const fs::path page2 =
        fs::path(folivex::testing::Internals(window.control()).s.TempDirectory) / "Page2";
    const fs::path aside = fs::path(window.dir_.filePath("aside").toStdString());
    fs::rename(page2, aside);
    std::unique_ptr<folivex::testing::FifoWatchdog> fifo;
    if (kind == "FIFO") {
      fifo = std::make_unique<folivex::testing::FifoWatchdog>(page2);
      ASSERT_TRUE(fifo->made());
    } else if (kind == "directory") {
      fs::create_directory(page2);
    } else {
      fs::create_symlink(aside, page2);
    }

    auto* prerender = window.widget_->findChild<PagePrerender*>();
    ASSERT_NE(prerender, nullptr);
    QSignalSpy reports(window.widget_, &PreviewPrintWidget::previewError);
    std::vector<std::string> sources;
    QObject::connect(window.widget_, &PreviewPrintWidget::previewError,
                     [&] { sources.push_back(window.control().ErrorSource()); });
    bool waited = false;
    window.RunPreview({
        // Page 1 is shown, and the pages after it are drawn ahead, past page 2.
        [&] { return window.showing(1) && prerender->holds(3); },
        [&] {
          if (fifo) waited = fifo->fired();
          EXPECT_EQ(reports.count(), 0) << "drawing ahead tells nobody";
          QTest::mouseClick(window.child<QAbstractButton>("Next1"), Qt::LeftButton);
          return true;
        },
        [&] {
          if (reports.count() == 0) return false;
          fs::remove(page2);
          window.click("Command2");
          return true;
        },
    });
    if (fifo) fifo->stop();
    EXPECT_FALSE(waited) << "the window waited on the FIFO";
    EXPECT_EQ(sources, std::vector<std::string>{"ShowPage - Page 2"});
    EXPECT_EQ(window.control().ErrorDescription(), "Cannot open temporary data storage");
    EXPECT_TRUE(window.boxes_.empty());
  }
}

}  // namespace
}  // namespace folivex::qt::testing
