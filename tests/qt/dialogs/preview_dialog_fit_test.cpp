// Fit width and fit page choose the largest zoom at which the page fits: the picture is the
// zoomed page rounded to whole pixels, so a page may be fitted at a percentage a little above the
// room's own ratio. In the preview dialog the scroll bars are shown only while the page needs
// them, and a fit counts a bar only where the fitted page needs it; the bare widget always shows
// both bars and fits the page into the room they leave.
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "preview_dialog_harness.h"

namespace folivex::qt::testing {
namespace {

struct FitCase {
  int width, height;  // of the window the preview is in
  bool wholePage;     // fit page, else fit width
};

// Sizes whose room is just a little more than a percentage's picture: the room's own ratio is a
// percentage below the one that fits.
const std::vector<FitCase> kCases = {
    {269, 700, false}, {277, 700, false}, {285, 700, false}, {600, 700, false},
    {600, 365, true},  {600, 418, true},  {500, 500, true},
};

void FitsTheLetterPageAtTheLargestZoom(bool inDialog) {
  PreviewOverMainWindow h(inDialog);
  h.RecordPages(2);
  auto* vbar = h.child<QScrollBar>("VScroll1");
  auto* hbar = h.child<QScrollBar>("HScroll1");
  QWidget* frame = h.widget().child("Frame2");
  // The picture of the Letter page (12240 × 15840 twips at 15 twips a pixel) at a percentage.
  auto pictureAt = [](int p) {
    return QSize(static_cast<int>(std::lround(12240.0 * p / 100 / 15)),
                 static_cast<int>(std::lround(15840.0 * p / 100 / 15)));
  };
  // Whether the page at p fits: beside both bars in the bare widget; in the dialog within the
  // whole frame less the vertical bar only where the page is taller than the frame (a page that
  // fits wholly needs no bar at all).
  auto fitsAt = [&](int p, bool wholePage) {
    const QSize pic = pictureAt(p);
    if (!inDialog) return pic.width() <= vbar->x() && (!wholePage || pic.height() <= hbar->y());
    if (wholePage) return pic.width() <= frame->width() && pic.height() <= frame->height();
    return pic.width() <= (pic.height() > frame->height() ? vbar->x() : frame->width());
  };
  // The largest percentage that fits, found by trying them all.
  auto largestFitting = [&](bool wholePage) {
    int best = 0;
    for (int p = 10; p <= 400; ++p)
      if (fitsAt(p, wholePage)) best = p;
    return best;
  };
  QWidget* window = h.previewWindow();
  std::size_t next = 0;
  int stage = 0;
  int ticks = 0;
  int expected = 0;
  RunScripted(h.control(),
              {
                  [&] { return h.showingInFront(1); },
                  [&] {
                    if (next == kCases.size()) return true;
                    const FitCase& c = kCases[next];
                    if (stage == 0) {
                      window->resize(c.width, c.height);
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
                    // The fitted page's width (and, fitted whole, its height) is all in view.
                    const QSize pic = h.widget().picture().size();
                    const int shownWidth = vbar->isHidden() ? frame->width() : vbar->x();
                    const int shownHeight = hbar->isHidden() ? frame->height() : hbar->y();
                    EXPECT_LE(pic.width(), shownWidth);
                    EXPECT_TRUE(hbar->isHidden() == inDialog);
                    if (c.wholePage) {
                      EXPECT_LE(pic.height(), shownHeight);
                      EXPECT_TRUE(vbar->isHidden() == inDialog);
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
  EXPECT_EQ(next, kCases.size());
}

TEST(FitInTheDialog, ChoosesTheLargestZoomAtWhichTheLetterPageFits) {
  FitsTheLetterPageAtTheLargestZoom(true);
}

TEST(FitInTheBareWidget, ChoosesTheLargestZoomAtWhichTheLetterPageFitsBesideBothBars) {
  FitsTheLetterPageAtTheLargestZoom(false);
}

}  // namespace
}  // namespace folivex::qt::testing
