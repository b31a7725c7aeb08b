// Playback onto the preview picture: one dense page against QPicture::play of the same page, and
// a page deep in a long document against the same page as a document of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPicture>

#include "content.h"
#include "folivex/qt/picture_preview.h"
#include "support.h"

namespace folivex::bench {
namespace {

QFont ControlFont(PreviewPrint& c, double zoom) {
  QFont font(QString::fromStdString(c.FontName()));
  font.setPointSizeF(c.FontSize() * zoom);
  return font;
}

// The guard of the dense page: the lines cover about two thirds of the picture on both sides
// (at least 30% each), and at most 1.5% of the page's pixels differ. They differ where a line
// ends (the last pixel of a line is drawn on one side only) and in the dotted lines of the
// printable area, which only the control draws: 0.80% in all. Lines half a pixel off, as an
// unrounded position puts them, differ by a third of the page.
constexpr double kDenseInked = 0.30;
constexpr double kDenseDiffering = 0.015;

void BM_DensePage(benchmark::State& state) {
  Row& row = ResultRow("2");
  row.measure = "play a page of 10,000 lines, 1,000 texts (ShowPage)";
  row.against = "QPicture::play onto the same QImage";
  row.unit = "ms";
  row.scale = 1e3;
  row.target = 1.2;
  row.targetText = "≤ 1.2";

  auto widget = NewWidget("dense.pdf");
  if (std::string e = RecordForPlayback(*widget, 1,
                                        [&](ControlSink& s) {
                                          DrawInColour(widget->control());
                                          DensePage(s);
                                        });
      !e.empty())
    return Fail(state, "2", e);
  Control& c = ControlAccess::of(widget->control());
  const QImage& shown = widget->picture().image();

  // The same page as a picture, in the picture's pixels at the control's zoom.
  const Texts texts;
  const double zoom = c.s.Zoom;
  QPicture page;
  {
    QPainter painter(&page);
    PainterSink sink(painter, texts, ControlFont(widget->control(), zoom),
                     zoom / widget->picture().twipsPerPixelX(), QPointF(0, 0), false, nullptr,
                     true);
    DensePage(sink);
  }
  QImage image(shown.size(), shown.format());

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    const SamplePair t = TimeInTurns(
        turn, [&] { c.session.ShowPage(1); },
        [&] {
          image.fill(Qt::white);
          QPainter painter(&image);
          page.play(&painter);
        });
    QApplication::processEvents();

    if (!checked) {
      if (c.s.ErrorNumber != 0)
        return Fail(state, "2", "ShowPage reported " + c.s.ErrorDescription);
      const PixelComparison pixels = ComparePixels(shown, image);
      ShowPixels(state, pixels);
      if (std::string e = CheckPixels(pixels, kDenseInked, kDenseDiffering); !e.empty())
        return Fail(state, "2", e);
      checked = true;
    }
    AddTimedSample(state, "2", t, "qpicture_ms", 1e3);
  }
  c.store.ClosePreview();
}
BENCHMARK(BM_DensePage)
    ->Name("playback/dense_page")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_DeepPage(benchmark::State& state) {
  constexpr int kPages = 10'000;
  constexpr int kDeep = 5'000;
  Row& row = ResultRow("4");
  row.measure = "show page 5,000 of a 10,000-page document (ShowPage)";
  row.against = "page 1 of a one-page document, same page";
  row.unit = "ms";
  row.scale = 1e3;
  row.target = 1.1;
  row.targetText = "≤ 1.1";

  auto longDocument = NewWidget("long.pdf");
  if (std::string e = RecordForPlayback(*longDocument, kPages,
                                        [&](ControlSink& s) {
                                          DrawInColour(longDocument->control());
                                          ReportDocument(s, kPages);
                                        });
      !e.empty())
    return Fail(state, "4", e);
  auto onePage = NewWidget("one.pdf");
  if (std::string e = RecordForPlayback(*onePage, 1,
                                        [&](ControlSink& s) {
                                          DrawInColour(onePage->control());
                                          ReportPage(s, kDeep);
                                        });
      !e.empty())
    return Fail(state, "4", e);
  Control& deep = ControlAccess::of(longDocument->control());
  Control& single = ControlAccess::of(onePage->control());

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    const SamplePair t = TimeInTurns(
        turn, [&] { deep.session.ShowPage(kDeep); }, [&] { single.session.ShowPage(1); });
    QApplication::processEvents();

    if (!checked) {
      if (deep.s.ErrorNumber != 0 || single.s.ErrorNumber != 0)
        return Fail(state, "4", "ShowPage reported an error");
      const QImage& a = longDocument->picture().image();
      const QImage& b = onePage->picture().image();
      if (InkedPixels(a) < 5000) return Fail(state, "4", "page 5,000 drew almost nothing");
      if (a != b) return Fail(state, "4", "page 5,000 and the one-page document differ");
      checked = true;
    }
    AddTimedSample(state, "4", t, "one_page_ms", 1e3);
  }
  deep.store.ClosePreview();
  single.store.ClosePreview();
}
BENCHMARK(BM_DeepPage)
    ->Name("playback/page_5000_of_10000")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folivex::bench
