// Memory: the growth of the resident set while a 10,000-page document is recorded, against the
// same pages held as one QPicture each (what Qt's own print preview keeps in memory), and the
// growth of a running preview of those pages (pages drawn ahead, thumbnails) against Qt's
// QPrintPreviewWidget of them. Each side is measured in a fresh process of its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QPicture>
#include <climits>
#include <cstdio>
#include <deque>

#include "content.h"
#include "support.h"

namespace folivex::bench {

namespace {
// Both recording probes must end with exactly this many pages, or they print an error instead of a
// growth.
constexpr int kPages = 10'000;

std::string ThisProgram() {
  // readlink adds no terminating zero, so the string is built from the returned length; a failed
  // call gives an empty path.
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::string(path, static_cast<std::size_t>(n));
}

// Runs one probe; its growth in bytes, or -1 with the probe's complaint in `error`.
// `ahead`, when given, the flips that the probe says showed a page drawn ahead.
long long Probe(const std::string& which, std::string& error, int* ahead = nullptr) {
  // The quotes let the path hold spaces. The probe must be the only argument, since main looks for
  // it only when argc is 2. The child inherits TMPDIR, so its own scratch folder is made inside
  // this process's.
  const std::string command = "'" + ThisProgram() + "' --memory-probe=" + which + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    error = "cannot start the " + which + " probe";
    return -1;
  }
  // Stays -1 until a "growth" line is read, so a probe that printed none, or a negative one,
  // counts as failed.
  long long growth = -1;
  char line[512];
  std::string output;
  while (std::fgets(line, sizeof line, pipe)) {
    output += line;
    long long value = 0;
    if (std::sscanf(line, "growth %lld", &value) == 1) growth = value;
    int count = 0;
    if (ahead && std::sscanf(line, "ahead %d", &count) == 1) *ahead = count;
  }
  // pclose waits for the child and gives its exit status, which is non-zero when the probe
  // returned 1, even if it had printed a growth.
  const int status = ::pclose(pipe);
  if (growth < 0 || status != 0) {
    error = which + " probe: " + (output.empty() ? std::string("no output") : output);
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return -1;
  }
  return growth;
}

void BM_Memory(benchmark::State& state) {
  Row& row = ResultRow("5");
  row.measure = "peak RSS growth recording a 10,000-page document";
  row.against = "one QPicture per page held in memory";
  row.unit = "MB";
  // The samples are added in bytes and shown in MB: 5,242,880 bytes become 5. The limit of 20
  // below is already in MB.
  row.scale = 1.0 / (1024 * 1024);
  row.target = 0.1;
  row.targetText = "≤ 0.1, < 20 MB";
  row.absoluteLimit = 20;

  for (auto _ : state) {
    std::string error;
    const long long ours = Probe("ours", error);
    if (ours < 0) return Fail(state, "5", error);
    const long long theirs = Probe("qpicture", error);
    if (theirs < 0) return Fail(state, "5", error);
    AddSample("5", static_cast<double>(ours), static_cast<double>(theirs));
    state.counters["ours_MB"] = static_cast<double>(ours) / (1024 * 1024);
    state.counters["qpicture_MB"] = static_cast<double>(theirs) / (1024 * 1024);
  }
}
// No manual time is set, so the seconds reported here are those of running both probes, not the
// figure in the table.
BENCHMARK(BM_Memory)->Name("memory/10000_pages")->Iterations(1)->Unit(benchmark::kSecond);

void BM_PreviewMemory(benchmark::State& state) {
  Row& row = ResultRow("11");
  row.measure = "peak RSS growth, preview of 10,000 pages (ahead, thumbs)";
  row.against = "QPrintPreviewWidget, same pages";
  row.unit = "MB";
  row.scale = 1.0 / (1024 * 1024);
  row.target = 0.25;
  row.targetText = "≤ 0.25";

  for (auto _ : state) {
    std::string error;
    // Left at -1 if the probe prints no "ahead" line, so the message below tells that case from a
    // counted 0.
    int ahead = -1;
    const long long ours = Probe("preview-ours", error, &ahead);
    if (ours < 0) return Fail(state, "11", error);
    // The figure counts only while pages are really drawn ahead.
    if (ahead <= 0)
      return Fail(state, "11", "no flip showed a page drawn ahead (" + std::to_string(ahead) + ")");
    state.counters["flips_drawn_ahead"] = ahead;
    const long long theirs = Probe("preview-qt", error);
    if (theirs < 0) return Fail(state, "11", error);
    AddSample("11", static_cast<double>(ours), static_cast<double>(theirs));
    state.counters["ours_MB"] = static_cast<double>(ours) / (1024 * 1024);
    state.counters["qt_preview_MB"] = static_cast<double>(theirs) / (1024 * 1024);
  }
}
BENCHMARK(BM_PreviewMemory)
    ->Name("memory/preview_10000_pages")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

// Runs in the child process and answers on standard output: "growth N" with status 0, or "error
// ..." with status 1, which Probe reads back. The texts, and the widget or font, are made before
// the first reading so that they stay out of the growth.
int RunMemoryProbe(const std::string& which) {
  const Texts texts;
  if (which == "ours") {
    auto widget = NewWidget("memory.pdf");
    PreviewPrint& control = widget->control();
    // Without the reset, VmHWM could still hold a higher mark from start-up, and the difference
    // would count memory used before the recording.
    if (!ResetPeakResident()) return std::printf("error cannot reset the peak resident size\n"), 1;
    const long long before = StatusBytes("VmRSS");
    ControlSink sink(control, texts);
    DrawInColour(control);
    ReportDocument(sink, kPages);
    // Read before the checks below, whose own memory must not raise the peak.
    const long long peak = StatusBytes("VmHWM");
    Control& c = ControlAccess::of(control);
    c.store.files.Close(c.s.PageFileNumber);
    if (c.s.Page != kPages) return std::printf("error recorded %d pages\n", c.s.Page), 1;
    if (std::string e = CheckPageFiles(c, kPages); !e.empty())
      return std::printf("error %s\n", e.c_str()), 1;
    c.store.ClosePreview();
    std::printf("growth %lld\n", peak - before);
    return 0;
  }
  if (which == "qpicture") {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10);
    if (!ResetPeakResident()) return std::printf("error cannot reset the peak resident size\n"), 1;
    const long long before = StatusBytes("VmRSS");
    // A deque grows without moving the pictures it holds; a vector's reallocation would briefly
    // keep two buffers and add to the peak.
    std::deque<QPicture> pages;
    QPainter painter;
    auto next = [&] {
      if (painter.isActive()) painter.end();
      pages.emplace_back();
      painter.begin(&pages.back());
    };
    // Opens page 1 by hand, as ReportDocument calls newPage only from page 2 on: 1 + 9,999
    // pictures. It must precede the sink, whose constructor sets the pen and font on an active
    // painter.
    next();
    {
      PainterSink sink(painter, texts, font, 1.0, QPointF(0, 0), false, next);
      ReportDocument(sink, kPages);
    }
    // Completes the last picture, which no further call of next would end.
    painter.end();
    const long long peak = StatusBytes("VmHWM");
    if (pages.size() != kPages) return std::printf("error %zu pictures\n", pages.size()), 1;
    for (const QPicture& p : pages)
      if (p.size() == 0) return std::printf("error an empty picture\n"), 1;
    std::printf("growth %lld\n", peak - before);
    return 0;
  }
  // A negative status means the name is not a preview probe either; 0 or above is that probe's own
  // exit status.
  if (int status = RunPreviewMemoryProbe(which); status >= 0) return status;
  std::printf("error unknown probe %s\n", which.c_str());
  return 1;
}

}  // namespace folivex::bench
