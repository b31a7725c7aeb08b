// The printer's PDF jobs, read back with pdfinfo, pdftotext and pdftoppm.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "folivex/qt/picture_preview.h"
#include "folivex/qt/qt_printer.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

using testing::countIn;
using testing::isDark;
using testing::pdfPages;
using testing::pdfWords;
using testing::renderPdfPage;

// Prints jobs into PDF files in a temporary directory and reads the files back as page sizes,
// words with their boxes, or rendered images. A test draws, ends the job with EndDoc and only then
// takes the file's name from writtenFiles(), because the printer adds a number to the name it was
// given. Drawing positions are twips from the corner of the printable area, which lies 360 twips
// inside the sheet, so a position on the sheet in points is (twips + 360) / 20. The parameterised
// fixtures for colour modes and tiny sheets derive from this one and share its directory and
// helpers.
class PrinterPdf : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QtPrinter makePrinter(const char* name = "job.pdf") const {
    return QtPrinter(PrinterDestination::pdfFiles(path(name).toStdString()));
  }
  static QString file(const std::string& name) { return QString::fromStdString(name); }

  QTemporaryDir dir;
};

TEST_F(PrinterPdf, PagesOfDifferentSizesInOneJobKeepTheirSizes) {
  QtPrinter printer(PrinterDestination::pdfFiles(path("sizes.pdf").toStdString()));
  printer.setPaperSize(1);
  printer.setOrientation(1);
  printer.Line(0, 0, 1440, 1440, 0, LineKind::Line);
  // The setup that follows belongs to the new page and must leave the finished one alone. Each
  // page also gets a line, since a sheet with nothing on it is not written.
  printer.NewPage();
  printer.setPaperSize(9);
  printer.setOrientation(2);
  printer.Line(0, 0, 1440, 1440, 0, LineKind::Line);
  printer.NewPage();
  // The orientation is still 2 from the page before, so a width above the height stands. 14400 and
  // 7200 twips are 720 and 360 points.
  printer.setWidth(14400);  // 10 x 5 inches
  printer.setHeight(7200);
  printer.Line(0, 0, 1440, 1440, 0, LineKind::Line);
  printer.EndDoc();

  ASSERT_EQ(printer.writtenFiles().size(), 1u);
  const auto pages = pdfPages(file(printer.writtenFiles()[0]));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NEAR(pages[0].widthPoints, 612, 1);
  EXPECT_NEAR(pages[0].heightPoints, 792, 1);
  EXPECT_NEAR(pages[1].widthPoints, 842, 1);
  EXPECT_NEAR(pages[1].heightPoints, 595, 1);
  EXPECT_NEAR(pages[2].widthPoints, 720, 1);
  EXPECT_NEAR(pages[2].heightPoints, 360, 1);
}

TEST_F(PrinterPdf, EachEndDocWritesOneMoreCompleteNumberedFile) {
  QtPrinter printer = makePrinter("report.pdf");
  std::vector<std::string> told;
  printer.setJobWrittenHandler([&](const std::string& name) { told.push_back(name); });
  // A file of an earlier run keeps its contents: its number is skipped.
  QFile earlier(path("report-1.pdf"));
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier");
  earlier.close();

  for (int job = 1; job <= 2; ++job) {
    // The first job has one page and the second two, so the page counts below show that neither
    // file holds pages of the other.
    for (int page = 0; page < job; ++page) {
      // Called between pages only; EndDoc finishes the last one.
      if (page > 0) printer.NewPage();
      printer.setCurrentX(720);
      printer.setCurrentY(720);
      printer.Print("Job " + std::to_string(job));
    }
    // Drawing alone started the job; there is no call to begin one.
    EXPECT_TRUE(printer.jobActive());
    printer.EndDoc();
    EXPECT_FALSE(printer.jobActive());
    ASSERT_EQ(printer.writtenFiles().size(), static_cast<std::size_t>(job));
  }

  // The handler heard of the same files in the same order as writtenFiles() lists them.
  EXPECT_EQ(told, printer.writtenFiles());
  // The number goes before the suffix and starts at 1. report-1.pdf is taken, so the two jobs get
  // 2 and 3.
  EXPECT_EQ(file(printer.writtenFiles()[0]), path("report-2.pdf"));
  EXPECT_EQ(file(printer.writtenFiles()[1]), path("report-3.pdf"));
  EXPECT_EQ(pdfPages(file(printer.writtenFiles()[0])).size(), 1u);
  EXPECT_EQ(pdfPages(file(printer.writtenFiles()[1])).size(), 2u);
  // Still the seven bytes of "earlier".
  EXPECT_EQ(QFileInfo(path("report-1.pdf")).size(), 7);
}

