// The preview right to left (an application in Arabic or Hebrew): the window is the mirror image
// of the left-to-right window, its arrows point the other way, and the page (a left-to-right
// document) is shown from its left edge, its horizontal bar working as left to right.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <map>
#include <optional>

#include "dialog_harness.h"

namespace folivex::qt::testing {
namespace {

// The application's direction for one test, restored at its end.
class ApplicationDirection {
 public:
  explicit ApplicationDirection(Qt::LayoutDirection d) : old_(QApplication::layoutDirection()) {
    QApplication::setLayoutDirection(d);
  }
  ~ApplicationDirection() { QApplication::setLayoutDirection(old_); }

 private:
  Qt::LayoutDirection old_;
};

// The window's parts placed by the layout in the window itself and in its panels.
const char* const kPanelParts[] = {
    "Frame1",   "Frame2", "Frame3", "Pages",       "First",    "Previous",    "Next1",   "Last",
    "NextPage", "Orient", "Label1", "Command1(0)", "ZoomList", "Command1(1)", "Command2"};
// The page and its scroll bars, placed in the picture's frame.
const char* const kFrameParts[] = {"Preview", "HScroll1", "VScroll1"};
const char* const kPageButtons[] = {"First", "Previous", "Next1", "Last"};

struct Seen {
  int width = 0;                          // the window's
  std::map<std::string, QRect> inWindow;  // the panels' parts, in the window's coordinates
  std::map<std::string, QRect> inFrame;   // the frame's parts, in the frame's
  std::map<std::string, QImage> arrows;   // the page buttons' pictures
};

class RightToLeft : public ::testing::Test, public DialogHarness {
 protected:
  Seen Look() {
    Seen s;
    QWidget& w = widget();
    s.width = w.width();
    for (const char* name : kPanelParts) {
      QWidget* part = child(name);
      s.inWindow[name] = QRect(part->mapTo(&w, QPoint(0, 0)), part->size());
    }
    for (const char* name : kFrameParts) s.inFrame[name] = child(name)->geometry();
    // The thumbnail strip beside the page, and the find bar over the page.
    if (auto* strip = w.findChild<QWidget*>("Thumbnails"); strip && strip->isVisible())
      s.inWindow["Thumbnails"] = strip->geometry();
    if (auto* bar = w.findChild<QWidget*>("FindBar"); bar && bar->isVisible())
      s.inFrame["FindBar"] = QRect(
          bar->mapTo(&w, QPoint(0, 0)) - child("Frame2")->mapTo(&w, QPoint(0, 0)), bar->size());
    for (const char* name : kPageButtons)
      s.arrows[name] = child<QToolButton>(name)->icon().pixmap(QSize(24, 24)).toImage();
    return s;
  }

