// Real pixels on the preview picture: what the drawing model puts where.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <tuple>
#include <vector>

#include "folivex/qt/picture_preview.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

using testing::boundsOf;
using testing::countIn;
using testing::isDark;
using testing::isWhite;

constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;
constexpr double kPi = std::numbers::pi;
// The control shortens every end angle by this factor before drawing.
constexpr float kEndFactor = 0.9993633884f;

bool isRed(QRgb p) {
  return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool isBlue(QRgb p) {
  return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}

// A 400 x 300 pixel picture (6000 x 4500 twips at 15 twips per pixel), white.
class PictureDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_DOUBLE_EQ(pic.twipsPerPixelX(), 15.0);
    pic.setWidth(6000);
    pic.setHeight(4500);
    ASSERT_EQ(pic.image().size(), QSize(400, 300));
  }
  const QImage& img() const { return pic.image(); }

  PicturePreview pic;
};

struct ZoomCase {
  float zoom;
  int row;     // the pixel row the line must land on
  int firstX;  // its first and last pixel
  int lastX;
};

class PictureLineAtZoom : public ::testing::TestWithParam<ZoomCase> {};

// The preview sizes the picture to the zoomed page, scales it to the zoomed twips and multiplies
// every coordinate by the zoom; a line then lands on the zoomed pixel row.
TEST_P(PictureLineAtZoom, LandsOnTheZoomedPixelRow) {
  const ZoomCase c = GetParam();
  PicturePreview pic;
  const float pageWidth = 12240, pageHeight = 15840;
  pic.setWidth(pageWidth * c.zoom);
  pic.setHeight(pageHeight * c.zoom);
  pic.Scale(0, 0, pageWidth * c.zoom, pageHeight * c.zoom);
  pic.Line(1500 * c.zoom, 1500 * c.zoom, 3000 * c.zoom, 1500 * c.zoom, kBlack, LineKind::Line);

  const QRect ink = boundsOf(pic.image(), isDark);
  EXPECT_EQ(ink.top(), c.row);
  EXPECT_EQ(ink.bottom(), c.row);
  EXPECT_NEAR(ink.left(), c.firstX, 1);
  EXPECT_NEAR(ink.right(), c.lastX, 1);
  EXPECT_EQ(pic.CurrentX(), 3000 * c.zoom);
  EXPECT_EQ(pic.CurrentY(), 1500 * c.zoom);
}

INSTANTIATE_TEST_SUITE_P(Zooms, PictureLineAtZoom,
                         ::testing::Values(ZoomCase{1.0f, 100, 100, 200},
                                           ZoomCase{0.5f, 50, 50, 100},
                                           ZoomCase{2.0f, 200, 200, 400}));

