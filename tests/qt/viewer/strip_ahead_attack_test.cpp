// The thumbnail strip and the pages drawn ahead where they meet the rest of the window: a menu
// open over it, a window resized, a print run.
#include <QMenu>
#include <QTest>

#include "cups_fixture.h"
#include "folivex/window_events.h"
#include "preview_extras_fixture.h"
#include "qt/viewer/page_prerender.h"
#include "qt/viewer/thumbnail_strip.h"

namespace folivex::qt::testing {
namespace {

class StripAndAhead : public PreviewExtrasTest {};

// A menu opened at once after a flip, before the window got to draw anything ahead or to render
// the thumbnails of the new page: once it is closed, the window goes on with both.
TEST_F(StripAndAhead, GoOnOnceAMenuOpenedRightAfterAFlipIsClosed) {
  constexpr int kPages = 500;
  RecordPages(kPages);
  auto* prerender = widget_->findChild<PagePrerender*>();
  ThumbnailStrip* strip = nullptr;
  QMenu menu;
  menu.addAction("An entry");
  int ticks = 0;
  RunPreview({
      [&] {
        if (!showing(1)) return false;
        widget_->setThumbnailsVisible(true);
        strip = widget_->findChild<ThumbnailStrip*>();
        return true;
      },
      [&] { return strip->hasThumbnail(1) && prerender->holds(2); },
      [&] {
        // The last page, and a menu at once: the page is played under the open menu.
        click("Last");
        menu.popup(picture().mapToGlobal(QPoint(20, 20)));
        return true;
      },
      [&] {
        if (!showing(kPages)) return false;
        // Under the menu nothing is drawn ahead and no thumbnail rendered.
        if (++ticks < 5) return false;
        EXPECT_EQ(QApplication::activePopupWidget(), &menu);
        EXPECT_FALSE(strip->hasThumbnail(kPages));
        EXPECT_FALSE(prerender->holds(kPages - 1));
        menu.close();
        ticks = 0;
        return true;
      },
      [&] {
        // Waits for the work of the new page (the script ends stuck if it never comes).
        return strip->hasThumbnail(kPages) && prerender->holds(kPages - 1);
      },
      [&] {
        click("Command2");
        return true;
      },
  });
}

// The page shown stays in view when the window is made lower.
TEST_F(StripAndAhead, TheCurrentThumbnailStaysInViewWhenTheWindowIsMadeLower) {
  RecordPages(40);
  ThumbnailStrip* strip = nullptr;
  RunPreview({
      [&] {
        if (!showing(1)) return false;
        widget_->setThumbnailsVisible(true);
        strip = widget_->findChild<ThumbnailStrip*>();
        click("Last");
        return true;
      },
      [&] {
        if (!showing(40) || strip->currentPage() != 40) return false;
        EXPECT_TRUE(strip->viewport()->rect().contains(strip->cellRect(40)));
        window_->resize(900, 420);
        return true;
      },
      [&] {
        if (strip->height() != widget_->height()) return false;
        EXPECT_TRUE(strip->viewport()->rect().contains(strip->cellRect(40)));
        click("Command2");
        return true;
      },
  });
}

// "Print Page" on a printing system's queue: the window paints and its timers run while the job
// is handed on, but nothing is drawn ahead and no thumbnail rendered until the print run is over;
// then both go on.
class StripAndAheadOnQueue : public CupsTest {};

TEST_F(StripAndAheadOnQueue, WaitWhilePrintPageHandsItsJobOnAndGoOnAfterwards) {
  struct DuringPrintRuns : PreviewListener {
    std::function<int()> work;
    int atStart = 0;
    int during = 0;
    int runs = 0;
    void printingStarted(std::int32_t) override { atStart = work(); }
    void printingFinished(bool) override {
      during += work() - atStart;
      ++runs;
    }
  } watch;  // outlives the window
  PreviewHarness window;
  PreviewPrintWidget& w = *window.widget_;
  w.printer().setDestination(PrinterDestination::systemPrinter(kQueue, cups.server()));
  ASSERT_TRUE(w.printer().available()) << w.printer().unavailableReason();
  window.RecordPages(30);
  auto* prerender = w.findChild<PagePrerender*>();
  ThumbnailStrip* strip = nullptr;
  watch.work = [&] { return prerender->rendered() + (strip ? strip->rendered() : 0); };
  w.control().windowEvents().addListener(&watch);
  window.RunPreview({
      [&] {
        if (!window.showing(1)) return false;
        // Drawing ahead and the thumbnails begin, and "Print Page" is pressed before the window
        // got to any of it.
        w.setPrerenderBudget(0);
        w.setPrerenderBudget(PagePrerender::kDefaultBudget);
        w.setThumbnailsVisible(true);
        strip = w.findChild<ThumbnailStrip*>();
        window.click("Command1(1)");
        return true;
      },
      [&] {
        if (watch.runs != 1 || !window.showing(1)) return false;
        EXPECT_EQ(watch.during, 0);
        EXPECT_EQ(cups.jobsOf(kQueue).size(), 1u);
        return true;
      },
      [&] { return prerender->holds(2) && strip->hasThumbnail(2); },
      [&] {
        window.click("Command2");
        return true;
      },
  });
  EXPECT_TRUE(window.boxes_.empty());
  w.control().windowEvents().removeListener(&watch);
}

}  // namespace
}  // namespace folivex::qt::testing
