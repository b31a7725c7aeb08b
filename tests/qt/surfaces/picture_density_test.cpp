// The picture at more device pixels than logical ones, the draw modes taken through the normal
// composition, and plays recorded and stood in for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "folivex/qt/picture_preview.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

using testing::boundsOf;
using testing::countIn;
using testing::isDark;

// The mask drops the alpha byte. The match is exact, so that one step of grey from smoothing
// already fails it, where isDark would let it pass.
bool isPureBlack(QRgb p) {
  return (p & 0xFFFFFF) == 0;
}
bool isPureWhite(QRgb p) {
  return (p & 0xFFFFFF) == 0xFFFFFF;
}

// A picture of 100 x 80 logical pixels at a device pixel ratio.
void SizeAt(PicturePreview& pic, qreal ratio) {
  // At 15 twips to a logical pixel, 1500 x 1200 twips are the 100 x 80 pixels; the ratio changes
  // the device pixels only.
  pic.setDevicePixelRatioOverride(ratio);
  pic.setWidth(1500);
  pic.setHeight(1200);
  pic.setScaleMode(1);
}

TEST(PictureDensity, TheImageHasTheRatiosPixelsAndAOnePixelLineIsOneSharpDevicePixel) {
  for (qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    PicturePreview pic;
    SizeAt(pic, ratio);
    EXPECT_EQ(pic.size(), QSize(100, 80));
    // The small amount taken off before rounding up keeps floating point noise from adding a
    // pixel. At ratio 1.25 the image is 125 x 100.
    EXPECT_EQ(pic.image().size(), QSize(static_cast<int>(std::ceil(100 * ratio - 1e-6)),
                                        static_cast<int>(std::ceil(80 * ratio - 1e-6))));
    EXPECT_DOUBLE_EQ(pic.twipsPerPixelX(), 15);
    EXPECT_FLOAT_EQ(pic.Width(), 1500);
    pic.setDrawWidth(1);
    pic.Line(0, 600, 1500, 600, 0, LineKind::Line);  // logical row 40
    pic.Line(750, 0, 750, 1200, 0, LineKind::Line);  // logical column 50
    const QImage& img = pic.image();
    // Halves round up: at ratio 1.25 row 40 falls on device row 50, and column 50 at 62.5 falls on
    // device column 63.
    const int row = static_cast<int>(std::floor(40 * ratio + 0.5));
    const int column = static_cast<int>(std::floor(50 * ratio + 0.5));
    // One device row and one device column, pure black, nothing grey anywhere.
    EXPECT_EQ(boundsOf(img, isDark, QRect(0, 0, img.width(), row + 3)),
              QRect(0, row, img.width(), 1).united(QRect(column, 0, 1, row + 3)));
    // The row and the column share the pixel where they cross, hence the minus one: 100 + 80 - 1 =
    // 179 black pixels at ratio 1. With the white count below taking up the rest, 7821, no pixel
    // is left that could be grey.
    EXPECT_EQ(countIn(img, img.rect(), isPureBlack), img.width() + img.height() - 1);
    EXPECT_EQ(countIn(img, img.rect(), isPureWhite),
              img.width() * img.height() - (img.width() + img.height() - 1));
  }
}

// Two kinds of figures are compared. The measured width and height must be exactly equal at each
// ratio, since layout depends on them, while the inked area is in device pixels and has to grow
// with the ratio.
TEST(PictureDensity, TextIsMeasuredAlikeAtEveryRatioAndDrawnAtTheDevicesResolution) {
  std::vector<float> widths, heights;
  std::vector<QRect> inks;
  for (qreal ratio : {1.0, 1.5, 2.0}) {
    PicturePreview pic;
    SizeAt(pic, ratio);
    pic.setFontName("DejaVu Sans");
    pic.setFontSize(10);
    widths.push_back(pic.TextWidth("Quarterly report"));
    heights.push_back(pic.TextHeight("Quarterly report\nline two"));
    pic.setCurrentX(150);
    pic.setCurrentY(150);
    pic.Print("Quarterly report");
    inks.push_back(boundsOf(pic.image(), isDark));
  }
  for (std::size_t i = 1; i < widths.size(); ++i) {
    EXPECT_EQ(widths[i], widths[0]) << i;
    EXPECT_EQ(heights[i], heights[0]) << i;
  }
  // Text that drew nothing would give zero sizes at both ratios and meet the comparisons below, so
  // the test stops here in that case.
  ASSERT_FALSE(inks[0].isEmpty());
  // At twice the pixels the glyphs take twice the pixels each way (hinting aside).
  EXPECT_NEAR(inks[2].width(), 2 * inks[0].width(), 6);
  EXPECT_NEAR(inks[2].height(), 2 * inks[0].height(), 4);
  EXPECT_NEAR(inks[2].left(), 2 * inks[0].left(), 3);
}

