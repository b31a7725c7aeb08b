// One typical report page (typical_report.h) played onto the preview picture at the control's
// default settings, against the same primitives painted directly with a QPainter on an image of
// the same size, format and resolution.
//
// At its defaults the control draws in draw mode 1: every line, outline and fill black, texts in
// their colours, all of it without antialiasing. The painter paints the same: the page's texts
// measured and placed before the clock (the control's host measured them when it recorded the
// page), the pen and the font set where they change.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "content.h"
#include "folivex/qt/picture_preview.h"
#include "support.h"
#include "typical_report.h"

namespace folivex::bench {
namespace {

// The guard: the page inks about 9% of the picture on both sides (at least 4% each), and at
// most 0.4% of the page's pixels differ. They differ in the dotted lines of the printable area,
// which only the control draws, in the dots of the footer's rule and in one column of the header
// band: 0.26% in all. A band or a title in another colour, or texts a pixel off, differ by more.
constexpr double kTypicalInked = 0.04;
constexpr double kTypicalDiffering = 0.004;

void BM_TypicalPage(benchmark::State& state) {
  Row& row = ResultRow("9");
  row.measure = "play a typical report page, default settings (ShowPage)";
  row.against = "QPainter on the same QImage, same primitives";
  row.unit = "ms";
  row.scale = 1e3;
  row.target = 1.2;
  row.targetText = "≤ 1.2";

  auto widget = NewWidget("typical.pdf");
  PreviewPrint& control = widget->control();
  if (std::string e = RecordForPlayback(*widget, 1, [&](ControlSink&) { TypicalPage(control, 1); });
      !e.empty())
    return Fail(state, "9", e);
  Control& c = ControlAccess::of(control);
  qt::PicturePreview& picture = widget->picture();

  // The same size, format and resolution as the picture's image, so that a point size makes as
  // many pixels on both.
  QImage image = picture.image().copy();
  const double scale = c.s.Zoom / picture.twipsPerPixelX();
  // The painter draws the printable area's dotted lines too, where the control draws them: an
  // offset of the printer from each edge of the picture.
  TypicalStyle style;
  style.antialiased = false;
  style.linesInBlack = true;
  const double offsetX = c.s.PrinterOffsetX * c.s.Zoom / picture.twipsPerPixelX();
  const double offsetY = c.s.PrinterOffsetY * c.s.Zoom / picture.twipsPerPixelY();
  style.page = QSizeF(image.width(), image.height());
  style.printableArea =
      QRectF(QPointF(offsetX, offsetY), QPointF(image.width() - offsetX, image.height() - offsetY));
  const TypicalPainting painting(1, scale, QPointF(0, 0), &image, style);

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    const SamplePair t = TimeInTurns(
        turn,
        [&] {
          c.player.ShowPage(1);
          (void)picture.image();
        },
        [&] {
          image.fill(Qt::white);
          QPainter painter(&image);
          painting.paint(painter);
          painter.end();
        });
    QApplication::processEvents();

    if (!checked) {
      if (c.s.ErrorNumber != 0)
        return Fail(state, "9", "ShowPage reported " + c.s.ErrorDescription);
      const PixelComparison pixels = ComparePixels(picture.image(), image);
      ShowPixels(state, pixels);
      if (std::string e = CheckPixels(pixels, kTypicalInked, kTypicalDiffering); !e.empty())
        return Fail(state, "9", e);
      checked = true;
    }
    AddTimedSample(state, "9", t, "qpainter_ms", 1e3);
  }
  c.store.ClosePreview();
}
BENCHMARK(BM_TypicalPage)
    ->Name("playback/typical_page")
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folivex::bench