// Lines in every direction and length, at pen widths 1 to 3, put exactly the pixels of Qt's own
// aliased line with a cosmetic pen of that width (flat ends at one pixel, round ones above), so
// that a line on the preview looks as any Qt program draws it; drawn twice in Xor Pen each is
// gone again, so no pixel is touched twice.
TEST_F(PictureDrawing, LinesPutTheSamePixelsAsQtsAliasedLine) {
  std::uint32_t state = 9;
  auto next = [&state](int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int width = 1; width <= 3; ++width) {
    pic.Cls();
    pic.setDrawMode(13);
    pic.setDrawWidth(static_cast<std::int16_t>(width));
    QImage expected(img().size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter qt(&expected);
    QPen pen(Qt::black, width, Qt::SolidLine, width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::MiterJoin);
    qt.setPen(pen);
    std::vector<std::array<int, 4>> lines;
    for (int i = 0; i < 300; ++i) {
      const int x = 20 + next(360), y = 20 + next(260);
      lines.push_back(
          {x, y, std::clamp(x + next(121) - 60, 0, 399), std::clamp(y + next(121) - 60, 0, 299)});
    }
    for (const auto& l : lines) {
      pic.Line(l[0] * 15.0f, l[1] * 15.0f, l[2] * 15.0f, l[3] * 15.0f, kBlack, LineKind::Line);
      if (l[0] == l[2] && l[1] == l[3])
        qt.drawPoint(l[0], l[1]);
      else
        qt.drawLine(QPointF(l[0], l[1]), QPointF(l[2], l[3]));
    }
    qt.end();
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x)
        differing += (img().pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << "width " << width;

    pic.Cls();
    pic.setDrawMode(7);
    for (int pass = 0; pass < 2; ++pass)
      for (const auto& l : lines)
        pic.Line(l[0] * 15.0f, l[1] * 15.0f, l[2] * 15.0f, l[3] * 15.0f, kRed, LineKind::Line);
    EXPECT_EQ(countIn(img(), img().rect(), [](QRgb p) { return !isWhite(p); }), 0)
        << "width " << width;
  }
}

TEST_F(PictureDrawing, BoxIsAnOutlineAndFilledBoxIsSolidInTheLineColour) {
  pic.Line(300, 300, 1500, 1500, kBlack, LineKind::Box);  // pixels 20..100
  EXPECT_EQ(boundsOf(img(), isDark), QRect(QPoint(20, 20), QPoint(100, 100)));
  EXPECT_TRUE(isDark(img().pixel(20, 60)));
  EXPECT_TRUE(isDark(img().pixel(100, 60)));
  EXPECT_EQ(countIn(img(), QRect(QPoint(21, 21), QPoint(99, 99)), isDark), 0);

  pic.Line(3000, 300, 4500, 1500, kRed, LineKind::FilledBox);  // pixels 200..300, 20..100
  const QRect red = boundsOf(img(), isRed);
  EXPECT_EQ(red, QRect(QPoint(200, 20), QPoint(300, 100)));
  EXPECT_EQ(countIn(img(), red, isRed), red.width() * red.height());
}

TEST_F(PictureDrawing, BoxInsideTakesFillStyleAndFillColour) {
  pic.setFillStyle(0);
  pic.setFillColor(kBlue);
  pic.Line(300, 300, 1500, 1500, kRed, LineKind::Box);
  EXPECT_TRUE(isRed(img().pixel(20, 60)));
  EXPECT_TRUE(isRed(img().pixel(60, 100)));
  EXPECT_EQ(countIn(img(), QRect(QPoint(21, 21), QPoint(99, 99)), isBlue), 79 * 79);
  // The filled box ignores the fill settings.
  pic.Line(3000, 300, 4500, 1500, kRed, LineKind::FilledBox);
  EXPECT_TRUE(isRed(img().pixel(250, 60)));
}

struct StyleCase {
  std::int32_t style;
  double coverage;  // the inked share of the line's pixels
};

// A line of 400 pixels along row or column 50 of a 400 x 400 picture, in either direction.
struct Direction {
  const char* name;
  float x1, y1, x2, y2;
  QRect pixels;
};
const Direction kDirections[] = {
    {"right", 0, 750, 5985, 750, QRect(0, 50, 400, 1)},
    {"left", 5985, 750, 0, 750, QRect(0, 50, 400, 1)},
    {"down", 750, 0, 750, 5985, QRect(50, 0, 1, 400)},
    {"up", 750, 5985, 750, 0, QRect(50, 0, 1, 400)},
};

class PictureDrawStyle : public ::testing::TestWithParam<std::tuple<StyleCase, Direction>> {};

TEST_P(PictureDrawStyle, LeavesItsShareOfGaps) {
  const auto& [style, d] = GetParam();
  PicturePreview pic;
  pic.setWidth(6000);
  pic.setHeight(6000);
  pic.setDrawStyle(style.style);
  pic.Line(d.x1, d.y1, d.x2, d.y2, kBlack, LineKind::Line);
  const double share = countIn(pic.image(), d.pixels, isDark) / 400.0;
  EXPECT_NEAR(share, style.coverage, 0.08);
  EXPECT_EQ(countIn(pic.image(), pic.image().rect(), isDark),
            countIn(pic.image(), d.pixels, isDark));
}

INSTANTIATE_TEST_SUITE_P(Styles, PictureDrawStyle,
                         ::testing::Combine(::testing::Values(StyleCase{0, 1.0}, StyleCase{1, 0.75},
                                                              StyleCase{2, 0.5}, StyleCase{3, 0.5},
                                                              StyleCase{4, 0.625},
                                                              StyleCase{5, 0.0}, StyleCase{6, 1.0}),
                                            ::testing::ValuesIn(kDirections)),
                         [](const auto& info) {
                           return "style" + std::to_string(std::get<0>(info.param).style) + "_" +
                                  std::get<1>(info.param).name;
                         });

// The runs of ink and gap along a line's pixels, from its first point on.
std::vector<int> runsFrom(const QImage& image, QPoint first, QPoint step, int length) {
  std::vector<int> runs;
  bool inked = true;
  int run = 0;
  for (int i = 0; i < length; ++i) {
    const bool dark = isDark(image.pixel(first + step * i));
    if (dark != inked) {
      runs.push_back(run);
      run = 0;
      inked = dark;
    }
    ++run;
  }
  runs.push_back(run);
  return runs;
}

// A dotted line is three pixels of ink and three of gap at 96 dpi, starting with ink at its first
// point, in whichever direction it is drawn.
TEST_F(PictureDrawing, DotsStartAtTheFirstPointAndKeepTheirPitch) {
  pic.setDrawStyle(2);
  pic.Line(150, 150, 150, 1500, kBlack, LineKind::Line);     // column 10, rows 10..100 down
  pic.Line(3000, 1500, 1500, 1500, kBlack, LineKind::Line);  // row 100, columns 200..100 left
  std::vector<int> expected(30, 3);
  expected.push_back(1);
  EXPECT_EQ(runsFrom(img(), {10, 10}, {0, 1}, 91), expected);
  EXPECT_EQ(runsFrom(img(), {200, 100}, {-1, 0}, 101).front(), 3);
  EXPECT_FALSE(isDark(img().pixel(10, 9)));
  EXPECT_FALSE(isDark(img().pixel(10, 101)));
}

// A dotted line that starts and ends far outside the picture keeps the pitch that its first
// point gives it: 600,000 pixels above the picture is a whole number of dot cycles, so row 0
// starts a dot.
TEST_F(PictureDrawing, DotsOfALineFarOutsideThePictureKeepTheirPitch) {
  pic.setDrawStyle(2);
  pic.Line(150, -9'000'000, 150, 9'000'000, kBlack, LineKind::Line);  // column 10
  std::vector<int> expected(100, 3);
  EXPECT_EQ(runsFrom(img(), {10, 0}, {0, 1}, 300), expected);
  pic.Cls();
  pic.Line(9'000'000, 1500, -9'000'000, 1500, kBlack, LineKind::Line);  // row 100, leftwards
  // The last column lies 600,000 - 399 = 599,601 pixels from the first point: 99,933 cycles
  // and 3 pixels, the start of a gap of three; a dot follows it.
  const std::vector<int> fromRight = runsFrom(img(), {399, 100}, {-1, 0}, 400);
  ASSERT_GE(fromRight.size(), 3u);
  EXPECT_EQ(fromRight[0], 0);  // no ink at the last column
  EXPECT_EQ(fromRight[1], 3);
  EXPECT_EQ(fromRight[2], 3);
}

// Each pixel of a dashed line is touched once: drawn twice in Xor Pen it is gone.
TEST_F(PictureDrawing, DashedLineInXorPenTwiceLeavesNothing) {
  pic.setDrawMode(7);
  pic.setDrawStyle(3);
  for (int i = 0; i < 2; ++i) {
    pic.Line(150, 150, 150, 4000, kRed, LineKind::Line);
    pic.Line(150, 3000, 5000, 3000, kRed, LineKind::Line);
  }
  EXPECT_EQ(countIn(img(), img().rect(), [](QRgb p) { return !isWhite(p); }), 0);
  pic.Line(150, 150, 150, 4000, kRed, LineKind::Line);
  EXPECT_GT(countIn(img(), img().rect(), [](QRgb p) { return !isWhite(p); }), 50);
}

TEST_F(PictureDrawing, InsideSolidKeepsAWidePenInsideTheBox) {
  pic.setDrawWidth(7);
  pic.Line(300, 300, 1500, 1500, kBlack, LineKind::Box);  // pixels 20..100
  EXPECT_EQ(boundsOf(img(), isDark), QRect(QPoint(17, 17), QPoint(103, 103)));
  pic.Cls();
  pic.setDrawStyle(6);
  pic.Line(300, 300, 1500, 1500, kBlack, LineKind::Box);
  EXPECT_EQ(boundsOf(img(), isDark), QRect(QPoint(20, 20), QPoint(100, 100)));
}

// A background of one colour, then a 10-pixel-wide box drawn in another colour with each draw
// mode: the pixels must be the raster operation of the two.
struct ModeCase {
  std::int32_t mode;
  QRgb (*expected)(QRgb pen, QRgb dst);
};

QRgb rgb(unsigned v) {
  return 0xFF000000u | (v & 0xFFFFFFu);
}

class PictureDrawMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PictureDrawMode, CombinesPenAndPixelsAsTheRasterOperation) {
  PicturePreview pic;
  pic.setWidth(1500);
  pic.setHeight(1500);
  const std::int32_t background = 0x906030;  // r 0x30, g 0x60, b 0x90
  const std::int32_t pen = 0x550FF0;         // r 0xF0, g 0x0F, b 0x55
  pic.Line(0, 0, 1500, 1500, background, LineKind::FilledBox);
  pic.setDrawMode(GetParam().mode);
  pic.Line(300, 300, 450, 450, pen, LineKind::FilledBox);  // pixels 20..30
  const QRgb dst = rgb(0x306090), src = rgb(0xF00F55);
  EXPECT_EQ(pic.image().pixel(25, 25), GetParam().expected(src, dst))
      << std::hex << pic.image().pixel(25, 25);
  EXPECT_EQ(pic.image().pixel(50, 50), dst);
}