// --- Draw modes ----------------------------------------------------------------------------------

TEST(PictureDrawModes, OnlyTheModesThatReadThePixelsBelowUseARasterOperation) {
  PicturePreview pic;
  for (int mode = 1; mode <= 16; ++mode) {
    pic.setDrawMode(mode);
    // These five modes must report no raster operation and the other eleven must report one. The
    // comparison of the two ways of drawing further down runs over the same five, so the two lists
    // belong together.
    const bool independent = mode == 1 || mode == 4 || mode == 11 || mode == 13 || mode == 16;
    EXPECT_EQ(pic.drawsWithRasterOperation(), !independent) << mode;
  }
}

// One drawing to be made on two pictures and compared. The function has to draw the same thing on
// each call, so it keeps no state of its own; the name appears in the failure message.
struct Shape {
  std::string name;
  std::function<void(PicturePreview&)> draw;
};

// Builds the drawings for the comparison: for each of two widths, 7 styles with 2 line shapes, 8
// boxes and 8 circle groups (126), then a filled box and a row of points, which makes 256. The
// margins add one more, 257. Coordinates are meant for a picture of 3000 x 2400 twips.
std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  auto styled = [](int width, int style, auto&& then) {
    // Everything is captured by value, because the function runs long after the loop variables are
    // gone. Width and style are set on each call, so a shape does not inherit those left by the
    // underlay.
    return [=](PicturePreview& p) {
      p.setDrawWidth(static_cast<std::int16_t>(width));
      p.setDrawStyle(style);
      then(p);
    };
  };
  for (int width : {1, 3}) {
    for (int style = 0; style <= 6; ++style) {
      const std::string tag = "w" + std::to_string(width) + " s" + std::to_string(style);
      shapes.push_back({"line across " + tag, styled(width, style, [](PicturePreview& p) {
                          p.Line(60, 900, 2900, 900, 0x2050A0, LineKind::Line);
                          p.Line(1200, 30, 1200, 2200, 0x2050A0, LineKind::Line);
                        })});
      shapes.push_back({"line slanted " + tag, styled(width, style, [](PicturePreview& p) {
                          p.Line(90, 120, 2800, 2100, 0x00A000, LineKind::Line);
                        })});
      for (int fill = 0; fill <= 7; ++fill) {
        shapes.push_back({"box " + tag + " fill " + std::to_string(fill),
                          styled(width, style, [fill](PicturePreview& p) {
                            p.setFillStyle(fill);
                            p.setFillColor(0x0080FF);
                            p.Line(300, 300, 2500, 1900, 0x800080, LineKind::Box);
                          })});
        shapes.push_back({"circle " + tag + " fill " + std::to_string(fill),
                          styled(width, style, [fill](PicturePreview& p) {
                            p.setFillStyle(fill);
                            p.setFillColor(0x00C0C0);
                            p.Circle(1500, 1100, 800, 0x404040, 0, 6.2f, 1);
                            p.Circle(1500, 1100, 600, 0x0000C0, -0.5f, -2.5f, 0.6f);
                            p.Circle(1000, 700, 400, 0x00C000, 1, 3, 1.5f);
                          })});
      }
    }
    shapes.push_back(
        {"filled box w" + std::to_string(width), styled(width, 0, [](PicturePreview& p) {
           p.Line(150, 450, 2200, 1500, 0xC08040, LineKind::FilledBox);
         })});
    shapes.push_back({"points w" + std::to_string(width), styled(width, 0, [](PicturePreview& p) {
                        // The points run from (200, 300) to (2510, 1950), so they cross several
                        // colour bands and the grey box of the underlay.
                        for (int i = 0; i < 12; ++i) p.PSet(200 + i * 210, 300 + i * 150, 0x0000FF);
                      })});
  }
  // The margins of the non-printable area, as a page draws them: dotted grey, one pixel.
  shapes.push_back({"non-printable area", styled(1, 2, [](PicturePreview& p) {
                      const std::int32_t grey = 0x808080;
                      p.Line(360, 0, 360, 2400, grey, LineKind::Line);
                      p.Line(0, 360, 3000, 360, grey, LineKind::Line);
                      // The right and bottom margins mirror the left and top ones on the 3000 x
                      // 2400 sheet: 360 in from the edge is 2640 across and 2040 down.
                      p.Line(3000 - 360, 0, 3000 - 360, 2400, grey, LineKind::Line);
                      p.Line(0, 2400 - 360, 3000, 2400 - 360, grey, LineKind::Line);
                    })});
  return shapes;
}

