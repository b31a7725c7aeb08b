// One test page with every primitive, style, mode, fill and font, drawn on the picture and
// printed to PDF. Both renderings are written to the build's artifacts folder so that they can be
// looked at side by side; the test checks that they agree where the two surfaces must agree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <numbers>
#include <string>

#include "folivex/qt/picture_preview.h"
#include "folivex/qt/qt_printer.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

constexpr float kPageWidth = 12240;
constexpr float kPageHeight = 15840;
constexpr float kPi = std::numbers::pi_v<float>;

// Draws the page in page twips; the printer's printable area starts at (ox, oy) of the page.
class TestPage {
 public:
  TestPage(DrawingSurface& s, float ox, float oy) : s_(s), ox_(ox), oy_(oy) {}

  void draw() {
    font("Arial", 16, true);
    text(720, 500, "Folivex test page");
    font("Arial", 8, false);

    // DrawStyle 0 to 6, then DrawWidth 1, 2, 4, 8.
    for (int style = 0; style <= 6; ++style) {
      const float y = 1300 + style * 200.0f;
      text(720, y - 90, "DrawStyle " + std::to_string(style));
      s_.setDrawStyle(style);
      line(2000, y, 5500, y, 0x000000, LineKind::Line);
    }
    s_.setDrawStyle(0);
    for (int i = 0; i < 4; ++i) {
      const int width = 1 << i;
      const float y = 1300 + i * 350.0f;
      text(6200, y - 90, "DrawWidth " + std::to_string(width));
      s_.setDrawWidth(static_cast<std::int16_t>(width));
      line(7600, y, 11400, y, 0x800000, LineKind::Line);
    }
    s_.setDrawWidth(1);

    // Boxes: outline, filled in the line colour, and the eight fill styles.
    text(720, 2900, "B, BF and FillStyle 0 to 7");
    line(720, 3100, 1920, 3900, 0x0000C0, LineKind::Box);
    line(2120, 3100, 3320, 3900, 0x0000C0, LineKind::FilledBox);
    s_.setFillColor(0x008000);
    for (int fill = 0; fill <= 7; ++fill) {
      s_.setFillStyle(fill);
      const float x = 3520 + fill * 1000.0f;
      line(x, 3100, x + 850, 3900, 0x000000, LineKind::Box);
      text(x, 3950, "Fill " + std::to_string(fill));
    }
    s_.setFillStyle(1);

    // Circles: a filled circle, aspect 2 and 0.5, an arc, a pie, a hatched circle, inside solid.
    text(720, 4450, "Circles: filled, aspect 2, aspect 0.5, arc 0..pi/2, pie, hatched, wide");
    s_.setFillStyle(0);
    s_.setFillColor(0x00C0FF);
    circle(1500, 5500, 700, 0x000080, 0, 0, 1);
    s_.setFillStyle(1);
    circle(3100, 5500, 700, 0x000000, 0, 0, 2);
    circle(4700, 5500, 700, 0x000000, 0, 0, 0.5f);
    circle(6300, 5500, 700, 0x0000FF, 0, kPi / 2, 1);
    s_.setFillStyle(0);
    s_.setFillColor(0x80FF80);
    circle(7900, 5500, 700, 0x006000, -0.5f, -2.5f, 1);
    s_.setFillStyle(7);
    s_.setFillColor(0xFF0000);
    circle(9500, 5500, 700, 0x000000, 0, 0, 1);
    s_.setFillStyle(1);
    s_.setDrawWidth(6);
    s_.setDrawStyle(6);
    circle(11000, 5500, 500, 0x0080FF, 0, 0, 1);
    s_.setDrawStyle(0);
    s_.setDrawWidth(1);

    // PSet with DrawWidth 1 to 8.
    text(720, 6500, "PSet, DrawWidth 1 to 8");
    for (int w = 1; w <= 8; ++w) {
      s_.setDrawWidth(static_cast<std::int16_t>(w));
      pset(3000 + w * 400.0f, 6580, 0x000000);
    }
    s_.setDrawWidth(1);

    // DrawMode 1 to 16: a yellow box over a band that is half black, half white.
    text(720, 7000, "DrawMode 1 to 16 over black / white");
    line(720, 7250, 11520, 7550, 0x000000, LineKind::FilledBox);
    for (int mode = 1; mode <= 16; ++mode) {
      const float x = 720 + (mode - 1) * 675.0f;
      s_.setDrawMode(mode);
      line(x + 60, 7150, x + 560, 7850, 0x00FFFF, LineKind::FilledBox);
      s_.setDrawMode(13);
      text(x + 150, 7900, std::to_string(mode));
    }

    // Fonts and font flags, transparent and opaque text.
    float y = 8500;
    for (const char* name : {"Arial", "Times New Roman", "Courier New", "DejaVu Sans"}) {
      font(name, 12, false);
      text(720, y, std::string(name) + " regular");
      s_.setFontBold(true);
      text(4000, y, "bold");
      s_.setFontBold(false);
      s_.setFontItalic(true);
      text(5500, y, "italic");
      s_.setFontItalic(false);
      s_.setFontUnderline(true);
      text(7000, y, "underline");
      s_.setFontUnderline(false);
      s_.setFontStrikethru(true);
      text(8800, y, "strike");
      s_.setFontStrikethru(false);
      y += 400;
    }
    line(720, 10200, 11520, 10700, 0xC0C0C0, LineKind::FilledBox);
    font("Arial", 14, false);
    s_.setForeColor(0x0000C0);
    text(900, 10300, "transparent on grey");
    s_.setFontTransparent(false);
    text(6500, 10300, "opaque on grey");
    s_.setFontTransparent(true);
    s_.setForeColor(0);

    // Colours: RGB values and system colours.
    font("Arial", 8, false);
    text(720, 11000, "Colours: red, green, blue, grey, button face, highlight, window text");
    const std::int32_t colours[] = {0x0000FF,
                                    0x00FF00,
                                    0xFF0000,
                                    0x808080,
                                    static_cast<std::int32_t>(0x8000000Fu),
                                    static_cast<std::int32_t>(0x8000000Du),
                                    static_cast<std::int32_t>(0x80000008u)};
    for (int i = 0; i < 7; ++i) {
      const float x = 720 + i * 1500.0f;
      line(x, 11300, x + 1300, 12100, colours[i], LineKind::FilledBox);
    }

    // The printable area's corners, a quarter inch inside the sheet.
    line(360, 360, kPageWidth - 360, kPageHeight - 360, 0x000000, LineKind::Box);
  }

