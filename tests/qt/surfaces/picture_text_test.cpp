// Text on the preview picture: where Print puts it, where it leaves the position, and the
// measurements the control lays text out with.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "folivex/qt/picture_preview.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

using testing::boundsOf;
using testing::countIn;
using testing::isDark;
using testing::isWhite;

class PictureText : public ::testing::Test {
 protected:
  void SetUp() override {
    pic.setWidth(9000);  // 600 x 300 pixels
    pic.setHeight(4500);
    pic.setFontName("Arial");
    pic.setFontSize(12);
  }
  PicturePreview pic;
};

TEST_F(PictureText, PrintPutsTheTextBelowAndRightOfThePositionAndEndsTheLine) {
  pic.setCurrentX(1500);
  pic.setCurrentY(750);
  const float height = pic.TextHeight("Hxg");
  const float width = pic.TextWidth("Hxg");
  pic.Print("Hxg");
  const QRect ink = boundsOf(pic.image(), isDark);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 100);
  EXPECT_LE(ink.left(), 103);
  EXPECT_GE(ink.top(), 50);
  EXPECT_LE(ink.bottom(), 50 + height / 15);
  EXPECT_LE(ink.right(), 100 + width / 15);
  EXPECT_GT(ink.height(), height / 15 / 2);  // "H" and "g" span most of the cell

  EXPECT_EQ(pic.CurrentX(), 0);
  EXPECT_FLOAT_EQ(pic.CurrentY(), 750 + height);
  pic.Print("");
  EXPECT_FLOAT_EQ(pic.CurrentY(), 750 + 2 * height);
}

TEST_F(PictureText, PrintReturnsToTheLeftEdgeOfAUserScale) {
  pic.Scale(100, 200, 700, 500);  // 1 unit = 1 pixel, origin (100, 200)
  pic.setCurrentX(300);
  pic.setCurrentY(250);
  const float height = pic.TextHeight("A");
  pic.Print("A");
  EXPECT_EQ(pic.CurrentX(), 100);
  EXPECT_FLOAT_EQ(pic.CurrentY(), 250 + height);
  const QRect ink = boundsOf(pic.image(), isDark);
  EXPECT_NEAR(ink.left(), 200, 3);
  EXPECT_GE(ink.top(), 50);
}

TEST_F(PictureText, TextSizeIsMeasuredInTheScaleUnits) {
  const float twipsWide = pic.TextWidth("Folivex");
  const float twipsHigh = pic.TextHeight("Folivex");
  pic.setScaleMode(3);  // pixels
  EXPECT_NEAR(pic.TextWidth("Folivex"), twipsWide / 15, 0.01);
  EXPECT_NEAR(pic.TextHeight("Folivex"), twipsHigh / 15, 0.01);
  pic.setScaleMode(5);  // inches
  EXPECT_NEAR(pic.TextHeight("Folivex"), twipsHigh / 1440, 0.001);
  // 12 points of Arial's metric twin are about 14 points high with its leading.
  EXPECT_NEAR(twipsHigh, 12 * 20 * 1.15, 30);
  EXPECT_FLOAT_EQ(pic.TextHeight("one\ntwo"), 2 * pic.TextHeight("one"));
}

TEST_F(PictureText, ThreeLettersAreThreeTimesAsWideAsOne) {
  for (const char* name : {"Arial", "Courier New", "Times New Roman"}) {
    pic.setFontName(name);
    EXPECT_NEAR(pic.TextWidth("WWW"), 3 * pic.TextWidth("W"), 15) << name;
  }
}

TEST_F(PictureText, BoldIsWiderThanRegular) {
  const float regular = pic.TextWidth("Bold text");
  pic.Print("Bold text");
  const QRect regularInk = boundsOf(pic.image(), isDark);
  pic.Cls();
  pic.setFontBold(true);
  EXPECT_GT(pic.TextWidth("Bold text"), regular);
  pic.Print("Bold text");
  const QRect boldInk = boundsOf(pic.image(), isDark);
  EXPECT_GT(boldInk.width(), regularInk.width());
  EXPECT_GT(countIn(pic.image(), boldInk, isDark), countIn(pic.image(), regularInk, isDark));
}

TEST_F(PictureText, FontSizeScalesTheText) {
  const float at12 = pic.TextWidth("Zoomed");
  pic.setFontSize(6);
  EXPECT_NEAR(pic.TextWidth("Zoomed"), at12 / 2, 30);
  pic.setFontSize(24);
  EXPECT_NEAR(pic.TextWidth("Zoomed"), at12 * 2, 30);
}

TEST_F(PictureText, TextIsDrawnInForeColour) {
  pic.setForeColor(0x0000FF);
  pic.setFontSize(24);
  pic.Print("Red");
  EXPECT_GT(countIn(pic.image(), pic.image().rect(),
                    [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 50 && qBlue(p) < 50; }),
            20);
  EXPECT_EQ(countIn(pic.image(), pic.image().rect(), isDark), 0);
}

