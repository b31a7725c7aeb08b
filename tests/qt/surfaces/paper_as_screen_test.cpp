// What paper shows of the preview: hatch fills drawn as lines at the screen's spacing and angle,
// and, with widths kept as on screen, lines and points no thinner than in the preview.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "folivex/constants.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_printer.h"
#include "preview_script.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

using testing::countIn;
using testing::isDark;
using testing::renderPdfPage;

// The printer's margins: the printable area starts a quarter inch into the sheet.
constexpr int kMarginTwips = 360;

// The runs of inked pixels along a line of the image from `from`, `steps` steps of (dx, dy):
// the index of each run's middle and its length.
struct InkRun {
  double middle;
  int length;
};
std::vector<InkRun> inkedRuns(const QImage& image, QPoint from, int dx, int dy, int steps) {
  std::vector<InkRun> runs;
  int start = -1;
  for (int i = 0; i <= steps; ++i) {
    const QPoint p = from + QPoint(i * dx, i * dy);
    const bool ink = i < steps && image.rect().contains(p) && qGray(image.pixel(p)) < 160;
    if (ink && start < 0) start = i;
    if (!ink && start >= 0) {
      runs.push_back({(start + i - 1) / 2.0, i - start});
      start = -1;
    }
  }
  return runs;
}

// The PDF's objects written out uncompressed, for reading what its content holds.
QString uncompressed(const QString& pdf) {
  QTemporaryDir dir;
  const QString out = dir.filePath("qdf.pdf");
  QProcess qpdf;
  qpdf.start(QStringLiteral(FOLIVEX_QPDF), {"--qdf", "--object-streams=disable", pdf, out});
  EXPECT_TRUE(qpdf.waitForFinished(60000));
  QFile file(out);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromLatin1(file.readAll());
}

class PaperAsScreen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

struct HatchCase {
  std::int32_t fillStyle;
  // Where the lines are met: walking down a column (dx 0, dy 1) or along a row (dx 1, dy 0).
  int dx, dy;
  // How far a line moves along the walk for one pixel across it: 0 for lines straight across
  // the walk, +1 or -1 for the diagonals.
  int slant;
};

class PaperHatch : public PaperAsScreen, public ::testing::WithParamInterface<HatchCase> {};

TEST_P(PaperHatch, IsLinesAtTheScreensSpacingAndAngleNoPattern) {
  const HatchCase c = GetParam();
  QtPrinter printer(PrinterDestination::pdfFiles(path("hatch.pdf").toStdString()));
  printer.setPrintQuality(-4);  // 1200 dpi
  printer.setWidth(3 * 1440);
  printer.setHeight(3 * 1440);
  printer.setDrawStyle(prvInvisible);
  printer.setFillStyle(c.fillStyle);
  printer.Line(360, 360, 2520, 2520, 0, LineKind::Box);  // 1.5 inches square
  printer.EndDoc();
  ASSERT_EQ(printer.writtenFiles().size(), 1u);
  const QString pdf = QString::fromStdString(printer.writtenFiles()[0]);

  // No bitmap or tiling pattern stands in for the lines.
  const QString objects = uncompressed(pdf);
  EXPECT_FALSE(objects.contains("/PatternType")) << "a tiling pattern in the PDF";
  EXPECT_FALSE(objects.contains("/Subtype /Image")) << "an image in the PDF";

  for (int dpi : {300, 1200}) {
    const QImage page = renderPdfPage(pdf, 1, dpi);
    const double pixel = dpi / 96.0;  // one screen pixel in page pixels
    const int centre = (kMarginTwips + 1440) * dpi / 1440;
    const int start = (kMarginTwips + 360) * dpi / 1440 + static_cast<int>(pixel);
    const int length = 1440 * dpi / 1440;  // an inch inside the box
    const QPoint from = c.dy ? QPoint(centre, start) : QPoint(start, centre);
    const QPoint acrossWalk = c.dy ? QPoint(1, 0) : QPoint(0, 1);
    // The runs wholly inside the walk (the first and the last may be cut short).
    const auto whole = [&](QPoint at) {
      auto runs = inkedRuns(page, at, c.dx, c.dy, length);
      if (runs.size() > 2) runs = std::vector<InkRun>(runs.begin() + 1, runs.end() - 1);
      return runs;
    };
    const auto runs = whole(from);
    // An inch holds 12 cells of 8 screen pixels.
    ASSERT_GE(runs.size(), 9u) << "style " << c.fillStyle << " at " << dpi << " dpi";
    ASSERT_LE(runs.size(), 12u) << "style " << c.fillStyle << " at " << dpi << " dpi";
    for (std::size_t i = 1; i < runs.size(); ++i)
      EXPECT_NEAR(runs[i].middle - runs[i - 1].middle, 8 * pixel, 1.5)
          << "style " << c.fillStyle << " at " << dpi << " dpi";
    // Smooth lines of about one screen pixel, not blocks of a coarse bitmap.
    for (const InkRun& r : runs)
      EXPECT_LE(r.length, 2 * pixel + 2) << "style " << c.fillStyle << " at " << dpi << " dpi";

    // The angle: a few page pixels across the walk, the line has moved by as many along it the
    // way it leans (a diagonal), or not at all (a straight line).
    const InkRun& line = runs[1];
    for (int step : {4, static_cast<int>(2 * pixel)}) {
      const auto moved = whole(from + step * acrossWalk);
      ASSERT_FALSE(moved.empty());
      const double expected = line.middle + step * c.slant;
      double nearest = moved.front().middle;
      for (const InkRun& r : moved) {
        if (std::abs(r.middle - expected) < std::abs(nearest - expected)) nearest = r.middle;
      }
      EXPECT_NEAR(nearest, expected, 1.5)
          << "style " << c.fillStyle << " at " << dpi << " dpi, " << step << " pixels across";
    }
  }
}