 private:
  void font(const char* name, float size, bool bold) {
    s_.setFontName(name);
    s_.setFontSize(size);
    s_.setFontBold(bold);
  }
  void text(float x, float y, const std::string& t) {
    s_.setCurrentX(x - ox_);
    s_.setCurrentY(y - oy_);
    s_.Print(t);
  }
  void line(float x1, float y1, float x2, float y2, std::int32_t c, LineKind k) {
    s_.Line(x1 - ox_, y1 - oy_, x2 - ox_, y2 - oy_, c, k);
  }
  void circle(float x, float y, float r, std::int32_t c, float start, float end, float aspect) {
    // As the control plays it: the end shortened a little, a full turn by default.
    const float e = (start == 0 && end == 0) ? 6.27918545f : end;
    s_.Circle(x - ox_, y - oy_, r, c, start, e * 0.9993633884f, aspect);
  }
  void pset(float x, float y, std::int32_t c) { s_.PSet(x - ox_, y - oy_, c); }

  DrawingSurface& s_;
  float ox_, oy_;
};

QColor pixelAtTwips(const QImage& image, float x, float y) {
  return image.pixelColor(static_cast<int>(x / 15), static_cast<int>(y / 15));
}

TEST(TestPage, ScreenAndPrintedPagesAreWrittenAndAgreeOnSolidAreas) {
  const QString artifacts = QStringLiteral(FOLIVEX_ARTIFACTS_DIR);
  ASSERT_TRUE(QDir().mkpath(artifacts));

  PicturePreview pic;
  pic.setWidth(kPageWidth);
  pic.setHeight(kPageHeight);
  pic.Scale(0, 0, kPageWidth, kPageHeight);
  TestPage(pic, 0, 0).draw();
  pic.show();
  const QImage screen = pic.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString screenPng = artifacts + QStringLiteral("/test-page-screen.png");
  ASSERT_TRUE(screen.save(screenPng));

  QTemporaryDir dir;
  QtPrinter printer(PrinterDestination::pdfFiles(dir.filePath("test-page.pdf").toStdString()));
  printer.setColorMode(2);
  const float ox = (printer.Width() - printer.ScaleWidth()) / 2;
  const float oy = (printer.Height() - printer.ScaleHeight()) / 2;
  TestPage(printer, ox, oy).draw();
  printer.EndDoc();
  ASSERT_EQ(printer.writtenFiles().size(), 1u);
  const QString pdf = QString::fromStdString(printer.writtenFiles()[0]);
  QFile::remove(artifacts + QStringLiteral("/test-page.pdf"));
  ASSERT_TRUE(QFile::copy(pdf, artifacts + QStringLiteral("/test-page.pdf")));
  const QImage paper = testing::renderPdfPage(pdf, 1, 96);
  ASSERT_TRUE(paper.save(artifacts + QStringLiteral("/test-page-printed.png")));

  ASSERT_EQ(screen.size(), QSize(816, 1056));
  ASSERT_EQ(paper.size(), screen.size());
  // Solid areas: the BF box, the filled circle, the colour boxes, the grey band, and the
  // copy-pen box over the black band.
  const struct {
    float x, y;
  } solid[] = {{2720, 3500},  {1500, 5500},  {1370, 11700}, {2870, 11700},
               {4370, 11700}, {5870, 11700}, {6000, 10650}, {720 + 12 * 675 + 310, 7400}};
  for (const auto& p : solid) {
    const QColor a = pixelAtTwips(screen, p.x, p.y);
    const QColor b = pixelAtTwips(paper, p.x, p.y);
    EXPECT_NEAR(a.red(), b.red(), 8) << p.x << "," << p.y;
    EXPECT_NEAR(a.green(), b.green(), 8) << p.x << "," << p.y;
    EXPECT_NEAR(a.blue(), b.blue(), 8) << p.x << "," << p.y;
    EXPECT_NE(a, QColor(Qt::white)) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace folivex::qt
