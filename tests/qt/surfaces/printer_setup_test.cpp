// The printer's page setup, metrics, fonts and destinations, without reading its output.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "folivex/qt/qt_printer.h"
#include "qt/surfaces/printer_fonts.h"

namespace folivex::qt {
namespace {

// Sets printer properties and checks what the getters, nextPageLayout() and the raised errors say,
// without opening a PDF. The fixture's printer starts on Letter portrait, and sizes are in twips,
// with the printable area 720 less than the sheet each way. Values the printer refuses raise
// PlatformError 380, while calls on a printer that is not there raise 482. Drawing a point is what
// starts a job here, which matters for the tests of resolution and destination, since a running
// job keeps its resolution. The font tests look at the list behind Fonts() and at the reader of
// fontconfig alias files.
class PrinterSetup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // Must stay above the printer, whose initialiser asks it for a path. Members are destroyed in
  // reverse order, so the printer also goes while the directory still exists.
  QTemporaryDir dir;
  QtPrinter printer{PrinterDestination::pdfFiles(dir.filePath("setup.pdf").toStdString())};
};

// The printer hands out its drawing model: what is set on either is the other's, and a
// printer that is not there refuses on both.
TEST_F(PrinterSetup, ItsSurfaceIsTheModelItsMembersGoTo) {
  DrawingSurface& model = printer.surface();
  // The printer is a DrawingSurface too, but surface() hands out another object, so the checks
  // below compare two ways into one state.
  EXPECT_NE(&model, static_cast<DrawingSurface*>(&printer));
  printer.setFontName("Courier New");
  printer.setFontSize(14);
  EXPECT_EQ(model.FontName(), "Courier New");
  EXPECT_FLOAT_EQ(model.FontSize(), 14);
  model.setScaleMode(5);
  EXPECT_EQ(printer.ScaleMode(), 5);
  // The scale mode was changed on the model alone, so both must now measure in inches.
  EXPECT_FLOAT_EQ(model.TextWidth("MMMM"), printer.TextWidth("MMMM"));
  // Two widths of zero would have passed the comparison above.
  EXPECT_GT(printer.TextWidth("MMMM"), 0);

  QtPrinter none(PrinterDestination::none());
  try {
    // The model must refuse by itself, because this call does not go through the printer's own
    // members.
    none.surface().setCurrentX(100);
    ADD_FAILURE() << "a printer that is not there took a position";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.number(), 482);
  }
}

TEST_F(PrinterSetup, StartsOnLetterPortraitInTwips) {
  EXPECT_EQ(printer.ScaleMode(), 1);
  EXPECT_EQ(printer.PaperSize(), 1);
  EXPECT_EQ(printer.Orientation(), 1);
  // 8.5 and 11 inches at 1440 twips to the inch.
  EXPECT_FLOAT_EQ(printer.Width(), 12240);
  EXPECT_FLOAT_EQ(printer.Height(), 15840);
  // The printable area lies a quarter inch inside every edge.
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 12240 - 720);
  EXPECT_FLOAT_EQ(printer.ScaleHeight(), 15840 - 720);
}

TEST_F(PrinterSetup, OrientationTurnsTheSheetAndThePrintableArea) {
  printer.setPaperSize(9);
  // A4 is 210 x 297 mm: 210 / 25.4 * 1440 = 11905.51.
  EXPECT_NEAR(printer.Width(), 11905.51, 0.01);
  EXPECT_NEAR(printer.Height(), 16837.79, 0.01);
  printer.setOrientation(2);
  EXPECT_NEAR(printer.Width(), 16837.79, 0.01);
  EXPECT_NEAR(printer.Height(), 11905.51, 0.01);
  EXPECT_NEAR(printer.ScaleWidth(), 16837.79 - 720, 0.05);
  printer.setOrientation(2);  // again: no change
  EXPECT_NEAR(printer.Width(), 16837.79, 0.01);
  // A paper code in landscape comes wider than high.
  printer.setPaperSize(1);
  // The orientation is still 2, so Letter's long side becomes the width.
  EXPECT_FLOAT_EQ(printer.Width(), 15840);
  printer.setOrientation(1);
  EXPECT_FLOAT_EQ(printer.Width(), 12240);
  EXPECT_THROW(printer.setOrientation(3), PlatformError);
  // The refused value 3 did not disturb the orientation set before it.
  EXPECT_EQ(printer.Orientation(), 1);
}