INSTANTIATE_TEST_SUITE_P(Modes, PictureDrawMode,
                         ::testing::Values(ModeCase{1, [](QRgb, QRgb) { return rgb(0); }},
                                           ModeCase{2,
                                                    [](QRgb s, QRgb d) { return rgb(~(s | d)); }},
                                           ModeCase{4, [](QRgb s, QRgb) { return rgb(~s); }},
                                           ModeCase{6, [](QRgb, QRgb d) { return rgb(~d); }},
                                           ModeCase{7, [](QRgb s, QRgb d) { return rgb(s ^ d); }},
                                           ModeCase{9, [](QRgb s, QRgb d) { return rgb(s & d); }},
                                           ModeCase{11, [](QRgb, QRgb d) { return d; }},
                                           ModeCase{13, [](QRgb s, QRgb) { return s; }},
                                           ModeCase{15, [](QRgb s, QRgb d) { return rgb(s | d); }},
                                           ModeCase{16, [](QRgb, QRgb) { return rgb(0xFFFFFF); }}));

TEST_F(PictureDrawing, ExclusiveOrTwiceRestoresThePixels) {
  pic.setFillStyle(0);
  pic.setFillColor(0x2080C0);
  pic.Circle(3000, 2250, 1200, kRed, 0, 0, 1);
  pic.Line(0, 0, 6000, 4500, 0x00FF00, LineKind::Line);
  const QImage before = img().copy();
  pic.setDrawMode(7);
  pic.setDrawWidth(3);
  for (int pass = 0; pass < 2; ++pass) {
    pic.Line(0, 2250, 6000, 2250, 0x123456, LineKind::Line);
    pic.Line(1500, 1500, 4500, 3000, 0x654321, LineKind::FilledBox);
    pic.PSet(4000, 700, 0xABCDEF);
    if (pass == 0) {
      EXPECT_NE(img(), before);
    }
  }
  EXPECT_EQ(img(), before);
}

