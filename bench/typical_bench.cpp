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
#include <cmath>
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

// Records `pages` typical pages, shows page 1 and then, one page a sample, plays the page
// `pageOf(sample)` onto the picture against the direct painter painting the same page on an
// image of the same size, format and resolution (a point size makes as many pixels on both).
// The pixels are compared at the first and the last sample.
// At a device pixel ratio of 2 the picture has twice the pixels each way (a high-density screen),
// and so has the painter's image.
template <class PageOf>
void TypicalSamples(benchmark::State& state, const char* id, int pages, PageOf pageOf,
                    double ratio = 1) {
  Row& row = ResultRow(id);
  row.against = "QPainter on the same QImage, same primitives";
  row.unit = "ms";
  row.scale = 1e3;
  row.target = 1.0;
  row.targetText = "≤ 1.0";

  auto widget = NewWidget(std::string("typical_") + id + ".pdf");
  PreviewPrint& control = widget->control();
  if (ratio != 1) widget->picture().setDevicePixelRatioOverride(ratio);
  if (std::string e =
          RecordForPlayback(*widget, pages, [&](ControlSink&) { TypicalDocument(control, pages); });
      !e.empty())
    return Fail(state, id, e);
  Control& c = ControlAccess::of(control);
  qt::PicturePreview& picture = widget->picture();

  QImage image = picture.image().copy();
  // Device pixels per logical pixel of the picture.
  const double density = static_cast<double>(image.width()) / picture.width();
  if (ratio != 1 && std::abs(density - ratio) > 0.01)
    return Fail(state, id, "the picture's pixel ratio is " + std::to_string(density));
  state.counters["pixel_ratio"] = density;
  const double scale = c.s.Zoom / picture.twipsPerPixelX() * density;
  // The painter draws the printable area's dotted lines too, where the control draws them: an
  // offset of the printer from each edge of the picture.
  TypicalStyle style;
  style.antialiased = false;
  style.linesInBlack = true;
  const double offsetX = c.s.PrinterOffsetX * c.s.Zoom / picture.twipsPerPixelX() * density;
  const double offsetY = c.s.PrinterOffsetY * c.s.Zoom / picture.twipsPerPixelY() * density;
  style.page = QSizeF(image.width(), image.height());
  style.pixelRatio = density;
  QImage layout(1, 1, QImage::Format_RGB32);
  layout.setDotsPerMeterX(static_cast<int>(std::lround(image.dotsPerMeterX() / density)));
  layout.setDotsPerMeterY(static_cast<int>(std::lround(image.dotsPerMeterY() / density)));
  if (ratio != 1) style.layoutDevice = &layout;
  style.pixelRatio = density;
  style.printableArea =
      QRectF(QPointF(offsetX, offsetY), QPointF(image.width() - offsetX, image.height() - offsetY));
  const auto samples = static_cast<int>(state.max_iterations);
  std::vector<TypicalPainting> paintings;  // made before the clocks, one per page
  paintings.reserve(static_cast<std::size_t>(pages));
  for (int page = 1; page <= pages; ++page)
    paintings.emplace_back(page, scale, QPointF(0, 0), &image, style);

  int sample = 0;
  int turn = 0;
  for (auto _ : state) {
    const int page = pageOf(sample);
    const TypicalPainting& painting = paintings[static_cast<std::size_t>(page - 1)];
    const SamplePair t = TimeInTurns(
        turn,
        [&] {
          c.session.ShowPage(page);
          (void)picture.image();
        },
        [&] {
          image.fill(Qt::white);
          QPainter painter(&image);
          painting.paint(painter);
          painter.end();
        });
    QApplication::processEvents();
    if (sample == 0 || sample == samples - 1) {
      if (c.s.ErrorNumber != 0) return Fail(state, id, "ShowPage reported " + c.s.ErrorDescription);
      const PixelComparison pixels = ComparePixels(picture.image(), image);
      ShowPixels(state, pixels);
      if (std::string e = CheckPixels(pixels, kTypicalInked, kTypicalDiffering); !e.empty())
        return Fail(state, id, "page " + std::to_string(page) + ": " + e);
    }
    AddTimedSample(state, id, t, "qpainter_ms", 1e3);
    ++sample;
  }
  c.store.ClosePreview();
}

// The headline: every page of a report played once, each for the first time, with its own
// texts: only the texts that recur from page to page (captions, items, quantities) were drawn
// before. Page 1 is shown once the pages are recorded; the samples play pages 2 and on.
constexpr int kFreshPages = 60;

void BM_TypicalPagesEachOnce(benchmark::State& state) {
  ResultRow("9").measure = "play typical report pages, each for the first time (ShowPage)";
  TypicalSamples(state, "9", kFreshPages + 1, [](int sample) { return sample + 2; });
}
BENCHMARK(BM_TypicalPagesEachOnce)
    ->Name("playback/typical_pages_each_once")
    ->UseManualTime()
    ->Iterations(kFreshPages)
    ->Unit(benchmark::kMillisecond);

// The same at a device pixel ratio of 2.
void BM_TypicalPagesEachOnceRatio2(benchmark::State& state) {
  ResultRow("9a").measure = "the same at device pixel ratio 2 (ShowPage)";
  TypicalSamples(
      state, "9a", kFreshPages + 1, [](int sample) { return sample + 2; }, 2.0);
}
BENCHMARK(BM_TypicalPagesEachOnceRatio2)
    ->Name("playback/typical_pages_each_once_ratio2")
    ->UseManualTime()
    ->Iterations(kFreshPages)
    ->Unit(benchmark::kMillisecond);

// The cached repeat: the same page again and again, as a user flipping back and forth does;
// every text of it was drawn before.
void BM_TypicalPage(benchmark::State& state) {
  ResultRow("9b").measure = "play one typical report page again and again (ShowPage)";
  TypicalSamples(state, "9b", 1, [](int) { return 1; });
}
BENCHMARK(BM_TypicalPage)
    ->Name("playback/typical_page_repeated")
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folivex::bench
