// Recording: a million drawing calls with property writes into page files, against the same
// calls painted into one QPicture per page, and against writing the very bytes of the page files
// field by field through one buffered stream (the limit of any recorder that writes them).
#include <benchmark/benchmark.h>

#include <QPicture>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>

#include "content.h"
#include "support.h"

namespace folivex::bench {
namespace {

constexpr int kCalls = 1'000'000;
constexpr int kCallsPerPage = 1'000;
constexpr int kPages = kCalls / kCallsPerPage;

// One picture per page, as Qt's own preview keeps them.
struct PictureBook {
  std::deque<QPicture> pages;
  QPainter painter;
  void next() {
    if (painter.isActive()) painter.end();
    pages.emplace_back();
    painter.begin(&pages.back());
  }
};

// The page files' bytes and where each field ends (every field ends with CR LF; no text of these
// documents holds a line end).
struct Fields {
  std::string bytes;
  std::vector<std::size_t> ends;
};

Fields ReadFields(Control& c, int pages) {
  Fields f;
  for (int p = 1; p <= pages; ++p) {
    std::ifstream in(std::filesystem::path(c.s.TempDirectory) / ("Page" + std::to_string(p)),
                     std::ios::binary);
    f.bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (std::size_t at = f.bytes.find("\r\n"); at != std::string::npos;
       at = f.bytes.find("\r\n", at + 2))
    f.ends.push_back(at + 2);
  return f;
}

QFont ControlFont(PreviewPrint& c) {
  QFont font(QString::fromStdString(c.FontName()));
  font.setPointSizeF(c.FontSize());
  return font;
}

void BM_Recording(benchmark::State& state) {
  Row& a = ResultRow("1a");
  a.measure = "record 1,000,000 drawing calls (PreviewLine... into page files)";
  a.against = "QPainter on QPicture, the same calls";
  a.unit = "s";
  a.target = 1.0;
  a.targetText = "≤ 1.0";
  Row& b = ResultRow("1b");
  b.measure = a.measure;
  b.against = "the same bytes, one buffered stream";
  b.unit = "s";
  b.target = 2.0;
  b.targetText = "≤ 2.0";

  const Texts texts;
  auto widget = NewWidget("recording.pdf");
  PreviewPrint& control = widget->control();
  Control& c = ControlAccess::of(control);
  const QFont font = ControlFont(control);
  const std::filesystem::path streamFile = Scratch() / "stream.bin";
  Fields fields;
  bool checked = false;

  for (auto _ : state) {
    // Ours: every call a record; the clock stops when the last page file has been closed.
    ControlSink ours(control, texts);
    const auto t0 = Clock::now();
    MixedCalls(ours, kCalls, kCallsPerPage);
    c.store.files.Close(c.s.PageFileNumber);
    const auto t1 = Clock::now();
    if (!checked) {
      if (c.s.Page != kPages)
        return Fail(state, "1a", "recorded " + std::to_string(c.s.Page) + " pages");
      if (std::string e = CheckPageFiles(c, kPages); !e.empty()) return Fail(state, "1a", e);
      fields = ReadFields(c, kPages);
      if (fields.bytes.size() != PageFileBytes(c, kPages) || fields.ends.empty())
        return Fail(state, "1b", "the page files could not be read back");
    }
    c.store.ClosePreview();

    // QPicture: the same calls, one picture per page, all held until the end.
    std::deque<QPicture> kept;
    Clock::time_point t2, t3;
    {
      PictureBook book;
      t2 = Clock::now();
      book.next();
      PainterSink theirs(book.painter, texts, font, 1.0, QPointF(0, 0), false,
                         [&] { book.next(); });
      MixedCalls(theirs, kCalls, kCallsPerPage);
      book.painter.end();
      t3 = Clock::now();
      kept.swap(book.pages);
    }
    if (!checked) {
      if (kept.size() != kPages)
        return Fail(state, "1a", "QPicture pages: " + std::to_string(kept.size()));
      for (const QPicture& page : kept)
        if (page.size() == 0) return Fail(state, "1a", "an empty QPicture page");
    }
    kept.clear();

    // The limit: the same fields, in the same order, through one buffered stream.
    const auto t4 = Clock::now();
    FILE* out = std::fopen(streamFile.c_str(), "wb");
    if (!out) return Fail(state, "1b", "cannot write " + streamFile.string());
    std::setvbuf(out, nullptr, _IOFBF, 64 * 1024);
    std::size_t start = 0;
    for (std::size_t end : fields.ends) {
      std::fwrite(fields.bytes.data() + start, 1, end - start, out);
      start = end;
    }
    const bool written = std::fclose(out) == 0;
    const auto t5 = Clock::now();
    if (!checked && (!written || std::filesystem::file_size(streamFile) != fields.bytes.size()))
      return Fail(state, "1b", "the stream wrote a file of the wrong size");
    std::filesystem::remove(streamFile);

    checked = true;
    const double oursSeconds = Seconds(t0, t1);
    state.SetIterationTime(oursSeconds);
    AddSample("1a", oursSeconds, Seconds(t2, t3));
    AddSample("1b", oursSeconds, Seconds(t4, t5));
    AddToAverage(state, "qpicture_s", Seconds(t2, t3));
    AddToAverage(state, "stream_s", Seconds(t4, t5));
  }
  state.counters["bytes"] = static_cast<double>(fields.bytes.size());
}
BENCHMARK(BM_Recording)
    ->Name("record/1M_calls")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace folivex::bench