TEST_F(PrinterSetup, UserSizeSetsPaperSize256) {
  // The width stays below the height throughout, 15000 against 15840 and then against 20000, so
  // portrait keeps the sides as given.
  printer.setWidth(15000);
  printer.setHeight(20000);
  // No paper code was set: giving a size of one's own replaces the Letter code 1 by 256.
  EXPECT_EQ(printer.PaperSize(), 256);
  EXPECT_FLOAT_EQ(printer.Width(), 15000);
  EXPECT_FLOAT_EQ(printer.Height(), 20000);
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 14280);
  EXPECT_FLOAT_EQ(printer.ScaleHeight(), 19280);
  EXPECT_THROW(printer.setWidth(0), PlatformError);
  const QPageLayout layout = printer.nextPageLayout();
  // The layout carries the same sheet in points: 15000 / 20 = 750 and 20000 / 20 = 1000.
  EXPECT_NEAR(layout.fullRectPoints().width(), 750, 1);
  EXPECT_NEAR(layout.fullRectPoints().height(), 1000, 1);
}

TEST_F(PrinterSetup, PageSizesComeFromOurTableNotFromQt) {
  // Qt's own B4 is JIS B4 (257 x 364 mm) and its code 17 is Tabloid; ours are 250 x 354 mm and
  // 11 x 17 inches.
  printer.setPaperSize(12);
  EXPECT_NEAR(printer.nextPageLayout().pageSize().size(QPageSize::Millimeter).width(), 250, 0.1);
  EXPECT_NEAR(printer.nextPageLayout().pageSize().size(QPageSize::Millimeter).height(), 354, 0.1);
  printer.setPaperSize(25);  // D sheet, 24 x 36 in
  EXPECT_NEAR(printer.nextPageLayout().pageSize().size(QPageSize::Inch).height(), 36, 0.01);
  printer.setPaperSize(42);  // no row: Letter
  // The sheet before was 24 inches wide, 34560 twips. Letter's width shows that an unlisted code
  // falls back and neither throws nor keeps the old sheet.
  EXPECT_FLOAT_EQ(printer.Width(), 12240);
}

TEST_F(PrinterSetup, ScaleWidthFollowsTheScaleMode) {
  printer.setScaleMode(5);  // inches
  // Letter's printable 11520 x 15120 twips, divided by 1440. In points, at 20 twips each, the
  // width is 576.
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 8);
  EXPECT_FLOAT_EQ(printer.ScaleHeight(), 10.5);
  printer.setScaleMode(2);  // points
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 576);
  printer.setScaleMode(1);
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 11520);
}