// Each hatch leaves its own pattern: the inked pixels of a large box, taken at some phase of the
// 8-pixel cell, follow the style's rule exactly, and no other style's rule fits as well.
struct HatchCase {
  std::int32_t style;
  bool (*inked)(int x, int y);  // for a cell at phase 0
};

class PictureHatch : public ::testing::TestWithParam<HatchCase> {};

bool fitsAtSomePhase(const QImage& image, QRect area, bool (*rule)(int, int)) {
  for (int py = 0; py < 8; ++py) {
    for (int px = 0; px < 8; ++px) {
      bool all = true;
      for (int y = area.top(); all && y <= area.bottom(); ++y) {
        for (int x = area.left(); all && x <= area.right(); ++x) {
          all = isDark(image.pixel(x, y)) == rule(x + px, y + py);
        }
      }
      if (all) return true;
    }
  }
  return false;
}

const HatchCase kHatches[] = {
    {2, [](int, int y) { return y % 8 == 0; }},
    {3, [](int x, int) { return x % 8 == 0; }},
    {4, [](int x, int y) { return (x + y) % 8 == 7; }},
    {5, [](int x, int y) { return (x - y + 64) % 8 == 0; }},
    {6, [](int x, int y) { return x % 8 == 0 || y % 8 == 0; }},
    {7, [](int x, int y) { return (x + y) % 8 == 7 || (x - y + 64) % 8 == 0; }},
};

