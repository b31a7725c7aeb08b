// The picture's scroll bars in the preview dialog are shown only while the page needs them: a
// bar for a direction in which the page is larger than the frame's room, the room being the
// whole frame less the other bar where that one is shown too. A hidden bar leaves the page at its
// start and its room to the page; a fit counts a bar only where the fitted page needs it. The bare
// widget always shows both bars.
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <optional>
#include <set>

#include "preview_dialog_harness.h"
#include "qt/viewer/find_bar.h"

namespace folivex::qt::testing {
namespace {

// A page's picture at a percentage: its twips at 15 twips a pixel, rounded to whole pixels.
QSize PictureAt(double widthTwips, double heightTwips, int percent) {
  return QSize(static_cast<int>(std::lround(widthTwips * percent / 100 / 15)),
               static_cast<int>(std::lround(heightTwips * percent / 100 / 15)));
}

struct Bars {
  bool horizontal, vertical;
  bool operator==(const Bars&) const = default;
};

// The preview with the frame's geometry at hand.
class ScrollBarsFixture : public PreviewOverMainWindow {
 public:
  explicit ScrollBarsFixture(bool inDialog) : PreviewOverMainWindow(inDialog) {}

  QWidget* frame() { return widget().child("Frame2"); }
  QScrollBar* hbar() { return child<QScrollBar>("HScroll1"); }
  QScrollBar* vbar() { return child<QScrollBar>("VScroll1"); }

  // The fewest bars a picture can have in the frame: each bar is there exactly when the picture
  // is larger than the frame in its direction, less the other bar if that one is there.
  Bars neededFor(QSize picture) {
    const int w = frame()->width(), h = frame()->height();
    const int besideVertical = vbar()->x(), aboveHorizontal = hbar()->y();
    for (Bars b : {Bars{false, false}, Bars{false, true}, Bars{true, false}, Bars{true, true}}) {
      const bool needH = picture.width() > (b.vertical ? besideVertical : w);
      const bool needV = picture.height() > (b.horizontal ? aboveHorizontal : h);
      if (needH == b.horizontal && needV == b.vertical) return b;
    }
    ADD_FAILURE() << "no set of bars fits";
    return {true, true};
  }

  // Resizes the preview's window until the picture's frame has the size; true once it has.
  bool frameTo(QSize target) {
    QWidget* window = previewWindow();
    if (asked_ && window->size() != *asked_) return false;  // on its way
    if (frame()->size() == target) {
      asked_.reset();
      return true;
    }
    asked_ = window->size() + (target - frame()->size());
    window->resize(*asked_);
    return false;
  }

  void wheelDown() {
    const QPointF at(20, 20);
    QWheelEvent event(at, widget().picture().mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget().picture(), &event);
  }