// Something below for a raster operation to read: colour bands and a grey box.
void Underlay(PicturePreview& p) {
  // The state is set in full, so that both pictures start from the same pixels whatever they held
  // before. Fill style 0 stays in force for the shapes that set none.
  p.setDrawMode(13);
  p.setDrawStyle(0);
  p.setDrawWidth(1);
  p.setFillStyle(0);
  const std::int32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x303030, 0xFFFFFF};
  // Six bands of 500 twips fill the width of 3000; each ends one twip before the next begins, the
  // last at 2999.
  for (int i = 0; i < 6; ++i)
    p.Line(static_cast<float>(i * 500), 0, static_cast<float>(i * 500 + 499), 2400, colours[i],
           LineKind::FilledBox);
  p.Line(700, 700, 2300, 1700, 0x7F7F7F, LineKind::FilledBox);
}

// Each shape is drawn on two pictures that differ only in the way of drawing: one takes the path
// its mode chooses, the other is made to use raster operations. Their pixels must be equal.
TEST(PictureDrawModes, TheModesDrawnInTheNormalCompositionPutTheRasterOperationsPixels) {
  int compared = 0;
  for (int mode : {1, 4, 11, 13, 16}) {
    for (const Shape& shape : Shapes()) {
      // The modes a page mostly uses also at twice the pixels.
      const std::vector<qreal> ratios =
          mode == 1 || mode == 13 ? std::vector<qreal>{1.0, 2.0} : std::vector<qreal>{1.0};
      for (qreal ratio : ratios) {
        PicturePreview normal, raster;
        raster.setAlwaysUseRasterOperations(true);
        for (PicturePreview* p : {&normal, &raster}) {
          p->setDevicePixelRatioOverride(ratio);
          p->setWidth(3000);
          p->setHeight(2400);
          p->setScaleMode(1);
          Underlay(*p);
          // The mode is set after the underlay, which switches to mode 13 itself and would
          // otherwise undo it.
          p->setDrawMode(mode);
          shape.draw(*p);
        }
        // If both pictures took the same path, equal pixels would prove nothing, so the two paths
        // are confirmed first.
        ASSERT_FALSE(normal.drawsWithRasterOperation());
        ASSERT_TRUE(raster.drawsWithRasterOperation());
        const QImage& a = normal.image();
        const QImage& b = raster.image();
        if (a == b) {
          ++compared;
          continue;
        }
        // Reached only when the images are not equal. The count ignores the top byte, so a
        // difference in that byte alone still passes.
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
          for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++differing;
        EXPECT_EQ(differing, 0) << "mode " << mode << ", " << shape.name << ", ratio " << ratio;
        ++compared;
      }
    }
  }
  // Guards against loops that quietly cover too little. Modes 1 and 13 run at two ratios and the
  // other three at one, so 7 rounds of 257 shapes make 1799 comparisons.
  EXPECT_GT(compared, 1500);
}

// --- Plays recorded and stood in for -------------------------------------------------------------

// A "page": what a page play does to a picture.
void PlayPage(PicturePreview& p, std::int32_t back, int variant) {
  p.setWidth(3000);
  p.setHeight(2400);
  p.Cls();
  p.setBackColor(back);
  p.Scale(0, 0, 3000, 2400);
  p.setDrawMode(variant == 2 ? 7 : 13);
  p.setDrawWidth(1);
  p.setDrawStyle(2);
  p.Line(100, 0, 100, 2400, 0x808080, LineKind::Line);
  p.setDrawStyle(0);
  p.setFillStyle(variant == 1 ? 3 : 0);
  p.setFillColor(0x0000FF);
  p.Line(300, 300, 2000, 1200, 0, LineKind::Box);
  p.setFontName("DejaVu Sans");
  p.setFontSize(12);
  p.setCurrentX(400);
  p.setCurrentY(1500);
  p.Print(variant == 3 ? "Another text" : "Page text");
  p.Circle(2400, 1800, 400, 0x008000, 0, 6.28f, 1);
}