TEST_P(PictureHatch, LeavesItsOwnPattern) {
  PicturePreview pic;
  pic.setWidth(3000);
  pic.setHeight(3000);
  pic.setFillStyle(GetParam().style);
  pic.setFillColor(kBlack);
  pic.setDrawStyle(5);  // no outline: only the hatch
  pic.Line(150, 150, 2850, 2850, kBlack, LineKind::Box);
  const QRect inside(QPoint(20, 20), QPoint(170, 170));
  EXPECT_GT(countIn(pic.image(), inside, isDark), 100);
  for (const HatchCase& other : kHatches) {
    EXPECT_EQ(fitsAtSomePhase(pic.image(), inside, other.inked), other.style == GetParam().style)
        << "rule of style " << other.style;
  }
}

INSTANTIATE_TEST_SUITE_P(Hatches, PictureHatch, ::testing::ValuesIn(kHatches));

TEST_F(PictureDrawing, CircleReachesCentrePlusAndMinusRadius) {
  pic.Circle(3000, 2250, 1500, kBlack, 0, 6.27918545f * kEndFactor, 1);  // centre 200,150 r 100
  EXPECT_EQ(boundsOf(img(), isDark), QRect(QPoint(100, 50), QPoint(300, 250)));
  EXPECT_TRUE(isWhite(img().pixel(200, 150)));
}

TEST_F(PictureDrawing, AspectTwoMakesTheEllipseTwiceAsHighAsWide) {
  pic.Circle(3000, 2250, 1500, kBlack, 0, 0, 2);
  const QRect ink = boundsOf(img(), isDark);
  EXPECT_EQ(ink.top(), 50);
  EXPECT_EQ(ink.bottom(), 250);
  EXPECT_NEAR(ink.width(), 101, 1);
  EXPECT_EQ(ink.center().x(), 200);
  pic.Cls();
  pic.Circle(3000, 2250, 1500, kBlack, 0, 0, 0.5f);
  const QRect flat = boundsOf(img(), isDark);
  EXPECT_EQ(flat.left(), 100);
  EXPECT_EQ(flat.right(), 300);
  EXPECT_NEAR(flat.height(), 101, 1);
}

TEST_F(PictureDrawing, ArcFromZeroToHalfPiCoversOnlyTheUpperRightQuarter) {
  pic.Circle(3000, 2250, 1500, kBlack, 0, static_cast<float>(kPi / 2) * kEndFactor, 1);
  const QRect ink = boundsOf(img(), isDark);
  EXPECT_GE(ink.left(), 199);
  EXPECT_LE(ink.bottom(), 151);
  EXPECT_NEAR(ink.right(), 300, 1);  // starts at (centre + r, centre)
  EXPECT_NEAR(ink.top(), 50, 1);     // ends near the top
}

TEST_F(PictureDrawing, NegativeAnglesDrawTheRadiiAndCloseAFilledPie) {
  pic.setFillStyle(0);
  pic.setFillColor(kBlue);
  pic.Circle(3000, 2250, 1500, kRed, -0.001f, static_cast<float>(-kPi / 2), 1);
  EXPECT_TRUE(isRed(img().pixel(250, 150)));    // the radius to the start, along +x
  EXPECT_TRUE(isRed(img().pixel(200, 100)));    // the radius to the end, up
  EXPECT_TRUE(isBlue(img().pixel(230, 120)));   // inside the wedge
  EXPECT_TRUE(isWhite(img().pixel(170, 180)));  // outside it
}