// The printer's scale follows every setting that moves the sheet or changes the resolution, in
// and out of a job, however often it was asked before: a user scale spans the printable area of
// the sheet as it is now, and twips stay twips at every resolution.
TEST(PrinterScale, FollowsEverySettingThatChangesTheSheetOrTheResolution) {
  struct Case {
    const char* change;
    std::function<void(QtPrinter&)> apply;
    float twipsWidth;   // ScaleWidth in twips after the change
    float twipsHeight;  // ScaleHeight in twips after the change
  };
  // The expected sizes are the sheet less 720 twips each way: 15000 gives 14280, 20000 gives
  // 19280, and landscape swaps the two sides. Paper 5 is 14 inches high, so 20160 - 720 = 19440.
  // The quality rows leave both sizes alone.
  const std::vector<Case> cases = {
      {"Width", [](QtPrinter& p) { p.setWidth(15000); }, 14280, 15120},
      {"Height", [](QtPrinter& p) { p.setHeight(20000); }, 11520, 19280},
      {"Orientation", [](QtPrinter& p) { p.setOrientation(2); }, 15120, 11520},
      {"PaperSize", [](QtPrinter& p) { p.setPaperSize(5); }, 11520, 19440},
      {"PrintQuality", [](QtPrinter& p) { p.setPrintQuality(-1); }, 11520, 15120},
      {"a job's start and end at other qualities",
       [](QtPrinter& p) {
         p.setPrintQuality(-1);
         p.PSet(100, 100, 0);  // the job starts at 150 dpi
         p.setPrintQuality(-3);
         // This row runs under a user scale both times. Its sheet never changes, so the width is
         // 11520 on either run.
         EXPECT_FLOAT_EQ(p.ScaleWidth(), 11520) << "in the job";
         p.EndDoc();  // back to the quality's 600 dpi
       },
       11520, 15120},
  };
  for (const Case& c : cases) {
    // Names the row in failure messages, which would otherwise all point to the same lines of the
    // loop.
    SCOPED_TRACE(c.change);
    // Each row gets its own directory and printer, so no setting carries over from the row before.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtPrinter printer{PrinterDestination::pdfFiles(dir.filePath("scale.pdf").toStdString())};
    printer.setScaleMode(0);  // the twips of Letter portrait's printable area as a user scale
    ASSERT_FLOAT_EQ(printer.ScaleWidth(), 11520);
    ASSERT_FLOAT_EQ(printer.ScaleHeight(), 15120);
    c.apply(printer);
    // The sheet may have changed, but a user scale is stretched over the new printable area and
    // keeps its number of units.
    EXPECT_FLOAT_EQ(printer.ScaleWidth(), 11520);
    EXPECT_FLOAT_EQ(printer.ScaleHeight(), 15120);
    printer.setScaleMode(1);
    EXPECT_FLOAT_EQ(printer.ScaleWidth(), c.twipsWidth);
    EXPECT_FLOAT_EQ(printer.ScaleHeight(), c.twipsHeight);
    // Takes the changed area's twips as the new user scale. That is why the second round expects
    // the row's own sizes and no longer 11520 x 15120.
    printer.setScaleMode(0);
    c.apply(printer);  // again, with the scale just asked for
    EXPECT_FLOAT_EQ(printer.ScaleWidth(), c.twipsWidth);
    EXPECT_FLOAT_EQ(printer.ScaleHeight(), c.twipsHeight);
  }
}

struct QualityCase {
  std::int16_t quality;
  // 1440 divided by the resolution: 150 dpi gives 9.6 and 1200 dpi gives 1.2.
  float twipsPerPixel;
};

class PrinterQuality : public PrinterSetup, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(PrinterQuality, ChoosesTheResolution) {
  printer.setPrintQuality(GetParam().quality);
  EXPECT_EQ(printer.PrintQuality(), GetParam().quality);
  EXPECT_FLOAT_EQ(printer.TwipsPerPixelX(), GetParam().twipsPerPixel);
  EXPECT_FLOAT_EQ(printer.TwipsPerPixelY(), GetParam().twipsPerPixel);
  // A job keeps the resolution it started with.
  printer.PSet(100, 100, 0);
  // Asks for a quality other than the case's own, so that a resolution wrongly changed during the
  // job would show.
  printer.setPrintQuality(GetParam().quality == -4 ? -1 : -4);
  EXPECT_FLOAT_EQ(printer.TwipsPerPixelX(), GetParam().twipsPerPixel);
  printer.EndDoc();
}

// Negative values are the four preset qualities, positive ones a resolution in dpi: 1440 / 720 =
// 2. The request for 10000 ends at 0.6, which is 2400 dpi, although PrintQuality() still reads
// back 10000.
INSTANTIATE_TEST_SUITE_P(Qualities, PrinterQuality,
                         ::testing::Values(QualityCase{-1, 9.6f}, QualityCase{-2, 4.8f},
                                           QualityCase{-3, 2.4f}, QualityCase{-4, 1.2f},
                                           QualityCase{720, 2.0f}, QualityCase{10000, 0.6f}));