TEST_F(PrinterPdf, NoBlankSheetsAndNoEmptyFiles) {
  QtPrinter printer = makePrinter("blank.pdf");
  printer.NewPage();  // before anything was drawn
  printer.EndDoc();   // on a job where nothing was drawn
  EXPECT_TRUE(printer.writtenFiles().empty());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

  printer.NewPage();
  printer.PSet(100, 100, 0);
  printer.NewPage();
  printer.NewPage();  // the sheet after the first has nothing on it yet
  printer.PSet(100, 100, 0);
  printer.NewPage();
  // This mode leaves the page as it is, so the third sheet counts as blank although Line was
  // called on it.
  printer.setDrawMode(11);
  printer.Line(0, 0, 1000, 1000, 0, LineKind::Line);  // draws nothing
  printer.EndDoc();
  ASSERT_EQ(printer.writtenFiles().size(), 1u);
  // One sheet for each point drawn. The doubled NewPage adds none, and the last sheet is dropped.
  EXPECT_EQ(pdfPages(file(printer.writtenFiles()[0])).size(), 2u);
}

TEST_F(PrinterPdf, TextAppearsAtItsTwipPositionWithinAPoint) {
  QtPrinter printer = makePrinter("text.pdf");
  printer.setFontName("Arial");
  printer.setFontSize(12);
  printer.setCurrentX(1440);
  printer.setCurrentY(2880);
  printer.Print("Folivex");
  printer.setCurrentX(4320);
  printer.setCurrentY(7200);
  printer.setFontName("Courier New");
  printer.Print("Mono");
  printer.EndDoc();

  const auto words = pdfWords(file(printer.writtenFiles().at(0)));
  ASSERT_EQ(words.size(), 2u);
  // The printable area starts 18 points (360 twips) inside the sheet.
  EXPECT_EQ(words[0].text, "Folivex");
  // 1440 twips plus the margin of 360 make 1800, which is 90 points. The second word is expected
  // at 4680 / 20 = 234 points across.
  EXPECT_NEAR(words[0].xMin, (1440 + 360) / 20.0, 1.0);
  // The current position is the top of the text and not its baseline: the top of the word's box is
  // expected at 3240 / 20 = 162 points.
  EXPECT_NEAR(words[0].yMin, (2880 + 360) / 20.0, 1.0);
  EXPECT_EQ(words[1].text, "Mono");
  EXPECT_NEAR(words[1].xMin, (4320 + 360) / 20.0, 1.0);
  EXPECT_NEAR(words[1].yMin, (7200 + 360) / 20.0, 1.0);
  // Measured and printed widths agree.
  printer.setFontName("Arial");
  // Arial had to be selected again because "Mono" was printed in Courier New, and TextWidth
  // measures in the current font. It answers in twips, hence the division by 20.
  EXPECT_NEAR(words[0].xMax - words[0].xMin, printer.TextWidth("Folivex") / 20.0, 1.0);
}

// The texts include letter pairs that fonts often join or kern, such as "fi", "ffl" and "AV",
// where a reused shape with wrong glyph positions would show.
TEST_F(PrinterPdf, TextsPrintedAgainOnALaterPageReadAndLookAsTheFirstTime) {
  // The second page's texts are drawn from the shapes kept of the first page's.
  const std::vector<std::string> texts = {"Mooring rope, 20 m", "fi ffl office", "AV Wa To",
                                          "$1,234.56", "Total"};
  QtPrinter printer = makePrinter("again.pdf");
  printer.setFontName("Arial");
  printer.setFontSize(11);
  for (int page = 0; page < 2; ++page) {
    if (page == 1) printer.NewPage();
    float y = 1440;
    for (const std::string& text : texts) {
      printer.setCurrentX(1440);
      printer.setCurrentY(y);
      printer.Print(text);
      // 600 twips are 30 points, enough to keep lines of 11 point text apart.
      y += 600;
    }
  }
  printer.EndDoc();
  const QString pdf = file(printer.writtenFiles().at(0));
  const auto words = pdfWords(pdf);  // both pages' words, the first page's first
  // Both pages hold the same words, so the total is even and the second page starts at the middle
  // of the list.
  ASSERT_EQ(words.size() % 2, 0u);
  const std::size_t half = words.size() / 2;
  QStringList firstPage;
  for (std::size_t i = 0; i < half; ++i) firstPage << words[i].text;
  // Checks the first page on its own; otherwise two pages with the same mistake would pass the
  // comparison below.
  EXPECT_EQ(firstPage.join(' '), "Mooring rope, 20 m fi ffl office AV Wa To $1,234.56 Total");
  for (std::size_t i = 0; i < half; ++i) {
    const auto& a = words[i];
    const auto& b = words[half + i];
    EXPECT_EQ(b.text, a.text);
    // Exact equality is meant: word boxes are relative to their page, and both pages were printed
    // at the same positions.
    EXPECT_DOUBLE_EQ(b.xMin, a.xMin);
    EXPECT_DOUBLE_EQ(b.yMin, a.yMin);
    EXPECT_DOUBLE_EQ(b.xMax, a.xMax);
  }
  // The words cover text and boxes only. Comparing the rendered pages also catches glyphs that
  // look different.
  EXPECT_EQ(renderPdfPage(pdf, 2, 72), renderPdfPage(pdf, 1, 72));
}