 private:
  std::optional<QSize> asked_;
};

// The two cases: a Letter page fitted whole into a 307 × 264 frame, then a landscape page
// into a 315 × 540 frame, and the same page with the thumbnails beside it.
TEST(ScrollBarsInTheDialog, AFittedPageTakesTheWholeFrameWhereItNeedsNoBar) {
  ScrollBarsFixture h(true);
  h.RecordPages(1);
  h.control().NewSection();
  h.control().setOrientation(2);
  h.control().PreviewText("Lying", true);
  // The largest percentage whose picture fits within the whole frame; and, for comparison, the
  // room both bars would leave.
  auto largestWithin = [](double w, double ht, QSize room) {
    int best = 0;
    for (int p = 10; p <= 400; ++p) {
      const QSize pic = PictureAt(w, ht, p);
      if (pic.width() <= room.width() && pic.height() <= room.height()) best = p;
    }
    return best;
  };
  int expected = 0;
  // The fitted page: at the zoom that fits the whole frame, from its top left corner, no bar.
  auto fittedWhole = [&](int page, double w, double ht) {
    if (!h.showing(page) || h.widget().zoomPercent() != expected) return false;
    const QSize frame = h.frame()->size();
    SCOPED_TRACE(::testing::Message() << "frame " << frame.width() << "x" << frame.height());
    EXPECT_TRUE(h.hbar()->isHidden());
    EXPECT_TRUE(h.vbar()->isHidden());
    EXPECT_EQ(h.widget().picture().geometry(), QRect(QPoint(0, 0), PictureAt(w, ht, expected)));
    // More than the fit beside both bars would give: the bars' room is not counted.
    const QSize besideBars(h.vbar()->x(), h.hbar()->y());
    EXPECT_GT(expected, largestWithin(w, ht, besideBars));
    return true;
  };
  RunScripted(h.control(),
              {
                  [&] {
                    return h.showingInFront(1) && h.frameTo({307, 264});
                  },
                  [&] {
                    expected = largestWithin(12240, 15840, h.frame()->size());
                    Key(Qt::Key_1, Qt::ControlModifier);  // fit page
                    return true;
                  },
                  [&] { return fittedWhole(1, 12240, 15840); },
                  [&] {
                    return h.frameTo({315, 540});
                  },
                  [&] {
                    // The fit follows the window and the next page, of other paper.
                    expected = largestWithin(15840, 12240, h.frame()->size());
                    h.widget().picture().setFocus(Qt::OtherFocusReason);
                    Key(Qt::Key_PageDown);
                    return true;
                  },
                  [&] { return fittedWhole(2, 15840, 12240); },
                  [&] {
                    h.widget().setThumbnailsVisible(true);
                    return true;
                  },
                  [&] {
                    // The strip takes its width from the frame: the page is fitted anew.
                    if (h.frame()->width() >= 315) return false;
                    expected = largestWithin(15840, 12240, h.frame()->size());
                    return fittedWhole(2, 15840, 12240);
                  },
                  [&] {
                    h.child<QAbstractButton>("Command2")->click();
                    return true;
                  },
              },
              [&] { h.child<QAbstractButton>("Command2")->click(); });
}

// A page that fits the whole frame at 100% opens at 100%, without bars and without a fit in
// force: the dialog fits only a page that would need a bar.
TEST(ScrollBarsInTheDialog, APageThatFitsTheWholeFrameOpensAsItIs) {
  const double width = 4320, height = 5760;  // 3 × 4 inches
  const QSize at100 = PictureAt(width, height, 100);
  // Just larger than the page at 100%, less than the page beside both bars.
  const QSize frame = at100 + QSize(5, 5);
  QByteArray geometry;
  {
    // A dialog left at that size.
    ScrollBarsFixture first(true);
    first.RecordPages(1);
    first.RunPreview({
        [&] { return first.showingInFront(1) && first.frameTo(frame); },
        [&] {
          first.dialog_->closePreview();
          return true;
        },
    });
    geometry = first.settings_.value(PreviewPrintDialog::defaultSettingsKey()).toByteArray();
  }
  ASSERT_FALSE(geometry.isEmpty());
  // The next dialog opens at that size.
  ScrollBarsFixture h(true);
  h.settings_.setValue(PreviewPrintDialog::defaultSettingsKey(), geometry);
  h.control().setPageWidth(static_cast<float>(width));
  h.control().setPageHeight(static_cast<float>(height));
  h.RecordPages(1);
  int ticks = 0;
  h.RunPreview({
      [&] { return h.showingInFront(1) && ++ticks > 5; },
      [&] {
        EXPECT_EQ(h.frame()->size(), frame);
        EXPECT_LT(h.vbar()->x(), at100.width());
        EXPECT_EQ(h.widget().zoomPercent(), 100);
        EXPECT_TRUE(h.hbar()->isHidden());
        EXPECT_TRUE(h.vbar()->isHidden());
        EXPECT_EQ(h.widget().picture().geometry(), QRect(QPoint(0, 0), at100));
        ticks = 0;
        return true;
      },
      [&] { return h.frameTo(frame + QSize(120, 120)); },
      [&] {
        // No fit follows the window.
        if (++ticks < 5) return false;
        EXPECT_EQ(h.widget().zoomPercent(), 100);
        h.dialog_->closePreview();
        return true;
      },
  });
}

// The bars seen as the zoom changes, in frames where each bar is needed alone, both are, one
// because of the other, and neither though both would fit beside each other.
enum class Shown {
  None,
  NoneThoughLargerThanTheRoomBesideBothBars,
  VerticalOnly,
  HorizontalOnly,
  Both,
  HorizontalBecauseOfVertical,
  VerticalBecauseOfHorizontal,
};

struct BarsCase {
  const char* name;
  bool inDialog;
  Qt::LayoutDirection direction;
};

class ScrollBarsAsTheZoomChanges : public ::testing::TestWithParam<BarsCase> {};

TEST_P(ScrollBarsAsTheZoomChanges, AreShownExactlyWhileThePageNeedsThem) {
  const BarsCase c = GetParam();
  ScrollBarsFixture h(c.inDialog);
  h.previewWindow()->setLayoutDirection(c.direction);
  h.RecordPages(1);
  EXPECT_EQ(h.widget().scrollBarsAsNeeded(), c.inDialog);
  auto categoryOf = [&](QSize pic) {
    const Bars b = h.neededFor(pic);
    if (!b.horizontal && !b.vertical) {
      return pic.width() > h.vbar()->x() && pic.height() > h.hbar()->y()
                 ? Shown::NoneThoughLargerThanTheRoomBesideBothBars
                 : Shown::None;
    }
    if (!b.horizontal) return Shown::VerticalOnly;
    if (!b.vertical) return Shown::HorizontalOnly;
    if (pic.width() <= h.frame()->width()) return Shown::HorizontalBecauseOfVertical;
    if (pic.height() <= h.frame()->height()) return Shown::VerticalBecauseOfHorizontal;
    return Shown::Both;
  };
  // Wide, tall, and just wider and taller than the page at 40%.
  const QSize at40 = PictureAt(12240, 15840, 40);
  const std::vector<QSize> frames = {{400, 300}, {300, 450}, at40 + QSize(5, 5)};
  std::set<Shown> seen;
  std::size_t frameIndex = 0;
  std::vector<int> zooms;  // the zooms to try in this frame: the first of each kind of bars
  std::size_t zoomIndex = 0;
  int stage = 0;
  FindBar* find = nullptr;
  auto check = [&](int percent) {
    const QSize pic = h.widget().picture().size();
    SCOPED_TRACE(::testing::Message() << "frame " << h.frame()->width() << "x"
                                      << h.frame()->height() << " at " << percent << "%");
    EXPECT_EQ(pic, PictureAt(12240, 15840, percent));
    const Bars needed = c.inDialog ? h.neededFor(pic) : Bars{true, true};
    EXPECT_EQ(h.hbar()->isHidden(), !needed.horizontal);
    EXPECT_EQ(h.vbar()->isHidden(), !needed.vertical);
    // A hidden bar leaves the page at its start; the page is left to right in either direction.
    if (!needed.horizontal) {
      EXPECT_EQ(h.hbar()->value(), 0);
      EXPECT_EQ(h.widget().picture().x(), 0);
    }
    if (!needed.vertical) {
      EXPECT_EQ(h.vbar()->value(), 0);
      EXPECT_EQ(h.widget().picture().y(), 0);
    }
    // The find bar spans the frame's width the vertical bar leaves.
    const int shownWidth = needed.vertical ? h.vbar()->x() : h.frame()->width();
    EXPECT_EQ(find->width(), std::max(120, shownWidth));
  };
  // The keys and the wheel scroll a page only where it has a bar for that direction.
  auto scrollByKeysAndWheel = [&](const Bars& needed) {
    const int v = h.vbar()->value(), x = h.hbar()->value();
    const QPoint at = h.widget().picture().pos();
    h.widget().picture().setFocus(Qt::OtherFocusReason);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    EXPECT_EQ(h.vbar()->value(), needed.vertical ? v + 1 : 0);
    EXPECT_EQ(h.hbar()->value(), needed.horizontal ? x + 1 : 0);
    if (!needed.vertical) {
      EXPECT_EQ(h.widget().picture().y(), at.y());
    }
    if (!needed.horizontal) {
      EXPECT_EQ(h.widget().picture().x(), at.x());
    }
    Key(Qt::Key_Home);
    EXPECT_EQ(h.widget().picture().y(), 0);
    // The wheel scrolls only a page whose bottom is beyond the frame (the bars move the page by
    // its overhang over the whole frame); a page without a vertical bar is never that tall.
    h.wheelDown();
    EXPECT_EQ(h.vbar()->value() > 0, h.widget().picture().height() > h.frame()->height());
    if (!needed.vertical) {
      EXPECT_EQ(h.vbar()->value(), 0);
    }
  };
  RunScripted(h.control(),
              {
                  [&] {
                    if (!h.showingInFront(1)) return false;
                    Key(Qt::Key_F, Qt::ControlModifier);
                    find = h.widget().findChild<FindBar*>();
                    return find != nullptr;
                  },
                  [&] {
                    if (frameIndex == frames.size()) return true;
                    if (stage == 0) {
                      if (!h.frameTo(frames[frameIndex])) return false;
                      zooms.clear();
                      std::set<Shown> here;
                      for (int p = 10; p <= 150; ++p)
                        if (here.insert(categoryOf(PictureAt(12240, 15840, p))).second)
                          zooms.push_back(p);
                      seen.insert(here.begin(), here.end());
                      zoomIndex = 0;
                      stage = 1;
                      return false;
                    }
                    if (zoomIndex == zooms.size()) {
                      ++frameIndex;
                      stage = 0;
                      return false;
                    }
                    const int p = zooms[zoomIndex];
                    if (stage == 1) {
                      // As the host chooses it (a percentage typed into the zoom list counts only
                      // as one of its entries).
                      h.widget().setZoomPercent(p);
                      stage = 2;
                      return false;
                    }
                    if (h.widget().zoomPercent() != p || !h.showing(1)) return false;
                    check(p);
                    scrollByKeysAndWheel(c.inDialog ? h.neededFor(h.widget().picture().size())
                                                    : Bars{true, true});
                    ++zoomIndex;
                    stage = 1;
                    return false;
                  },
                  [&] {
                    h.child<QAbstractButton>("Command2")->click();
                    return true;
                  },
              },
              [&] { h.child<QAbstractButton>("Command2")->click(); });
  // Every kind of bars was met.
  EXPECT_EQ(seen.size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(
    DialogAndBare, ScrollBarsAsTheZoomChanges,
    ::testing::Values(BarsCase{"InTheDialog", true, Qt::LeftToRight},
                      BarsCase{"InTheDialogRightToLeft", true, Qt::RightToLeft},
                      BarsCase{"InTheBareWidget", false, Qt::LeftToRight}),
    [](const ::testing::TestParamInfo<BarsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folivex::qt::testing