TEST_F(PictureText, OpaqueTextFillsItsCellWithTheBackColour) {
  pic.Line(0, 0, 9000, 4500, 0x000000, LineKind::FilledBox);
  pic.setForeColor(0x0000FF);
  pic.setCurrentX(1500);
  pic.setCurrentY(1500);
  const QRect cell(100, 100, static_cast<int>(pic.TextWidth("Cell") / 15),
                   static_cast<int>(pic.TextHeight("Cell") / 15));
  pic.Print("Cell");  // transparent: the black stays around the letters
  EXPECT_EQ(countIn(pic.image(), cell, isWhite), 0);

  pic.setFontTransparent(false);
  pic.setCurrentX(1500);
  pic.setCurrentY(1500);
  pic.Print("Cell");
  EXPECT_GT(countIn(pic.image(), cell, isWhite), cell.width() * cell.height() / 2);
  EXPECT_TRUE(isDark(pic.image().pixel(cell.right() + 3, cell.center().y())));
}

TEST_F(PictureText, TakesAWholeFontObject) {
  StdFont font("Courier New", 20);
  font.setBold(true);
  font.setItalic(true);
  font.setUnderline(true);
  font.setStrikethrough(true);
  pic.setFont(font);
  EXPECT_EQ(pic.FontName(), "Courier New");
  EXPECT_FLOAT_EQ(pic.FontSize(), 20);
  EXPECT_TRUE(pic.FontBold() && pic.FontItalic() && pic.FontUnderline() && pic.FontStrikethru());
  const QFont q = pic.currentFont();
  EXPECT_TRUE(q.bold() && q.italic() && q.underline() && q.strikeOut());
  EXPECT_DOUBLE_EQ(q.pointSizeF(), 20);
}

// A text printed again in the same font comes from the shapes kept of its first print; those,
// and texts that are never kept (other scripts, underlined), must make exactly the pixels that
// QPainter::drawText makes for the same text, font and baseline.
TEST(PictureTextPixels, PrintedTextsMakeTheSamePixelsAsDrawTextTheSecondTimeAsTheFirst) {
  struct Face {
    const char* name;
    float size;
    bool bold, italic, underline;
  };
  const Face faces[] = {
      {"Arial", 10, false, false, false},         {"Arial", 26, true, false, false},
      {"Arial", 10, false, true, false},          {"Courier New", 7, false, false, false},
      {"Times New Roman", 13, true, true, false}, {"Arial", 11, false, false, true}};
  const std::vector<std::string> texts = {"INVOICE",
                                          "Mooring rope, 20 m",
                                          "$1,234.56",
                                          "AV Wa To",
                                          "fi ffl office",
                                          "  two  blanks  ",
                                          "~{|}`^",
                                          "Gr\xc3\xbc\xc3\x9f"
                                          "e, \xc3\xa9t\xc3\xa9"};
  for (qreal ratio : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(ratio);
    PicturePreview pic;
    pic.setDevicePixelRatioOverride(ratio);
    pic.setWidth(9000);  // 600 x 450 logical pixels
    pic.setHeight(6750);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      pic.Cls();
      const QImage& drawn = pic.image();
      QImage expected(drawn.size(), drawn.format());
      expected.setDotsPerMeterX(drawn.dotsPerMeterX());
      expected.setDotsPerMeterY(drawn.dotsPerMeterY());
      expected.fill(Qt::white);
      QPainter painter(&expected);
      int y = 150;
      for (const Face& face : faces) {
        pic.setFontName(face.name);
        pic.setFontSize(face.size);
        pic.setFontBold(face.bold);
        pic.setFontItalic(face.italic);
        pic.setFontUnderline(face.underline);
        QFont font(QString::fromLatin1(face.name));
        font.setPointSizeF(face.size);
        font.setBold(face.bold);
        font.setItalic(face.italic);
        font.setUnderline(face.underline);
        painter.setFont(font);
        const double ascent = QFontMetricsF(font, &expected).ascent();
        int x = 150;
        for (const std::string& text : texts) {
          pic.setCurrentX(static_cast<float>(x));
          pic.setCurrentY(static_cast<float>(y));
          pic.Print(text);
          // Twips to device pixels (15 twips a logical pixel), to the nearest whole one as the
          // picture places what it draws.
          const double left = std::floor(x / 15.0 * ratio + 0.5);
          const double top = std::floor(y / 15.0 * ratio + 0.5);
          painter.drawText(QPointF(left, top + ascent), QString::fromStdString(text));
          x += 1095;  // about 73 pixels: the texts overlap, as kerned letters do
          if (x > 7500) x = 150 + 15 * (round + 1);
        }
        y += 900;
      }
      painter.end();
      ASSERT_EQ(pic.image().size(), expected.size());
      int differing = 0;
      for (int py = 0; py < expected.height(); ++py)
        for (int px = 0; px < expected.width(); ++px)
          if (pic.image().pixel(px, py) != expected.pixel(px, py)) ++differing;
      EXPECT_EQ(differing, 0);
      EXPECT_GT(countIn(pic.image(), pic.image().rect(), isDark), 2000);
    }
  }
}

}  // namespace
}  // namespace folivex::qt
