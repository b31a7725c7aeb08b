// Pages drawn ahead of a flip: what a flip puts on the picture is pixel for pixel what the page
// play draws without them, and the play's effects on the window are the same.
#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <map>
#include <set>

#include "folivex/window_events.h"
#include "preview_extras_fixture.h"
#include "qt/viewer/page_prerender.h"
#include "qt/viewer/preview_extras.h"

namespace folivex::qt::testing {
namespace {

// Three sections: Letter portrait, A4 landscape on a grey page, a small page of its own size
// on white again; boxes, hatches, a raster mode, circles, points and text.
void RecordThreeSections(PreviewPrint& c) {
  c.setDrawMode(13);
  c.setFontName("Arial");
  for (int p = 1; p <= 7; ++p) {
    if (p == 3) {
      c.NewSection();
      c.setPaperSize(9);
      c.setOrientation(2);
      c.setBackColor(0xC0C0C0);
    } else if (p == 6) {
      c.NewSection();
      c.setOrientation(1);
      c.setPageWidth(7200);
      c.setPageHeight(10080);
      c.setBackColor(0xFFFFFF);
    } else if (p > 1) {
      c.NewPage();
    }
    c.setFontSize(10 + p);
    c.setFontBold(p % 2 == 0);
    c.setCurrentX(720);
    c.setCurrentY(720);
    c.PreviewText("Page " + std::to_string(p) + " of the report", true);
    c.setFillStyle(p % 8);
    c.setFillColor(0x00A0FF);
    c.PreviewLine(720, 1500, 4000 + p * 100, 3000, 0x800000, "B");
    c.setDrawMode(p == 4 ? 7 : 13);  // exclusive-or on one page
    c.PreviewLine(1000, 2000, 5000, 2600, 0x00FF00, "BF");
    c.setDrawMode(13);
    c.setDrawStyle(p % 5);
    c.PreviewLine(720, 3500, 6000, 3500 + p * 50);
    c.setDrawStyle(0);
    c.PreviewCircle(3000, 5000, 800, 0x0000FF);
    c.PreviewPSet(5000, 5000, 4, 0);
    c.PreviewText("Total " + std::to_string(p * 1234), false);
  }
}

struct Shot {
  std::string step;
  QImage image;
  QString pages;
  QString pageBox;
  QString zoomText;
  bool nextEnabled;
  bool previousEnabled;
};

// Plays the document through a fixed round of flips and a zoom change; with a budget, each
// flip to a neighbouring page waits until that page has been drawn ahead.
struct Round {
  std::vector<Shot> shots;
  int substituted = 0;
  int redrawn = 0;
  int waitedFor = 0;
  int withinSection = 0;
};

Round PlayRound(qsizetype budget, bool withPrinter) {
  PreviewHarness window(withPrinter);  // a window of its own for each round
  PreviewPrintWidget& w = *window.widget_;
  w.setPrerenderBudget(budget);
  RecordThreeSections(w.control());
  auto* prerender = w.findChild<PagePrerender*>();
  EXPECT_NE(prerender, nullptr);
  Round round;
  struct Move {
    const char* button;  // a page button, or "zoom" for 150%
    int page;            // the page it shows
    bool withinSection;  // a flip to a neighbour in the same section
  };
  const Move moves[] = {{"Next1", 2, true},     {"Next1", 3, false},   {"Next1", 4, true},
                        {"zoom", 4, false},     {"Next1", 5, true},    {"Next1", 6, false},
                        {"Previous", 5, false}, {"First", 1, false},   {"Next1", 2, true},
                        {"Last", 7, false},     {"Previous", 6, true}, {"Previous", 5, false}};
  std::size_t at = 0;
  bool moved = false;
  auto shoot = [&](const std::string& step) {
    round.shots.push_back(Shot{step, w.picture().image().copy(), window.pages(),
                               window.child<QLineEdit>("NextPage")->text(), window.zoomText(),
                               window.child<QAbstractButton>("Next1")->isEnabled(),
                               window.child<QAbstractButton>("Previous")->isEnabled()});
  };
  window.RunPreview({
      [&] {
        if (!window.showing(1)) return false;
        shoot("page 1");
        return true;
      },
      [&] {
        if (at == std::size(moves)) return true;
        const Move& m = moves[at];
        if (!moved) {
          const bool neighbour =
              std::string(m.button) == "Next1" || std::string(m.button) == "Previous";
          // A neighbour is flipped to once it has been drawn ahead.
          if (budget > 0 && neighbour) {
            if (!prerender->holds(m.page)) return false;
            ++round.waitedFor;
            if (m.withinSection) ++round.withinSection;
          }
          if (std::string(m.button) == "zoom") {
            auto* list = window.child<QComboBox>("ZoomList");
            list->setCurrentIndex(5);
            emit list->activated(5);
          } else {
            window.click(m.button);
          }
          moved = true;
          return false;
        }
        const bool zoomed = std::string(m.button) != "zoom" || window.zoom() == 1.5f;
        if (!window.showing(m.page) || !zoomed) return false;
        shoot(std::string(m.button) + " to page " + std::to_string(m.page));
        ++at;
        moved = false;
        return false;
      },
      [&] {
        window.click("Command2");
        return true;
      },
  });
  round.substituted = w.picture().substitutedPlays();
  round.redrawn = w.picture().redrawnPlays();
  return round;
}

class PagesDrawnAheadWith : public ::testing::TestWithParam<bool> {};

TEST_P(PagesDrawnAheadWith, AFlipShowsPixelForPixelWhatThePagePlayDraws) {
  const bool withPrinter = GetParam();
  const Round ahead = PlayRound(PagePrerender::kDefaultBudget, withPrinter);
  const Round plain = PlayRound(0, withPrinter);
  ASSERT_EQ(ahead.shots.size(), plain.shots.size());
  ASSERT_EQ(ahead.shots.size(), 13u);
  for (std::size_t i = 0; i < ahead.shots.size(); ++i) {
    const Shot& a = ahead.shots[i];
    const Shot& b = plain.shots[i];
    SCOPED_TRACE(a.step);
    EXPECT_EQ(a.image.size(), b.image.size());
    EXPECT_TRUE(a.image == b.image) << "the pictures differ";
    EXPECT_EQ(a.pages, b.pages);
    EXPECT_EQ(a.pageBox, b.pageBox);
    EXPECT_EQ(a.zoomText, b.zoomText);
    EXPECT_EQ(a.nextEnabled, b.nextEnabled);
    EXPECT_EQ(a.previousEnabled, b.previousEnabled);
  }
  EXPECT_EQ(ahead.waitedFor, 9);
  EXPECT_EQ(plain.substituted, 0);
  EXPECT_EQ(plain.redrawn, 0);
  if (withPrinter) {
    // The printer's margins, drawn on the preview, differ from one paper to the next and a
    // render keeps the margins in force: a flip into another section draws its page itself.
    EXPECT_EQ(ahead.withinSection, 5);
    EXPECT_EQ(ahead.substituted, ahead.withinSection);
    EXPECT_GT(ahead.redrawn, 0);
  } else {
    // Without a printer there are no margins: every flip to a page drawn ahead takes it (First
    // and Last too, when their page happens to be among them).
    EXPECT_GE(ahead.substituted, ahead.waitedFor);
    EXPECT_EQ(ahead.redrawn, 0);
  }
  // The sections' pages really differ: Letter, A4 landscape, a page of its own.
  EXPECT_NE(ahead.shots[0].image.size(), ahead.shots[2].image.size());
  EXPECT_NE(ahead.shots[2].image.size(), ahead.shots[6].image.size());
}

INSTANTIATE_TEST_SUITE_P(Printers, PagesDrawnAheadWith, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "PdfPrinter" : "NoPrinter"; });

TEST(PagesDrawnAhead, AreDrawnWithinTheBudgetAndDroppedWhenTheZoomChanges) {
  PreviewHarness window;
  PreviewPrintWidget& w = *window.widget_;
  window.RecordPages(30);
  auto* prerender = w.findChild<PagePrerender*>();
  qsizetype onePage = 0;  // a Letter page at 100% on this screen
  window.RunPreview({
      [&] {
        if (!window.showing(1)) return false;
        onePage = w.picture().image().sizeInBytes();
        w.setPrerenderBudget(3 * onePage);
        return true;
      },
      [&] { return prerender->holds(2); },
      [&] {
        window.click("Next1");
        return true;
      },
      [&] {
        // On page 2: the next and the previous page, then further on, as far as the budget goes.
        if (!window.showing(2) || !prerender->holds(4)) return false;
        EXPECT_TRUE(prerender->holds(3));
        EXPECT_TRUE(prerender->holds(1));
        EXPECT_FALSE(prerender->holds(5));
        EXPECT_LE(prerender->bytesKept(), 3 * onePage);
        auto* list = window.child<QComboBox>("ZoomList");
        list->setCurrentIndex(1);  // 50%
        emit list->activated(1);
        return true;
      },
      [&] {
        if (window.zoom() != 0.5f || !window.picture().isEnabled()) return false;
        // Nothing drawn at 100% is kept; at 50% more pages fit the same budget.
        if (!prerender->holds(6)) return false;
        EXPECT_TRUE(prerender->holds(1));
        EXPECT_LE(prerender->bytesKept(), 3 * onePage);
        w.setPrerenderBudget(0);
        EXPECT_EQ(prerender->bytesKept(), 0);
        EXPECT_FALSE(prerender->holds(3));
        window.click("Command2");
        return true;
      },
  });
}

// What a flip showed, how it got there and what the window told of it.
struct Flip {
  QImage image;         // the picture after the flip
  QImage rendered;      // the page rendered apart, as a play of it draws it
  QString pageBox;      // the page box after the flip
  int substituted = 0;  // plays that took a page drawn ahead
  int told = 0;         // pages the extras told as shown during the flip
};

// Goes to page `from` of a report of `pages` pages with the page box, waits until the page after
// it has been drawn ahead (with a budget) or a while (without), as while the user reads, and
// clicks "Next Page".
Flip FlipAfterIdle(qsizetype budget, int pages, int from) {
  int told = 0;  // outlives the window that tells
  PreviewHarness window;
  PreviewPrintWidget& w = *window.widget_;
  w.setPrerenderBudget(budget);
  window.RecordPages(pages);
  auto* prerender = w.findChild<PagePrerender*>();
  auto* extras = w.findChild<PreviewExtras*>();
  EXPECT_NE(prerender, nullptr);
  EXPECT_NE(extras, nullptr);
  Flip flip;
  QObject::connect(extras, &PreviewExtras::pageShown, [&told](int) { ++told; });
  int idleTicks = 0;
  window.RunPreview({
      [&] {
        if (!window.showing(1)) return false;
        w.setCurrentPage(from);
        return true;
      },
      [&] {
        if (!window.showing(from)) return false;
        return budget > 0 ? prerender->holds(from + 1) : ++idleTicks >= 5;
      },
      [&] {
        told = 0;
        flip.substituted = w.picture().substitutedPlays();
        window.click("Next1");
        return true;
      },
      [&] {
        if (!window.showing(from + 1)) return false;
        flip.substituted = w.picture().substitutedPlays() - flip.substituted;
        flip.told = told;
        flip.image = w.picture().image().copy();
        flip.pageBox = window.child<QLineEdit>("NextPage")->text();
        PicturePreview apart;
        apart.setAttribute(Qt::WA_DontShowOnScreen);
        apart.setDevicePixelRatioOverride(w.picture().devicePixelRatio());
        EXPECT_TRUE(w.control().windowEvents().renderPage(from + 1, apart,
                                                          w.control().windowEvents().zoom()));
        flip.rendered = apart.image().copy();
        window.click("Command2");
        return true;
      },
  });
  return flip;
}

TEST(PagesDrawnAhead, AfterIdleTheFlipToTheLastPageShowsItsPageDrawnAhead) {
  const Flip ahead = FlipAfterIdle(PagePrerender::kDefaultBudget, 12, 11);
  const Flip plain = FlipAfterIdle(0, 12, 11);
  EXPECT_EQ(ahead.substituted, 1);
  EXPECT_EQ(plain.substituted, 0);
  EXPECT_EQ(ahead.pageBox.trimmed(), "12");
  EXPECT_EQ(plain.pageBox.trimmed(), "12");
  // The page drawn ahead is pixel for pixel what the page play draws without it.
  ASSERT_FALSE(ahead.image.isNull());
  EXPECT_TRUE(ahead.image == plain.image) << "the pictures differ";
  EXPECT_TRUE(ahead.image == ahead.rendered) << "the picture is not page 12";
  EXPECT_FALSE(ahead.image == FlipAfterIdle(0, 12, 10).image) << "page 11 looks like page 12";
  // One play, one page told as shown.
  EXPECT_EQ(ahead.told, 1);
  EXPECT_EQ(plain.told, 1);
}

TEST(PagesDrawnAhead, AFlipToAPageDrawnAheadKeepsThePagesDrawnFurtherOn) {
  PreviewHarness window;
  PreviewPrintWidget& w = *window.widget_;
  window.RecordPages(30);
  auto* prerender = w.findChild<PagePrerender*>();
  int before = 0;
  int substituted = 0;
  auto heldAround = [&](std::initializer_list<int> pages) {
    for (int p : pages)
      if (!prerender->holds(p)) return false;
    return true;
  };
  window.RunPreview({
      [&] {
        if (!window.showing(1)) return false;
        // Room for every page wanted from page 1 and from page 2, at any screen's ratio.
        w.setPrerenderBudget(8 * w.picture().image().sizeInBytes());
        return true;
      },
      // On page 1: the next page, then three further on.
      [&] {
        return heldAround({2, 3, 4, 5});
      },
      [&] {
        before = prerender->rendered();
        substituted = w.picture().substitutedPlays();
        window.click("Next1");
        return true;
      },
      // On page 2, which was drawn ahead: the previous page and page 6 are drawn; pages 3 to 5,
      // drawn from page 1, stand as they are.
      [&] {
        return window.showing(2) && heldAround({1, 3, 4, 5, 6});
      },
      [&] {
        EXPECT_EQ(w.picture().substitutedPlays(), substituted + 1);
        EXPECT_EQ(prerender->rendered() - before, 2);
        window.click("Command2");
        return true;
      },
  });
}

// The paints of the picture from a click on "Next Page" until the window has waited a while on
// the new page.
int PaintsOfAFlip(qsizetype budget) {
  PreviewHarness window;
  PreviewPrintWidget& w = *window.widget_;
  w.setPrerenderBudget(budget);
  window.RecordPages(5);
  auto* prerender = w.findChild<PagePrerender*>();
  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } count;
  int ticks = 0;
  int paints = -1;
  window.RunPreview({
      [&] { return window.showing(1) && (budget == 0 || prerender->holds(2)); },
      [&] {
        w.picture().installEventFilter(&count);
        window.click("Next1");
        return true;
      },
      [&] { return window.showing(2) && ++ticks >= 5; },
      [&] {
        paints = count.paints;
        w.picture().removeEventFilter(&count);
        window.click("Command2");
        return true;
      },
  });
  return paints;
}