  // The window in the given direction at two sizes, as the user resizes the dialog, and then
  // with the thumbnails and the find bar.
  std::vector<Seen> LookAt(Qt::LayoutDirection direction) {
    ApplicationDirection app(direction);
    OpenDialog();
    RecordPages(3);
    std::vector<Seen> seen;
    RunPreview({[&] {
                  if (!showing(1)) return false;
                  EXPECT_EQ(widget().layoutDirection(), direction);
                  dialog_->resize(700, 620);
                  return true;
                },
                [&] {
                  if (dialog_->size() != QSize(700, 620)) return false;
                  seen.push_back(Look());
                  dialog_->resize(560, 500);
                  return true;
                },
                [&] {
                  if (dialog_->size() != QSize(560, 500)) return false;
                  seen.push_back(Look());
                  widget().setThumbnailsVisible(true);
                  widget().showFindBar();
                  return true;
                },
                [&] {
                  auto* bar = widget().findChild<QWidget*>("FindBar");
                  if (!bar || !bar->isVisible()) return false;
                  seen.push_back(Look());
                  dialog_->closePreview();
                  return true;
                }});
    return seen;
  }
};

// Every part the layout places is where the left-to-right window has it, reflected about the
// window's vertical centre line, at two sizes and with the thumbnail strip shown; the page, its
// bars and the find bar keep their places in the picture's frame; each page button shows the
// mirror image of its left-to-right arrow.
TEST_F(RightToLeft, TheWindowIsTheMirrorImageOfTheLeftToRightWindow) {
  const std::vector<Seen> ltr = LookAt(Qt::LeftToRight);
  const std::vector<Seen> rtl = LookAt(Qt::RightToLeft);
  ASSERT_EQ(ltr.size(), 3u);
  ASSERT_EQ(rtl.size(), 3u);
  ASSERT_TRUE(rtl[2].inWindow.count("Thumbnails"));
  ASSERT_TRUE(rtl[2].inFrame.count("FindBar"));
  for (std::size_t i = 0; i < ltr.size(); ++i) {
    SCOPED_TRACE("size " + std::to_string(i));
    ASSERT_EQ(ltr[i].width, rtl[i].width);
    const int width = ltr[i].width;
    for (const auto& [name, l] : ltr[i].inWindow) {
      SCOPED_TRACE(name);
      const QRect r = rtl[i].inWindow.at(name);
      EXPECT_EQ(r, QRect(width - l.x() - l.width(), l.y(), l.width(), l.height()));
    }
    ASSERT_EQ(rtl[i].inWindow.size(), ltr[i].inWindow.size());
    ASSERT_EQ(rtl[i].inFrame.size(), ltr[i].inFrame.size());
    for (const auto& [name, l] : ltr[i].inFrame) EXPECT_EQ(rtl[i].inFrame.at(name), l) << name;
  }
  // The page counter and the arrows are on the right, "First" outermost.
  const Seen& r = rtl[0];
  EXPECT_GT(r.inWindow.at("Frame3").x(), r.inWindow.at("Frame1").x());
  EXPECT_GT(r.inWindow.at("Pages").x(), r.inWindow.at("First").x());
  EXPECT_GT(r.inWindow.at("First").x(), r.inWindow.at("Last").x());
  for (const char* name : kPageButtons) {
    SCOPED_TRACE(name);
    EXPECT_EQ(r.arrows.at(name), ltr[0].arrows.at(name).mirrored(true, false));
    EXPECT_NE(r.arrows.at(name), ltr[0].arrows.at(name));
  }
}

// A window turned right to left while it shows a page looks as one that was right to left from
// the start, thumbnails, find bar and arrows included; turned back, as one left to right.
TEST_F(RightToLeft, AWindowTurnedRightToLeftWhileShowingIsMirroredAsWell) {
  const std::vector<Seen> fromStart = LookAt(Qt::RightToLeft);
  const std::vector<Seen> leftToRight = LookAt(Qt::LeftToRight);
  ASSERT_EQ(fromStart.size(), 3u);
  ASSERT_EQ(leftToRight.size(), 3u);
  // Left to right, at the last size with the thumbnails and the find bar, then turned, and
  // turned back.
  OpenDialog();
  RecordPages(3);
  std::optional<Seen> turned, back;
  RunPreview({[&] {
                if (!showing(1)) return false;
                dialog_->resize(560, 500);
                widget().setThumbnailsVisible(true);
                widget().showFindBar();
                return true;
              },
              [&] {
                auto* bar = widget().findChild<QWidget*>("FindBar");
                if (dialog_->size() != QSize(560, 500) || !bar || !bar->isVisible()) return false;
                EXPECT_FALSE(widget().isRightToLeft());
                dialog_->setLayoutDirection(Qt::RightToLeft);
                return true;
              },
              [&] {
                turned = Look();
                dialog_->setLayoutDirection(Qt::LeftToRight);
                return true;
              },
              [&] {
                back = Look();
                dialog_->closePreview();
                return true;
              }});
  ASSERT_TRUE(turned);
  ASSERT_TRUE(back);
  EXPECT_EQ(turned->inWindow, fromStart[2].inWindow);
  EXPECT_EQ(turned->inFrame, fromStart[2].inFrame);
  EXPECT_EQ(turned->arrows, fromStart[2].arrows);
  EXPECT_EQ(back->inWindow, leftToRight[2].inWindow);
  EXPECT_EQ(back->inFrame, leftToRight[2].inFrame);
  EXPECT_EQ(back->arrows, leftToRight[2].arrows);
}

// A page wider than its frame is shown from its left edge, as left to right; the horizontal bar
// looks and works as it does left to right: its right arrow shows more of the page's right side,
// and the end of the bar brings the page's right edge in.
TEST_F(RightToLeft, TheWidePageStartsAtItsLeftEdgeAndTheBarMovesItAsLeftToRight) {
  struct Bars {
    QImage atStart, atEnd;
    int startLeft = 1, afterArrow = 0, value = -1;
  };
  auto run = [&](Qt::LayoutDirection direction) {
    ApplicationDirection app(direction);
    OpenDialog();
    // A landscape strip ten Letter pages wide and an inch high: wider than the frame at any
    // zoom.
    control().setOrientation(2);
    control().setPageWidth(10 * 12240);
    control().setPageHeight(1440);
    RecordPages(1);
    Bars b;
    RunPreview({[&] {
                  if (!showing(1)) return false;
                  dialog_->resize(600, 520);
                  return true;
                },
                [&] {
                  if (dialog_->size() != QSize(600, 520)) return false;
                  auto* bar = child<QScrollBar>("HScroll1");
                  b.startLeft = widget().picture().x();
                  b.atStart = bar->grab().toImage();
                  // The arrow at the bar's right end (as long as the bar is high), as the user
                  // clicks it.
                  QTest::mouseClick(bar, Qt::LeftButton, {},
                                    QPoint(bar->width() - bar->height() / 2, bar->height() / 2));
                  b.value = bar->value();
                  b.afterArrow = widget().picture().x();
                  bar->setValue(bar->maximum());
                  b.atEnd = bar->grab().toImage();
                  dialog_->closePreview();
                  return true;
                }});
    return b;
  };
  const Bars ltr = run(Qt::LeftToRight);
  const Bars rtl = run(Qt::RightToLeft);
  EXPECT_EQ(ltr.startLeft, 0);
  EXPECT_EQ(rtl.startLeft, 0) << "the page's left edge at the frame's left edge";
  EXPECT_EQ(ltr.value, 1);
  EXPECT_EQ(rtl.value, 1) << "the right arrow moves the page left";
  EXPECT_LT(rtl.afterArrow, 0);
  EXPECT_EQ(rtl.afterArrow, ltr.afterArrow);
  EXPECT_EQ(rtl.atStart, ltr.atStart) << "the bar at its start looks as left to right";
  EXPECT_EQ(rtl.atEnd, ltr.atEnd);
  EXPECT_NE(ltr.atStart, ltr.atEnd);
}

// The page is a left-to-right document in either direction: its texts, neutral characters at
// their ends included, come out as the left-to-right window draws them, pixel for pixel.
TEST_F(RightToLeft, ThePageIsDrawnAsInALeftToRightWindow) {
  auto pageIn = [&](Qt::LayoutDirection direction) {
    ApplicationDirection app(direction);
    OpenDialog();
    const char* const texts[] = {"Total: $12.50.", "(see page 2)", "- 3 -", "1/2", "x + y = ?"};
    float y = 1440;
    for (const char* t : texts) {
      control().setCurrentX(1440);
      control().setCurrentY(y);
      control().PreviewText(t, false);
      y += 400;
    }
    QImage page;
    RunPreview({[&] {
      if (!showing(1)) return false;
      page = widget().picture().image();
      dialog_->closePreview();
      return true;
    }});
    return page;
  };
  const QImage ltr = pageIn(Qt::LeftToRight);
  const QImage rtl = pageIn(Qt::RightToLeft);
  ASSERT_FALSE(ltr.isNull());
  EXPECT_EQ(rtl, ltr);
}

}  // namespace
}  // namespace folivex::qt::testing
