// Page flips on the preview picture: a report page in a new control's draw mode (1, black) drawn
// through the normal composition against the same page through its raster operation, and a
// page of exclusive-or drawing whose image was drawn ahead against the same page drawn as it
// is played.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "content.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/window_events.h"
#include "support.h"

namespace folivex::bench {
namespace {

// Records the report pages with `mode` as the draw mode, shows page 1 and checks the store.
std::string RecordReport(qt::PreviewPrintWidget& widget, int pages, std::int32_t mode) {
  widget.control().setDrawMode(mode);
  return RecordForPlayback(widget, pages,
                           [pages](ControlSink& sink) { ReportDocument(sink, pages); });
}

void BM_DefaultModePage(benchmark::State& state) {
  Row& row = ResultRow("7a");
  row.measure = "play a report page in draw mode 1, normal composition (ShowPage)";
  row.against = "the same page with every mode through its raster operation";
  row.unit = "ms";
  row.scale = 1e3;
  row.target = 0.5;
  row.targetText = "≤ 0.5";

  auto widget = NewWidget("mode1.pdf");
  if (std::string e = RecordReport(*widget, 3, 1); !e.empty()) return Fail(state, "7a", e);
  Control& c = ControlAccess::of(widget->control());
  qt::PicturePreview& picture = widget->picture();

  bool checked = false;
  int turn = 0;
  QImage normal;
  for (auto _ : state) {
    const SamplePair t = TimeInTurns(
        turn,
        [&] {
          picture.setAlwaysUseRasterOperations(false);
          c.session.ShowPage(2);
          (void)picture.image();
          if (!checked) normal = picture.image().copy();
        },
        [&] {
          picture.setAlwaysUseRasterOperations(true);
          c.session.ShowPage(2);
          (void)picture.image();
        });
    QApplication::processEvents();
    if (!checked) {
      // Both ways put the same pixels.
      if (InkedPixels(normal) < 5000) return Fail(state, "7a", "the page drew almost nothing");
      if (normal != picture.image()) return Fail(state, "7a", "the two ways differ");
      checked = true;
    }
    AddTimedSample(state, "7a", t, "raster_op_ms", 1e3);
  }
  picture.setAlwaysUseRasterOperations(false);
  c.store.ClosePreview();
}
BENCHMARK(BM_DefaultModePage)
    ->Name("flip/default_mode_page")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_PageDrawnAhead(benchmark::State& state) {
  Row& row = ResultRow("7b");
  row.measure = "flip to an exclusive-or report page drawn ahead (ShowPage)";
  row.against = "the same flip, the page drawn as it is played";
  row.unit = "ms";
  row.scale = 1e3;
  row.target = 0.3;
  row.targetText = "≤ 0.3";

  auto widget = NewWidget("xor.pdf");
  if (std::string e = RecordReport(*widget, 3, 7); !e.empty()) return Fail(state, "7b", e);
  Control& c = ControlAccess::of(widget->control());
  qt::PicturePreview& picture = widget->picture();
  WindowEvents& ev = widget->control().windowEvents();
  // Page 2 drawn ahead from where a flip to it starts (page 2 shown once).
  c.session.ShowPage(2);
  qt::PicturePreview target;
  target.recordNextPlay();
  if (!ev.renderPage(2, target, ev.zoom())) return Fail(state, "7b", "page 2 was not rendered");
  std::shared_ptr<const qt::DrawnPage> drawn = target.takeDrawnPage();
  bool offered = false;
  picture.setDrawnPageSource(
      [&]() -> std::shared_ptr<const qt::DrawnPage> { return offered ? drawn : nullptr; });

  bool checked = false;
  int turn = 0;
  QImage played;
  for (auto _ : state) {
    const int before = picture.substitutedPlays();
    const SamplePair t = TimeInTurns(
        turn,
        [&] {
          offered = true;
          c.session.ShowPage(2);
          (void)picture.image();
        },
        [&] {
          offered = false;
          c.session.ShowPage(2);
          (void)picture.image();
          if (!checked) played = picture.image().copy();
        });
    QApplication::processEvents();
    if (picture.substitutedPlays() != before + 1)
      return Fail(state, "7b", "the flip did not take the page drawn ahead");
    if (!checked) {
      if (InkedPixels(played) < 5000) return Fail(state, "7b", "the page drew almost nothing");
      if (played != drawn->image) return Fail(state, "7b", "the page drawn ahead differs");
      checked = true;
    }
    AddTimedSample(state, "7b", t, "drawn_as_played_ms", 1e3);
  }
  picture.setDrawnPageSource({});
  c.store.ClosePreview();
}
BENCHMARK(BM_PageDrawnAhead)
    ->Name("flip/page_drawn_ahead")
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folivex::bench