TEST_F(PrinterSetup, TextIsMeasuredAtThePrintersResolutionInTwips) {
  printer.setFontName("Courier New");
  printer.setFontSize(12);
  // A monospaced 12 point face advances 0.6 em: 7.2 points, 144 twips per letter.
  EXPECT_NEAR(printer.TextWidth("MMMMMMMMMM"), 1440, 10);
  printer.setPrintQuality(-1);
  // A pixel is now 9.6 twips instead of 2.4, so rounding gets more room. The width itself must not
  // follow the resolution.
  EXPECT_NEAR(printer.TextWidth("MMMMMMMMMM"), 1440, 15);
  // 12 points are 240 twips, and a line height of 1.13 times the size makes about 271.
  EXPECT_NEAR(printer.TextHeight("M"), 12 * 20 * 1.13, 25);
}

// Values the printer refuses, with error 380.
struct PrinterRefusal {
  // Also the test's name once reduced to letters and digits, so rows must differ in more than a
  // sign or a space.
  const char* what;
  std::function<void(QtPrinter&)> set;
};

class PrinterRefuses : public PrinterSetup, public ::testing::WithParamInterface<PrinterRefusal> {};

TEST_P(PrinterRefuses, With380) {
  try {
    GetParam().set(printer);
    // No exception came. An exception of another type is not caught here and fails the test
    // through GoogleTest.
    ADD_FAILURE() << GetParam().what << " was accepted";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.number(), 380) << GetParam().what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, PrinterRefuses,
    ::testing::Values(PrinterRefusal{"PaperBin 0", [](QtPrinter& p) { p.setPaperBin(0); }},
                      PrinterRefusal{"PaperBin 12", [](QtPrinter& p) { p.setPaperBin(12); }},
                      PrinterRefusal{"PaperBin 16", [](QtPrinter& p) { p.setPaperBin(16); }},
                      PrinterRefusal{"ColorMode 3", [](QtPrinter& p) { p.setColorMode(3); }},
                      PrinterRefusal{"Copies 0", [](QtPrinter& p) { p.setCopies(0); }},
                      PrinterRefusal{"PrintQuality 0", [](QtPrinter& p) { p.setPrintQuality(0); }},
                      PrinterRefusal{"PrintQuality -5",
                                     [](QtPrinter& p) { p.setPrintQuality(-5); }},
                      PrinterRefusal{"Height -1", [](QtPrinter& p) { p.setHeight(-1); }}),
    [](const auto& info) {
      std::string name;
      for (char ch : std::string(info.param.what)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      }
      return name;
    });

TEST_F(PrinterSetup, KeepsTheJobSettingsItAccepts) {
  // The accepted bins are not one unbroken range: 14 and 15 are taken, while the refusal table
  // above has 12 between them and 11.
  for (std::int16_t bin : {1, 4, 7, 11, 14, 15}) {
    printer.setPaperBin(bin);
    EXPECT_EQ(printer.PaperBin(), bin);
  }
  printer.setColorMode(1);
  EXPECT_EQ(printer.ColorMode(), 1);
  printer.setCopies(3);
  EXPECT_EQ(printer.Copies(), 3);
}

TEST_F(PrinterSetup, NewPageAndEndDocPutThePositionAtTheTopLeft) {
  printer.setCurrentX(500);
  printer.setCurrentY(600);
  // Nothing was drawn, so there is no page to finish, yet the position still goes back to the top
  // left. The same holds for EndDoc below without a running job.
  printer.NewPage();
  EXPECT_EQ(printer.CurrentX(), 0);
  EXPECT_EQ(printer.CurrentY(), 0);
  printer.setCurrentY(600);
  printer.EndDoc();
  EXPECT_EQ(printer.CurrentY(), 0);
}