struct ColourModeCase {
  std::int16_t mode;
  bool grey;
};

class PrinterColourMode : public PrinterPdf,
                          public ::testing::WithParamInterface<ColourModeCase> {};

TEST_P(PrinterColourMode, GreyScaleGreysARedBox) {
  QtPrinter printer = makePrinter("colour.pdf");
  printer.setColorMode(GetParam().mode);
  printer.Line(1440, 1440, 4320, 4320, 0x0000FF, LineKind::FilledBox);
  printer.EndDoc();
  const QImage page = renderPdfPage(file(printer.writtenFiles().at(0)), 1, 72);
  // The box runs from 1440 to 4320 twips, so its middle is 2880. At 72 dpi a pixel is a point,
  // which puts the centre at 3240 / 20 = 162 both ways.
  const QRgb centre = page.pixel((2880 + 360) / 20, (2880 + 360) / 20);
  if (GetParam().grey) {
    EXPECT_EQ(qRed(centre), qGreen(centre));
    EXPECT_EQ(qGreen(centre), qBlue(centre));
    // Equal channels would also fit bare white paper, so the grey must be clearly darker than
    // that.
    EXPECT_LT(qRed(centre), 200);
  } else {
    EXPECT_GT(qRed(centre), 200);
    EXPECT_LT(qGreen(centre), 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PrinterColourMode,
                         ::testing::Values(ColourModeCase{1, true}, ColourModeCase{2, false}));

// The rows of a horizontal hatch that are inked, within a column of the image.
std::vector<int> inkedRows(const QImage& image, int x, int top, int bottom) {
  std::vector<int> rows;
  for (int y = top; y <= bottom; ++y) {
    // A dark row directly below the last one kept is not kept again: a line inked on rows 10 and
    // 11 counts once, as 10. This way rows holds line starts whose differences are the spacing.
    if (isDark(image.pixel(x, y)) && (rows.empty() || rows.back() != y - 1)) rows.push_back(y);
  }
  return rows;
}

TEST_F(PrinterPdf, HatchLinesAreSpacedAsOnScreen) {
  for (std::int16_t quality : {-1, -4}) {  // 150 and 1200 dpi
    QtPrinter printer = makePrinter("hatch.pdf");
    printer.setPrintQuality(quality);
    printer.setFillStyle(2);
    printer.setDrawStyle(5);
    printer.Line(1440, 1440, 4320, 4320, 0, LineKind::Box);
    printer.EndDoc();
    // Rendered at the screen's 96 dpi the lines must be 8 pixels apart, as on the picture.
    const QImage page = renderPdfPage(file(printer.writtenFiles().back()), 1, 96);
    // The middle of the box at 96 dpi: 3240 * 96 / 1440 = 216. The rows searched are 122 to 310,
    // two pixels inside the top and bottom edges, so that the box's edges are not taken for hatch
    // lines.
    const int x = (2880 + 360) * 96 / 1440;
    const auto rows =
        inkedRows(page, x, (1440 + 360) * 96 / 1440 + 2, (4320 + 360) * 96 / 1440 - 2);
    // About 23 lines fit at 8 pixels apart. Without this check an empty list would pass the loop
    // below.
    ASSERT_GE(rows.size(), 10u) << "quality " << quality;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      // 8 pixels at 96 dpi are 12.5 dots at 150 dpi, so a line may land a pixel off after
      // rendering.
      EXPECT_NEAR(rows[i] - rows[i - 1], 8, 1) << "quality " << quality;
    }
  }
  PicturePreview pic;
  pic.setWidth(6000);
  pic.setHeight(6000);
  pic.setFillStyle(2);
  pic.setDrawStyle(5);
  pic.Line(1440, 1440, 4320, 4320, 0, LineKind::Box);
  // On the picture the box covers pixels 96 to 288, with no margin to add. Column 200 and rows 100
  // to 280 lie inside it.
  const auto rows = inkedRows(pic.image(), 200, 100, 280);
  ASSERT_GE(rows.size(), 10u);
  EXPECT_EQ(rows[1] - rows[0], 8);
}

TEST_F(PrinterPdf, DrawModesWithoutPixelsBelowAreEmulated) {
  QtPrinter printer = makePrinter("modes.pdf");
  const std::int32_t modes[] = {1, 4, 13, 16, 7};
  printer.Line(0, 0, 11520, 1440, 0x808080, LineKind::FilledBox);  // a grey band to draw over
  for (int i = 0; i < 5; ++i) {
    printer.setDrawMode(modes[i]);
    // Boxes are 1440 wide and 2160 apart. The last ends at 720 + 4 * 2160 + 1440 = 10800, still on
    // the grey band of 11520.
    const float x = 720.0f + i * 2160;
    printer.Line(x, 360, x + 1440, 1080, 0x00FFFF, LineKind::FilledBox);  // yellow
  }
  printer.EndDoc();
  const QImage page = renderPdfPage(file(printer.writtenFiles().at(0)), 1, 72);
  // The centre of box i: its left edge, half its width of 720 and the margin of 360. Box 0 is read
  // at 1800 / 20 = 90 across and 1080 / 20 = 54 down.
  auto at = [&](int i) { return page.pixel((720 + i * 2160 + 720 + 360) / 20, (720 + 360) / 20); };
  EXPECT_EQ(at(0), qRgb(0, 0, 0));        // black
  EXPECT_EQ(at(1), qRgb(0, 0, 255));      // the inverted pen: blue
  EXPECT_EQ(at(2), qRgb(255, 255, 0));    // copy pen
  EXPECT_EQ(at(3), qRgb(255, 255, 255));  // white
  EXPECT_EQ(at(4), qRgb(255, 255, 0));    // exclusive-or cannot be: drawn as a copy pen
}

// A sheet given in twips, and the PDF page it must become (in points).
struct TinySheet {
  // Used unchanged as the test's name, so it must be letters and digits without spaces.
  const char* what;
  float widthTwips, heightTwips;
  double widthPoints, heightPoints;
};

class PrinterTinySheet : public PrinterPdf, public ::testing::WithParamInterface<TinySheet> {};

TEST_F(PrinterPdf, AWidthAndAHeightSetWithTheOrientationInBetweenMakeOneSheet) {
  // As a section of its own size is set up: the width, the orientation asked for again (the
  // offsets are worked out between the two), then the height.
  QtPrinter printer = makePrinter("sized.pdf");
  printer.setWidth(30000);
  printer.setOrientation(1);
  printer.setHeight(20000);
  EXPECT_EQ(printer.Width(), 20000);  // turned upright: the sheet is a portrait one
  EXPECT_EQ(printer.Height(), 30000);
  // Turning the sheet swaps the sides and loses neither size, so the width first asked for is
  // back.
  printer.setOrientation(2);
  EXPECT_EQ(printer.Width(), 30000);
  printer.PSet(100, 100, 0);
  printer.EndDoc();
  ASSERT_EQ(printer.writtenFiles().size(), 1u);
  const auto pages = pdfPages(file(printer.writtenFiles()[0]));
  ASSERT_EQ(pages.size(), 1u);
  // 30000 and 20000 twips divided by 20. The narrow tolerance rules out a sheet snapped to a
  // nearby standard size.
  EXPECT_NEAR(pages[0].widthPoints, 1500, 0.01);
  EXPECT_NEAR(pages[0].heightPoints, 1000, 0.01);
}

TEST_P(PrinterTinySheet, IsAtLeastOnePointEachWay) {
  QtPrinter printer = makePrinter("tiny.pdf");
  // A sheet wider than high is a landscape sheet: the sides follow the orientation.
  if (GetParam().widthTwips > GetParam().heightTwips) printer.setOrientation(2);
  printer.setWidth(GetParam().widthTwips);
  printer.setHeight(GetParam().heightTwips);
  // Something must be drawn, even on a sheet smaller than its own margins, or no file would be
  // written.
  printer.PSet(0, 0, 0);
  printer.EndDoc();
  ASSERT_EQ(printer.writtenFiles().size(), 1u);
  const auto pages = pdfPages(file(printer.writtenFiles()[0]));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].widthPoints, GetParam().widthPoints, 0.01);
  EXPECT_NEAR(pages[0].heightPoints, GetParam().heightPoints, 0.01);
}

// One twip is a twentieth of a point and is raised to a whole point, while 1440 twips stay 72
// points. The last row sits on the limit: 20 twips are exactly one point.
INSTANTIATE_TEST_SUITE_P(Sheets, PrinterTinySheet,
                         ::testing::Values(TinySheet{"OneTwipWide", 1, 1440, 1, 72},
                                           TinySheet{"OneTwipHigh", 1440, 1, 72, 1},
                                           TinySheet{"OneTwipEachWay", 1, 1, 1, 1},
                                           TinySheet{"OnePointEachWay", 20, 20, 1, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace folivex::qt
