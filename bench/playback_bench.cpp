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

void BM_DensePage(benchmark::State& state) {
  Row& row = ResultRow("2");
  row.measure = "play a page of 10,000 lines, 1,000 texts (ShowPage)";
  row.against = "QPicture::play onto the same QImage";
  row.unit = "ms";
  row.scale = 1e3;
  row.target = 1.2;
  row.targetText = "≤ 1.2";

  auto widget = NewWidget("dense.pdf");
  if (std::string e = RecordForPlayback(*widget, 1, [](ControlSink& s) { DensePage(s); });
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
                     zoom / widget->picture().twipsPerPixelX(), QPointF(0, 0), false, nullptr);
    DensePage(sink);
  }
  QImage image(shown.size(), shown.format());

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    const SamplePair t = TimeInTurns(
        turn, [&] { c.player.ShowPage(1); },
        [&] {
          image.fill(Qt::white);
          QPainter painter(&image);
          page.play(&painter);
        });
    QApplication::processEvents();

    if (!checked) {
      const long long ours = InkedPixels(shown);
      const long long theirs = InkedPixels(image);
      if (c.s.ErrorNumber != 0)
        return Fail(state, "2", "ShowPage reported " + c.s.ErrorDescription);
      if (ours < 20000 || theirs < 20000 || ours > 2 * theirs || theirs > 2 * ours)
        return Fail(
            state, "2",
            "inked pixels: ours " + std::to_string(ours) + ", QPicture " + std::to_string(theirs));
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
                                        [](ControlSink& s) { ReportDocument(s, kPages); });
      !e.empty())
    return Fail(state, "4", e);
  auto onePage = NewWidget("one.pdf");
  if (std::string e = RecordForPlayback(*onePage, 1, [](ControlSink& s) { ReportPage(s, kDeep); });
      !e.empty())
    return Fail(state, "4", e);
  Control& deep = ControlAccess::of(longDocument->control());
  Control& single = ControlAccess::of(onePage->control());

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    const SamplePair t = TimeInTurns(
        turn, [&] { deep.player.ShowPage(kDeep); }, [&] { single.player.ShowPage(1); });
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