TEST_F(PrinterSetup, OffersCourierNewAndTheOtherMetricAliasesAmongItsFonts) {
  std::vector<std::string> fonts;
  // Indexes start at 0, so FontCount() itself is the first one out of range, as the last check of
  // this test uses.
  for (std::int16_t i = 0; i < printer.FontCount(); ++i) fonts.push_back(printer.Fonts(i));
  auto has = [&](const std::string& name) {
    return std::find(fonts.begin(), fonts.end(), name) != fonts.end();
  };
  for (const char* name : {"Courier New", "Arial", "Times New Roman", "Liberation Mono",
                           "DejaVu Sans", "Sans Serif"}) {
    EXPECT_TRUE(has(name)) << name;
  }
  // Sorted without duplicates, so that containment matching is the same on every run.
  for (std::size_t i = 1; i < fonts.size(); ++i) {
    const QString a = QString::fromStdString(fonts[i - 1]);
    const QString b = QString::fromStdString(fonts[i]);
    // Names are ordered without regard to case first, and by case only when that ties. Strictly
    // less means that an exact duplicate, which compares as 0, fails.
    EXPECT_LT(
        a.compare(b, Qt::CaseInsensitive) != 0 ? a.compare(b, Qt::CaseInsensitive) : a.compare(b),
        0)
        << fonts[i - 1] << " / " << fonts[i];
  }
  EXPECT_THROW(printer.Fonts(printer.FontCount()), PlatformError);
}

TEST(PrinterFonts, LeavesOutAliasesThatFontconfigServesWithAnUnrelatedFont) {
  const QStringList& fonts = printerFontNames();
  // This machine has no Carlito or Caladea: "Calibri" and "Cambria" fall back to an unrelated
  // face there.
  ASSERT_FALSE(fonts.contains("Carlito"));
  ASSERT_FALSE(fonts.contains("Caladea"));
  // These hold only where the two replacement fonts are missing, which is why their absence is
  // asserted first. On a machine that has one of them the test stops there, and that says nothing
  // about the alias filter.
  EXPECT_FALSE(fonts.contains("Calibri"));
  EXPECT_FALSE(fonts.contains("Cambria"));
}

TEST(PrinterFonts, ReadsTheAliasDeclarationsOfAFontconfigFile) {
  QTemporaryDir dir;
  const QString conf = dir.filePath("aliases.conf");
  QFile f(conf);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // One alias for each kind of list: default, accept with two families, and prefer. The families
  // inside those lists must not be mistaken for the alias's own name.
  f.write(R"(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same"><family>Liberation Sans</family>
    <default><family>Arial</family></default></alias>
  <alias binding="same"><family>Arial</family>
    <accept><family>Liberation Sans</family><family>Arimo</family></accept></alias>
  <alias><family>Helvetica</family><prefer><family>Arial</family></prefer></alias>
</fontconfig>)");
  // Closing writes the buffered text to disk before the reader opens the file.
  f.close();
  const auto aliases = readMetricAliases(conf);
  ASSERT_EQ(aliases.size(), 3u);
  // The key is the family named directly in the alias, and the value its listed families in file
  // order.
  EXPECT_EQ(aliases.at("Arial"), QStringList({"Liberation Sans", "Arimo"}));
  EXPECT_EQ(aliases.at("Liberation Sans"), QStringList({"Arial"}));
  EXPECT_EQ(aliases.at("Helvetica"), QStringList({"Arial"}));
  // A missing file yields an empty map and no error.
  EXPECT_TRUE(readMetricAliases(dir.filePath("missing.conf")).empty());
}

// With no printer every call fails as on a machine without one, and there are no fonts.
struct NoPrinterCall {
  const char* what;
  // Takes the printer by reference and drops any result, so getters and setters fit in one table.
  std::function<void(QtPrinter&)> call;
};

class NoPrinter : public ::testing::TestWithParam<NoPrinterCall> {};

TEST_P(NoPrinter, FailsWithPrinterError) {
  QtPrinter printer(PrinterDestination::none());
  EXPECT_FALSE(printer.available());
  // Asking for availability and for the font count must work without a printer; neither raises the
  // error that the calls in the table do.
  EXPECT_EQ(printer.FontCount(), 0);
  try {
    GetParam().call(printer);
    ADD_FAILURE() << GetParam().what << " did not fail";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.number(), 482) << GetParam().what;
    EXPECT_EQ(e.description(), "Printer error");
  }
}

