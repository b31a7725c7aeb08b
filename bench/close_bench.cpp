// Closing a large preview: a 100,000-page preview's store gone from the disk after "Close"
// (clicked to the last file deleted, the store deleted on a worker thread once EndDocument has
// returned), against std::filesystem::remove_all of a copy of the same tree. The pages are
// small (a heading, a few texts and a rule), so that the deleting is mostly the files' count,
// as on both sides.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "content.h"
#include "folivex/window_events.h"
#include "pagefiles/store_handles.h"
#include "support.h"

namespace folivex::bench {
namespace {

constexpr int kPages = 100'000;

std::size_t EntriesIn(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

void BM_CloseLargeStore(benchmark::State& state) {
  namespace fs = std::filesystem;
  Row& row = ResultRow("13");
  row.measure = "store of a 100,000-page preview gone after Close (click)";
  row.against = "std::filesystem::remove_all of a copy";
  row.unit = "s";
  row.target = 1.0;
  row.targetText = "≤ 1.0";

  auto widget = NewWidget("close.pdf");
  PreviewPrint& control = widget->control();
  WindowEvents& ev = control.windowEvents();
  auto* close = qobject_cast<QAbstractButton*>(widget->child("Command2"));
  auto* pagesBox = qobject_cast<QLineEdit*>(widget->child("Pages"));
  if (!close || !pagesBox) return Fail(state, "13", "the window has no Close button or page box");
  widget->show();
  const fs::path temp = fs::temp_directory_path();

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    const std::size_t entriesBefore = EntriesIn(temp);
    for (int p = 1; p <= kPages; ++p) {
      if (p > 1) control.NewPage();
      control.setCurrentX(1440);
      control.setCurrentY(1440);
      control.PreviewText("Page " + std::to_string(p), false);
      for (int i = 0; i < 4; ++i) {
        control.setCurrentX(1440);
        control.setCurrentY(static_cast<float>(2160 + 360 * i));
        control.PreviewText("Line " + std::to_string(i + 1), false);
      }
      control.PreviewLine(1440, 4000, 10000, 4000);
    }
    const fs::path store = ControlAccess::of(control).s.TempDirectory;
    const fs::path copy = Scratch() / "store-copy";
    SamplePair t;
    std::string error;
    std::uintmax_t copied = 0;
    bool oursFirst = turn++ % 2 == 0;
    Clock::time_point closed;
    std::function<void()> ready = [&] {
      if (ev.page() != 1 || !pagesBox->isEnabled()) {
        QTimer::singleShot(5, close, ready);
        return;
      }
      fs::copy(store, copy, fs::copy_options::recursive);
      for (const auto& entry : fs::directory_iterator(copy))
        if (entry.is_regular_file()) ++copied;
      if (!oursFirst) {
        const Clock::time_point r0 = Clock::now();
        fs::remove_all(copy);
        t.theirs = Seconds(r0, Clock::now());
      }
      closed = Clock::now();
      close->click();
    };
    QTimer::singleShot(0, close, ready);
    control.EndDocument();
    // The store's path and its private directory lead nowhere once EndDocument has returned.
    const bool storeGoneAtOnce = !fs::exists(store) && !fs::exists(store.parent_path());
    pagefiles::WaitForStoreDeletions();
    t.ours = Seconds(closed, Clock::now());
    if (oursFirst) {
      const Clock::time_point r0 = Clock::now();
      fs::remove_all(copy);
      t.theirs = Seconds(r0, Clock::now());
    }
    QApplication::processEvents();
    if (!checked) {
      if (copied < static_cast<std::uintmax_t>(kPages))
        return Fail(state, "13", "the copy holds " + std::to_string(copied) + " files");
      if (!storeGoneAtOnce)
        return Fail(state, "13", "the store's path still led somewhere after EndDocument");
      if (fs::exists(copy)) return Fail(state, "13", "the copy is still there");
      if (std::size_t n = EntriesIn(temp); n != entriesBefore)
        return Fail(state, "13",
                    "the temporary folder holds " + std::to_string(n) + " entries, " +
                        std::to_string(entriesBefore) + " before");
      state.counters["files"] = static_cast<double>(copied);
      checked = true;
    }
    AddTimedSample(state, "13", t, "remove_all_s");
  }
}
BENCHMARK(BM_CloseLargeStore)
    ->Name("preview/close_100000_pages")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace folivex::bench
