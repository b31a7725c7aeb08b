// What the benchmarks share: the scratch folder, the control on the Qt realisation, clocks and
// process figures, the correctness guards, and the table of results printed at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content.h"
#include "control/control.h"
#include "control/control_access.h"
#include "folivex/qt/preview_print_widget.h"

namespace folivex::bench {

// --- environment -----------------------------------------------------------------------------

// The private folder of this run (TMPDIR points into it, so the page stores lie there too).
const std::filesystem::path& Scratch();
void SetScratch(std::filesystem::path folder);

// A fresh preview widget that prints PDF files named after `pdfName` in the scratch folder.
std::unique_ptr<qt::PreviewPrintWidget> NewWidget(const std::string& pdfName);

// What EndDocument does before it shows the first page: printer metrics, the picture sized for
// the page, LastPage the number of pages, Page 1, playback in the first section.
void PrepareForPlayback(Control& c);

// Our side draws in the colours it is given, as the peer's QPainter does: a new control draws
// every line, box, fill and point black (draw mode 1) and prints grey (colour mode 1), so the
// rows compared with a painter in colour set draw mode 13 (the pen as it is) and colour mode 2.
void DrawInColour(PreviewPrint& control);

// --- clocks and process figures --------------------------------------------------------------

using Clock = std::chrono::steady_clock;
inline double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}
double ProcessCpuSeconds();

// The seconds that our side and the peer's side of one sample took.
struct SamplePair {
  double ours = 0;
  double theirs = 0;
};
// Times ours() and theirs() back to back. The side that goes first takes turns from one sample
// to the next (turn counts them), so that neither side always finds the caches warmed by the
// other.
template <class Ours, class Theirs>
SamplePair TimeInTurns(int& turn, Ours&& ours, Theirs&& theirs) {
  auto time = [](auto&& run) {
    const auto start = Clock::now();
    run();
    return Seconds(start, Clock::now());
  };
  SamplePair pair;
  if (turn++ % 2 == 0) {
    pair.ours = time(ours);
    pair.theirs = time(theirs);
  } else {
    pair.theirs = time(theirs);
    pair.ours = time(ours);
  }
  return pair;
}
// A "Vm..." line of /proc/self/status in bytes; -1 when it cannot be read.
long long StatusBytes(const char* key);
// Starts the peak resident size (VmHWM) afresh at the present size; false where the kernel
// does not allow it.
bool ResetPeakResident();

// --- guards: a fast but broken path must not pass ---------------------------------------------

// Empty when the store of c holds exactly Page1 .. Page<pages>, none of them empty; otherwise
// what is wrong. The page being written must have been closed.
std::string CheckPageFiles(Control& c, int pages);
// The total size of the page files of c's store.
std::uintmax_t PageFileBytes(Control& c, int pages);
// The page count pdfinfo reads from a PDF file; -1 when it cannot be read.
int PdfPageCount(const std::filesystem::path& file);
// Pixels that are not white.
long long InkedPixels(const QImage& image);
// The pixels of two images of one size whose colours differ; -1 for images of different sizes.
long long DifferingPixels(const QImage& a, const QImage& b);
// Our picture of a page against the peer's image of the same page, as shares of the page's
// pixels: those each side inks (not white) and those whose colours differ between the two.
struct PixelComparison {
  double oursInked = 0;
  double theirsInked = 0;
  double differing = 1;
};
PixelComparison ComparePixels(const QImage& ours, const QImage& theirs);
// Empty when both sides ink at least `inked` of the page and at most `differing` of it differs;
// otherwise the figures. A `differing` well below `inked` fails a side that draws nothing, draws
// elsewhere or in other colours.
std::string CheckPixels(const PixelComparison& c, double inked, double differing);
// Shows the comparison's shares, in per cent, among the benchmark's counters.
void ShowPixels(benchmark::State& state, const PixelComparison& c);
// The text of every page of a PDF in the order it was drawn (pdftotext -raw), its blanks and line
// ends left out: pdftotext puts in line ends and spaces of its own where two texts meet. Empty
// when it cannot be read.
std::vector<std::string> PdfPageTexts(const std::filesystem::path& file);
// Empty when `read` (PdfPageTexts) holds exactly the pages of `pages`, each with its texts in the
// order they were drawn; a text may end early, where it runs past the printable area and the
// PDF clips it, but must begin. Otherwise the first place that differs.
std::string CompareWithDrawn(const std::vector<std::string>& read,
                             const std::vector<std::vector<std::string>>& pages);
