// Fit width and fit page in the preview dialog choose the largest zoom at which the page fits the
// part of the frame the scroll bars leave to it: the picture is the zoomed page rounded to whole
// pixels, so a page may be fitted at a percentage a little above the room's own ratio.
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "preview_dialog_harness.h"

namespace folivex::qt::testing {
namespace {

struct FitCase {
  int width, height;  // of the dialog
  bool wholePage;     // fit page, else fit width
};

TEST(FitInTheDialog, ChoosesTheLargestZoomAtWhichTheLetterPageFits) {
  // Sizes whose room is just a little more than a percentage's picture: the room's own ratio
  // is a percentage below the one that fits.
  const std::vector<FitCase> cases = {
      {269, 700, false}, {277, 700, false}, {285, 700, false}, {600, 700, false},
      {600, 365, true},  {600, 418, true},  {500, 500, true},
  };
  PreviewOverMainWindow h(true);
  h.RecordPages(2);
  auto* vbar = h.child<QScrollBar>("VScroll1");
  auto* hbar = h.child<QScrollBar>("HScroll1");
  // The largest percentage whose picture (Letter, 12240 × 15840 twips at 15 twips a pixel) is
  // within the room, found by trying them all.
  auto largestFitting = [&](bool wholePage) {
    int best = 0;
    for (int p = 10; p <= 400; ++p) {
      const bool w = std::lround(12240.0 * p / 100 / 15) <= vbar->x();
      const bool ht = std::lround(15840.0 * p / 100 / 15) <= hbar->y();
      if (w && (!wholePage || ht)) best = p;
    }
    return best;
  };
  std::size_t next = 0;
  int stage = 0;
  int ticks = 0;
  int expected = 0;
  RunScripted(h.control(),
              {
                  [&] { return h.showingInFront(1); },
                  [&] {
                    if (next == cases.size()) return true;
                    const FitCase& c = cases[next];
                    if (stage == 0) {
                      h.dialog_->resize(c.width, c.height);
                      stage = 1;
                      ticks = 0;
                      return false;
                    }
                    if (stage == 1) {
                      if (++ticks < 3 || !h.showing(1)) return false;
                      expected = largestFitting(c.wholePage);
                      Key(c.wholePage ? Qt::Key_1 : Qt::Key_2, Qt::ControlModifier);
                      stage = 2;
                      ticks = 0;
                      return false;
                    }
                    if (++ticks < 5 || !h.showing(1)) return false;
                    SCOPED_TRACE(::testing::Message()
                                 << c.width << "x" << c.height
                                 << (c.wholePage ? " fit page" : " fit width"));
                    EXPECT_EQ(h.widget().zoomPercent(), expected);
                    EXPECT_LE(h.widget().picture().width(), vbar->x());
                    if (c.wholePage) {
                      EXPECT_LE(h.widget().picture().height(), hbar->y());
                    }
                    ++next;
                    stage = 0;
                    return false;
                  },
                  [&] {
                    h.child<QAbstractButton>("Command2")->click();
                    return true;
                  },
              },
              [&] { h.child<QAbstractButton>("Command2")->click(); });
  EXPECT_EQ(next, cases.size());
}

}  // namespace
}  // namespace folivex::qt::testing