// The picture's own cells, read off the screen: "-" rows, "|" columns, "/" up to the right, "\"
// down to the right. Walking down a column from the top, a "/" line is met further up one
// pixel to the right (slant -1), a "\" further down (+1).
INSTANTIATE_TEST_SUITE_P(FillStyles, PaperHatch,
                         ::testing::Values(HatchCase{2, 0, 1, 0}, HatchCase{3, 1, 0, 0},
                                           HatchCase{4, 0, 1, -1}, HatchCase{5, 0, 1, 1}),
                         [](const auto& info) {
                           return "FillStyle" + std::to_string(info.param.fillStyle);
                         });

TEST_F(PaperAsScreen, HatchLinesLeanAsThePicturesCells) {
  // The picture puts "/" for style 4: walking down a column, the next pixel to the right meets
  // the line one row higher.
  PicturePreview pic;
  pic.setWidth(3000);
  pic.setHeight(3000);
  pic.setDrawStyle(prvInvisible);
  pic.setFillStyle(4);
  pic.Line(0, 0, 2880, 2880, 0, LineKind::Box);
  const auto here = inkedRuns(pic.image(), QPoint(60, 20), 0, 1, 100);
  const auto right = inkedRuns(pic.image(), QPoint(61, 20), 0, 1, 100);
  ASSERT_FALSE(here.empty());
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(right.front().middle - here.front().middle, -1);
}

// A line one pixel wide and a point three pixels wide (a line at an inch down, a point at two
// inches down and an inch in), measured at 1200 dpi across the line and the point: kept as on
// screen they are 1/96 and 3/96 inch (12.5 and 37.5 page pixels); as specified they are one and
// three of the printer's pixels.
struct Widths {
  int line;
  int point;
};
// The top left three inches of the page at 1200 dpi (a whole sheet would be half a gigabyte).
QImage topLeftAt1200(const QString& pdf) {
  testing::expectSoundPdf(pdf);
  QTemporaryDir dir;
  const QString prefix = dir.filePath("crop");
  testing::runTool(QStringLiteral(FOLIVEX_PDFTOPPM),
                   {"-png", "-r", "1200", "-f", "1", "-l", "1", "-x", "0", "-y", "0", "-W", "3600",
                    "-H", "3600", "-singlefile", pdf, prefix});
  return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}