// The arguments are ones a present printer takes, such as scale mode 1 or paper size 9, so that
// the error comes from the missing printer and not from a refused value.
INSTANTIATE_TEST_SUITE_P(
    Calls, NoPrinter,
    ::testing::Values(NoPrinterCall{"Fonts", [](QtPrinter& p) { p.Fonts(0); }},
                      NoPrinterCall{"ScaleMode", [](QtPrinter& p) { p.setScaleMode(1); }},
                      NoPrinterCall{"Orientation", [](QtPrinter& p) { p.setOrientation(1); }},
                      NoPrinterCall{"ScaleWidth", [](QtPrinter& p) { p.ScaleWidth(); }},
                      NoPrinterCall{"ScaleHeight", [](QtPrinter& p) { p.ScaleHeight(); }},
                      NoPrinterCall{"Width", [](QtPrinter& p) { p.Width(); }},
                      NoPrinterCall{"setHeight", [](QtPrinter& p) { p.setHeight(15840); }},
                      NoPrinterCall{"PaperSize", [](QtPrinter& p) { p.setPaperSize(9); }},
                      NoPrinterCall{"PaperBin", [](QtPrinter& p) { p.PaperBin(); }},
                      NoPrinterCall{"PrintQuality", [](QtPrinter& p) { p.setPrintQuality(-4); }},
                      NoPrinterCall{"ColorMode", [](QtPrinter& p) { p.setColorMode(2); }},
                      NoPrinterCall{"Copies", [](QtPrinter& p) { p.setCopies(1); }},
                      NoPrinterCall{"TwipsPerPixelX", [](QtPrinter& p) { p.TwipsPerPixelX(); }},
                      NoPrinterCall{"FontName", [](QtPrinter& p) { p.setFontName("Arial"); }},
                      NoPrinterCall{"CurrentX", [](QtPrinter& p) { p.setCurrentX(0); }},
                      NoPrinterCall{"TextWidth", [](QtPrinter& p) { p.TextWidth("x"); }},
                      NoPrinterCall{"Print", [](QtPrinter& p) { p.Print("x"); }},
                      NoPrinterCall{"Line",
                                    [](QtPrinter& p) { p.Line(0, 0, 1, 1, 0, LineKind::Line); }},
                      NoPrinterCall{"NewPage", [](QtPrinter& p) { p.NewPage(); }},
                      NoPrinterCall{"EndDoc", [](QtPrinter& p) { p.EndDoc(); }}),
    [](const auto& info) {
      std::string name;
      for (char ch : std::string(info.param.what)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      }
      return name;
    });

TEST(PrinterDestinations, ASystemPrinterThatDoesNotExistIsNoPrinter) {
  QtPrinter printer(PrinterDestination::systemPrinter("folivex-no-such-queue"));
  EXPECT_FALSE(printer.available());
  EXPECT_THROW(printer.Width(), PlatformError);
  // Its jobs would be drawn as PDFs on this machine: the fonts are this machine's all the same.
  EXPECT_EQ(printer.FontCount(), printerFontNames().size());
}

TEST(PrinterDestinations, SwitchingDestinationEndsTheRunningJob) {
  QTemporaryDir dir;
  QtPrinter printer(PrinterDestination::pdfFiles(dir.filePath("a.pdf").toStdString()));
  // Starts the job that the switch has to finish; with nothing drawn no file would be written.
  printer.PSet(10, 10, 0);
  printer.setDestination(PrinterDestination::none());
  // The file was completed without a call to EndDoc, and its name stays listed although the
  // printer has no destination now.
  ASSERT_EQ(printer.writtenFiles().size(), 1u);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(printer.writtenFiles()[0])));
  EXPECT_THROW(printer.Width(), PlatformError);
  printer.setDestination(PrinterDestination::pdfFiles(dir.filePath("b.pdf").toStdString()));
  // A new destination makes the same object usable again, on a Letter sheet.
  EXPECT_FLOAT_EQ(printer.Width(), 12240);
}

TEST(PrinterDestinations, DefaultPdfPathIsAPdfFile) {
  // Pins the file name only and leaves the directory open.
  EXPECT_TRUE(QString::fromStdString(defaultPdfPath()).endsWith("/folivex-print.pdf"));
  // A printer made without a destination is available from the start.
  EXPECT_TRUE(QtPrinter().available());
}

}  // namespace
}  // namespace folivex::qt