TEST(PagesDrawnAhead, AFlipPaintsThePictureOnceWithItsNewPage) {
  // The old page is not painted again before the new one is played, neither when the page
  // changes nor when the play disables and enables the picture.
  EXPECT_EQ(PaintsOfAFlip(PagePrerender::kDefaultBudget), 1);
  EXPECT_EQ(PaintsOfAFlip(0), 1);
}

TEST(PagesDrawnAhead, AFlipRepaintsNoControlThatEndsAsItWas) {
  // The play disables the page buttons, the print buttons and the boxes and enables them again,
  // the page change does the same with "Close", and the new page is put on the picture below the
  // scroll bars: none of them is painted again. A control whose state does change is.
  PreviewHarness window;
  PreviewPrintWidget& w = *window.widget_;
  window.RecordPages(5);
  // A control that is disabled while it has the focus hands the focus on, and is painted for
  // that: such a control is not counted.
  struct PaintCount : QObject {
    std::map<QObject*, int> paints;
    std::set<QObject*> focusMoved;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints[watched];
      if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        focusMoved.insert(watched);
      return false;
    }
  } count;
  const std::vector<const char*> steady = {"Command1(0)", "Command1(1)", "Command2", "First",
                                           "Previous",    "HScroll1",    "VScroll1"};
  int ticks = 0;
  window.RunPreview({
      [&] { return window.showing(1); },
      [&] {
        window.click("Next1");
        return true;
      },
      [&] { return window.showing(2) && ++ticks >= 5; },
      [&] {
        for (const char* name : steady) w.child(name)->installEventFilter(&count);
        w.child("Next1")->installEventFilter(&count);
        window.click("Last");
        ticks = 0;
        return true;
      },
      [&] { return window.showing(5) && ++ticks >= 5; },
      [&] {
        int counted = 0;
        for (const char* name : steady) {
          if (count.focusMoved.count(w.child(name))) continue;
          ++counted;
          EXPECT_EQ(count.paints[w.child(name)], 0) << name;
          EXPECT_TRUE(w.child(name)->isEnabled()) << name;
        }
        EXPECT_GE(counted, 5);
        // A change that stands is painted: a button disabled and left so.
        count.paints.clear();
        w.child("Next1")->setEnabled(false);
        ticks = 0;
        return true;
      },
      [&] { return ++ticks >= 5; },
      [&] {
        EXPECT_FALSE(w.child("Next1")->isEnabled());
        EXPECT_GE(count.paints[w.child("Next1")], 1);
        window.click("Command2");
        return true;
      },
  });
}

}  // namespace
}  // namespace folivex::qt::testing