TEST_F(PictureDrawing, NearlyFullTurnAsTheControlSendsItIsAFilledCircle) {
  pic.setFillStyle(0);
  pic.setFillColor(kBlue);
  pic.Circle(3000, 2250, 1500, kRed, 0, 6.27918545f * kEndFactor, 1);
  EXPECT_TRUE(isBlue(img().pixel(200, 150)));
  EXPECT_TRUE(isRed(img().pixel(300, 150)));
  pic.Cls();
  pic.Circle(3000, 2250, 1500, kRed, 0, static_cast<float>(kPi), 1);  // half: an arc, no fill
  EXPECT_EQ(countIn(img(), img().rect(), isBlue), 0);
}

TEST_F(PictureDrawing, PSetIsAsWideAsDrawWidth) {
  pic.PSet(1500, 1500, kBlack);
  EXPECT_EQ(boundsOf(img(), isDark), QRect(100, 100, 1, 1));
  pic.Cls();
  pic.setDrawWidth(5);
  pic.PSet(1500, 1500, kBlack);
  const QRect dot = boundsOf(img(), isDark);
  EXPECT_NEAR(dot.width(), 5, 1);
  EXPECT_NEAR(dot.height(), 5, 1);
  EXPECT_TRUE(dot.contains(100, 100));
  EXPECT_EQ(pic.CurrentX(), 1500);
}

TEST_F(PictureDrawing, WidePenIsWidePixels) {
  pic.setDrawWidth(5);
  pic.Line(300, 1500, 4500, 1500, kBlack, LineKind::Line);
  const QRect ink = boundsOf(img(), isDark, QRect(150, 0, 50, 300));
  EXPECT_EQ(ink.height(), 5);
}

TEST_F(PictureDrawing, ColoursHaveRedInTheLowByte) {
  pic.Line(0, 0, 1500, 1500, 0x0000FF, LineKind::FilledBox);
  pic.Line(1500, 0, 3000, 1500, 0x00FF00, LineKind::FilledBox);
  pic.Line(3000, 0, 4500, 1500, 0xFF0000, LineKind::FilledBox);
  EXPECT_EQ(img().pixel(50, 50), qRgb(255, 0, 0));
  EXPECT_EQ(img().pixel(150, 50), qRgb(0, 255, 0));
  EXPECT_EQ(img().pixel(250, 50), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace folivex::qt

namespace folivex::qt {
namespace {

// The picture keeps its painter open from one drawing call to the next; what was read before a
// drawing, a clear or a resize must not change with it.
TEST_F(PictureDrawing, AnImageReadBetweenDrawingsKeepsWhatItShowed) {
  pic.Line(0, 1500, 6000, 1500, kBlack, LineKind::Line);  // row 100
  const QImage afterFirst = img();
  pic.Line(0, 3000, 6000, 3000, kBlack, LineKind::Line);  // row 200
  EXPECT_TRUE(isDark(afterFirst.pixel(200, 100)));
  EXPECT_TRUE(isWhite(afterFirst.pixel(200, 200)));
  EXPECT_TRUE(isDark(img().pixel(200, 200)));

  const QImage beforeClear = img();
  pic.Cls();
  pic.Line(0, 750, 6000, 750, kRed, LineKind::Line);  // row 50, on the cleared picture
  EXPECT_TRUE(isDark(beforeClear.pixel(200, 200)));
  EXPECT_TRUE(isWhite(beforeClear.pixel(200, 50)));
  EXPECT_TRUE(isWhite(img().pixel(200, 100)));
  EXPECT_TRUE(isRed(img().pixel(200, 50)));

  // A resize between two drawings keeps the first and takes the second on the new image.
  pic.setHeight(6000);
  pic.Line(0, 5250, 6000, 5250, kBlue, LineKind::Line);  // row 350, only on the taller image
  ASSERT_EQ(img().size(), QSize(400, 400));
  EXPECT_TRUE(isRed(img().pixel(200, 50)));
  EXPECT_TRUE(isBlue(img().pixel(200, 350)));
}

}  // namespace
}  // namespace folivex::qt