// The checks of a print row's first sample, the same for every print row: EndDocument reported
// nothing, printed one job, and both PDFs (ours, the last of `jobs`, and the QPrinter's) hold
// `pages` pages with the texts drawn (`drawn`), reading alike page by page; their sizes become
// counters. Empty when all hold, else what failed.
std::string CheckPrintedPdfs(benchmark::State& state, const State& control,
                             const std::vector<std::string>& jobs, std::size_t jobsBefore,
                             const std::filesystem::path& theirFile, int pages,
                             const std::vector<std::vector<std::string>>& drawn);

// --- child processes -------------------------------------------------------------------------

// The memory figures are taken in a process of their own (this program, started again with
// --memory-probe=ours or =qpicture), so that no other benchmark's heap hides or adds growth.
// The probe prints "growth <bytes>" on success and "error <text>" otherwise.
int RunMemoryProbe(const std::string& which);
// The probes of a running preview ("preview-ours", "preview-qt"); -1 for another name.
int RunPreviewMemoryProbe(const std::string& which);

// --- results -----------------------------------------------------------------------------------

// One row of the final table: our figure against the peer's or the limit's. Each benchmark adds
// one sample pair per iteration; the table shows the medians of both sides and the median of
// the pairs' ratios.
struct Row {
  std::string id;       // "1a", "2", ...
  std::string measure;  // what is measured
  std::string against;  // the peer or the limit
  std::string unit;     // "s", "ms", "MB"
  double scale = 1;     // from the samples' unit (seconds, bytes) to `unit`
  double target = 0;    // the largest ratio that meets the target
  std::string targetText;
  double absoluteLimit = 0;  // > 0: our figure (in `unit`) must also stay below this
  std::vector<double> ours;
  std::vector<double> peer;
  std::string failure;  // set when a guard failed: the row has no figures then
};

Row& ResultRow(const std::string& id);
void AddSample(const std::string& id, double ours, double peer);
// Adds to a counter that Google Benchmark shows as the average per iteration.
inline void AddToAverage(benchmark::State& state, const char* name, double value) {
  benchmark::Counter& counter = state.counters[name];
  counter.flags = benchmark::Counter::kAvgIterations;
  counter.value += value;
}
// One timed sample of a row: our seconds are the iteration's time, the peer's are shown as the
// average counter `name`, in seconds times `scale`.
inline void AddTimedSample(benchmark::State& state, const std::string& id, SamplePair t,
                           const char* name, double scale = 1) {
  state.SetIterationTime(t.ours);
  AddSample(id, t.ours, t.theirs);
  AddToAverage(state, name, t.theirs * scale);
}
// Marks the row failed and stops the benchmark with the same text.
void Fail(benchmark::State& state, const std::string& id, const std::string& why);
// The table of every row, in id order.
std::string ResultTable();

// Records with `draw` on a new, shown widget and prepares it for playback as EndDocument does,
// page 1 shown once. Empty text when the recorded pages pass the guard.
template <class Draw>
std::string RecordForPlayback(qt::PreviewPrintWidget& widget, int pages, Draw&& draw) {
  widget.show();
  const Texts texts;
  ControlSink sink(widget.control(), texts);
  draw(sink);
  Control& c = ControlAccess::of(widget.control());
  c.store.files.Close(c.s.PageFileNumber);
  if (c.s.Page != pages) return "recorded " + std::to_string(c.s.Page) + " pages";
  if (std::string e = CheckPageFiles(c, pages); !e.empty()) return e;
  PrepareForPlayback(c);
  c.session.ShowPage(1);
  QApplication::processEvents();
  if (c.s.ErrorNumber != 0) return "playing page 1 reported " + c.s.ErrorDescription;
  return {};
}

}  // namespace folivex::bench
