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
#include <string>
#include <vector>

#include "content.h"
#include "folivex/qt/picture_preview.h"
#include "support.h"
#include "typical_report.h"

namespace folivex::bench {
namespace {

// The guard: the page inks about 9% of the picture on both sides (at least 4% each), and at
// most 0.05% of the page's pixels differ. Both draw the dotted lines of the printable area and
// the footer's dotted rule with the control's dots; what differs is one column of the header
// band, which the control fills to its last pixel: 27 pixels, 0.003%. A band or a title in
// another colour, a dot out of step or a text a pixel off differ by more.
constexpr double kTypicalInked = 0.04;
constexpr double kTypicalDiffering = 0.0005;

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

// Row 9 plays the same page again and again, as a user flipping back and forth does; this one
// plays every page of a report once, each for the first time: only the texts that recur from
// page to page (captions, items, quantities) were drawn before.
constexpr int kFreshPages = 60;

void BM_TypicalPagesEachOnce(benchmark::State& state) {
  Row& row = ResultRow("9a");
  row.measure = "play typical report pages, each for the first time (ShowPage)";
  row.against = "QPainter on the same QImage, same primitives";
  row.unit = "ms";
  row.scale = 1e3;
  row.target = 1.2;
  row.targetText = "≤ 1.2";

  auto widget = NewWidget("typical_pages.pdf");
  PreviewPrint& control = widget->control();
  // Page 1 is shown once the pages are recorded; the samples play pages 2 and on.
  if (std::string e =
          RecordForPlayback(*widget, kFreshPages + 1,
                            [&](ControlSink&) { TypicalDocument(control, kFreshPages + 1); });
      !e.empty())
    return Fail(state, "9a", e);
  Control& c = ControlAccess::of(control);
  qt::PicturePreview& picture = widget->picture();

  QImage image = picture.image().copy();
  const double scale = c.s.Zoom / picture.twipsPerPixelX();
  TypicalStyle style;
  style.antialiased = false;
  style.linesInBlack = true;
  const double offsetX = c.s.PrinterOffsetX * c.s.Zoom / picture.twipsPerPixelX();
  const double offsetY = c.s.PrinterOffsetY * c.s.Zoom / picture.twipsPerPixelY();
  style.page = QSizeF(image.width(), image.height());
  style.printableArea =
      QRectF(QPointF(offsetX, offsetY), QPointF(image.width() - offsetX, image.height() - offsetY));
  std::vector<TypicalPainting> paintings;
  paintings.reserve(kFreshPages);
  for (int page = 2; page <= kFreshPages + 1; ++page)
    paintings.emplace_back(page, scale, QPointF(0, 0), &image, style);

  int page = 2;
  int turn = 0;
  for (auto _ : state) {
    const TypicalPainting& painting = paintings[static_cast<std::size_t>(page - 2)];
    const SamplePair t = TimeInTurns(
        turn,
        [&] {
          c.player.ShowPage(page);
          (void)picture.image();
        },
        [&] {
          image.fill(Qt::white);
          QPainter painter(&image);
          painting.paint(painter);
          painter.end();
        });
    QApplication::processEvents();
    if (page == 2 || page == kFreshPages + 1) {
      if (c.s.ErrorNumber != 0)
        return Fail(state, "9a", "ShowPage reported " + c.s.ErrorDescription);
      const PixelComparison pixels = ComparePixels(picture.image(), image);
      ShowPixels(state, pixels);
      if (std::string e = CheckPixels(pixels, kTypicalInked, kTypicalDiffering); !e.empty())
        return Fail(state, "9a", "page " + std::to_string(page) + ": " + e);
    }
    AddTimedSample(state, "9a", t, "qpainter_ms", 1e3);
    ++page;
  }
  c.store.ClosePreview();
}
BENCHMARK(BM_TypicalPagesEachOnce)
    ->Name("playback/typical_pages_each_once")
    ->UseManualTime()
    ->Iterations(kFreshPages)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folivex::bench