TEST(PicturePlays, APlayThatDrawsWhatWasRecordedTakesTheRecordedImageAndAnyOtherIsDrawn) {
  struct Case {
    const char* name;
    std::int32_t recordedBack;
    int recordedVariant;
    std::int32_t playedBack;
    int playedVariant;
    bool substituted;
  };
  // The first two cases repeat the recorded page exactly, the second with draw mode 7, which is
  // one of the modes that use a raster operation. Each of the others changes one value and must be
  // drawn afresh.
  const Case cases[] = {
      {"the same page", 0xFFFFFF, 0, 0xFFFFFF, 0, true},
      {"the same page on grey", 0xC0C0C0, 2, 0xC0C0C0, 2, true},
      {"another fill", 0xFFFFFF, 0, 0xFFFFFF, 1, false},
      {"another back colour", 0xFFFFFF, 0, 0xC0C0C0, 0, false},
      {"another text", 0xFFFFFF, 0, 0xFFFFFF, 3, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PicturePreview ahead;
    // The order matters: recording is asked for before the play, and the finished page is taken
    // after it.
    ahead.recordNextPlay();
    PlayPage(ahead, k.recordedBack, k.recordedVariant);
    std::shared_ptr<const DrawnPage> drawn = ahead.takeDrawnPage();
    ASSERT_TRUE(drawn);

    PicturePreview plain;  // what the play draws without any page drawn ahead
    PlayPage(plain, k.playedBack, k.playedVariant);

    PicturePreview shown;
    // What the picture showed before: the play clears it.
    shown.setWidth(1000);
    // The old content has another size and a filled box, so anything left of it would show up in
    // the comparison with the plain picture.
    shown.setHeight(1000);
    shown.Line(0, 0, 900, 900, 0xFF, LineKind::FilledBox);
    // The source refers to the local pointer, which is declared before this picture and so
    // outlives it.
    shown.setDrawnPageSource([&] { return drawn; });
    PlayPage(shown, k.playedBack, k.playedVariant);
    shown.setEnabled(true);  // the play has read its page to the end
    // The one play must end up in exactly one of the two counters. Comparing images alone could
    // not tell a substituted play from a redrawn one, since both have to look the same.
    EXPECT_EQ(shown.substitutedPlays(), k.substituted ? 1 : 0);
    EXPECT_EQ(shown.redrawnPlays(), k.substituted ? 0 : 1);
    EXPECT_TRUE(shown.image() == plain.image());
    // The picture's state is the play's in both cases.
    EXPECT_EQ(shown.CurrentX(), plain.CurrentX());
    EXPECT_EQ(shown.CurrentY(), plain.CurrentY());
    EXPECT_EQ(shown.FontName(), plain.FontName());
    EXPECT_EQ(shown.DrawMode(), plain.DrawMode());
  }
}

// Two other ways for a play to end, without the setEnabled call of the test above: control returns
// to the event loop after a whole play, or the image is read in the middle of one.
TEST(PicturePlays, APlayEndedByTheEventLoopOrByReadingThePixelsIsResolvedToo) {
  PicturePreview ahead;
  ahead.recordNextPlay();
  PlayPage(ahead, 0xFFFFFF, 0);
  std::shared_ptr<const DrawnPage> drawn = ahead.takeDrawnPage();
  PicturePreview plain;
  PlayPage(plain, 0xFFFFFF, 0);

  PicturePreview byLoop;
  byLoop.setDrawnPageSource([&] { return drawn; });
  PlayPage(byLoop, 0xFFFFFF, 0);
  QApplication::processEvents();
  // The counter is read before image(), because reading the pixels can resolve a play by itself
  // and would hide that the event loop had done it.
  EXPECT_EQ(byLoop.substitutedPlays(), 1);
  EXPECT_TRUE(byLoop.image() == plain.image());

  // Half a play, its pixels read: what was kept is drawn, and the rest of the play draws on.
  PicturePreview halfway;
  halfway.setDrawnPageSource([&] { return drawn; });
  halfway.setWidth(3000);
  halfway.setHeight(2400);
  halfway.Cls();
  halfway.Line(300, 300, 2000, 1200, 0, LineKind::FilledBox);
  // The box covers logical pixels 20 to 133 across and 20 to 80 down (300 / 15, 2000 / 15, 1200 /
  // 15), so (60, 40) is well inside it.
  EXPECT_TRUE(isDark(halfway.image().pixel(60, 40)));
  // This box starts at logical column 140 (2100 / 15), clear of the first. The pixel at (160, 40)
  // can be dark only if drawing went on after the image was read.
  halfway.Line(2100, 300, 2900, 1200, 0, LineKind::FilledBox);
  EXPECT_EQ(halfway.substitutedPlays(), 0);
  // Still one: the box drawn after the read does not count as a second redrawn play.
  EXPECT_EQ(halfway.redrawnPlays(), 1);
  EXPECT_TRUE(isDark(halfway.image().pixel(160, 40)));
}

}  // namespace
}  // namespace folivex::qt