// `origin`: where the drawing's coordinates start on the sheet, in twips (the printer's own are
// the printable area's, the control's the sheet's).
Widths measure(const QString& pdf, int origin) {
  const QImage page = topLeftAt1200(pdf);
  const int m = origin * 1200 / 1440;
  const auto across = inkedRuns(page, QPoint(m + 1200, m + 1100), 0, 1, 200);
  const auto dot = inkedRuns(page, QPoint(m + 1100, m + 2400), 1, 0, 200);
  return {across.empty() ? 0 : across.front().length, dot.empty() ? 0 : dot.front().length};
}
void drawLineAndPoint(PreviewPrint& r) {
  r.setPrintQuality(-4);
  r.setDrawWidth(1);
  r.PreviewLine(360, 1440, 2880, 1440);
  r.PreviewPSet(1440, 2880, 3);
}

TEST_F(PaperAsScreen, ThePrinterKeepsWidthsAsOnScreenOnlyWhenAsked) {
  for (bool asOnScreen : {false, true}) {
    QtPrinter printer(PrinterDestination::pdfFiles(path("w.pdf").toStdString()));
    EXPECT_FALSE(printer.widthsAsOnScreen());
    printer.setWidthsAsOnScreen(asOnScreen);
    printer.setPrintQuality(-4);
    printer.setDrawWidth(1);
    printer.Line(0, 1440, 2880, 1440, 0, LineKind::Line);
    printer.setDrawWidth(3);
    printer.PSet(1440, 2880, 0);
    printer.EndDoc();
    const Widths w = measure(QString::fromStdString(printer.writtenFiles().back()), kMarginTwips);
    if (asOnScreen) {
      EXPECT_NEAR(w.line, 12.5, 2.5);
      EXPECT_NEAR(w.point, 37.5, 3.5);
    } else {
      EXPECT_LE(w.line, 3);
      EXPECT_LE(w.point, 5);
      EXPECT_GE(w.point, 1);
    }
  }
}

// Where the user meets it: "Save as PDF" of a recorded document, from the preview dialog (on)
// and from the bare widget (off, and a point has the printer's own pen width).
TEST_F(PaperAsScreen, TheDialogPrintsWidthsAsThePreviewShowsThemTheBareWidgetAsSpecified) {
  const QString oldTmp = qEnvironmentVariable("TMPDIR");
  QDir().mkpath(path("tmp"));
  qputenv("TMPDIR", path("tmp").toLocal8Bit());
  for (bool dialog : {true, false}) {
    std::unique_ptr<PreviewPrintDialog> d;
    std::unique_ptr<PreviewPrintWidget> bare;
    PreviewPrintWidget* widget = nullptr;
    if (dialog) {
      d = std::make_unique<PreviewPrintDialog>(nullptr, PrinterDestination::none());
      widget = &d->widget();
    } else {
      bare = std::make_unique<PreviewPrintWidget>(nullptr, PrinterDestination::none());
      bare->resize(800, 600);
      bare->show();
      widget = bare.get();
    }
    widget->setPdfSavedMessageEnabled(false);
    PreviewPrint& r = widget->control();
    drawLineAndPoint(r);
    const QString file = path(dialog ? "dialog.pdf" : "bare.pdf");
    bool saved = false;
    testing::RunScripted(r,
                         {[&] { return r.Page() == 1; },
                          [&] {
                            saved = widget->saveAsPdf(file);
                            return true;
                          },
                          [&] {
                            widget->closePreview();
                            return true;
                          }},
                         [&] { widget->closePreview(); });
    ASSERT_TRUE(saved) << (dialog ? "dialog" : "bare widget");
    const Widths w = measure(file, 0);
    if (dialog) {
      EXPECT_NEAR(w.line, 12.5, 2.5);
      EXPECT_NEAR(w.point, 37.5, 3.5);
    } else {
      EXPECT_LE(w.line, 3);
      EXPECT_LE(w.point, 3);  // the printer's pen width, 1
    }
  }
  qputenv("TMPDIR", oldTmp.toLocal8Bit());
}

}  // namespace
}  // namespace folivex::qt
