// Recording: a million drawing calls with property writes into page files, against the same
// calls painted into one QPicture per page, and against writing the very bytes of the page files
// into one file with one write (the limit of any recorder that writes them). A third figure, not
// part of any row, writes each page's bytes into a file of its own with one write: what the
// page files cost the file system before any record is formatted.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QPicture>
#include <cerrno>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content.h"
#include "pagefiles/store_handles.h"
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

// The bytes of every page file, page by page.
std::vector<std::string> ReadPageFiles(Control& c, int pages) {
  std::vector<std::string> files;
  for (int p = 1; p <= pages; ++p) {
    std::ifstream in(std::filesystem::path(c.s.TempDirectory) / ("Page" + std::to_string(p)),
                     std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// Writes `bytes` into a new file `name` with one write (more only if the system takes fewer
// bytes than asked); false on any failure.
bool WriteAtOnce(const std::filesystem::path& name, const std::string& bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 && done == bytes.size();
}

// Writes each of `files` into a new file of its own in `folder` ("Page1", "Page2", ...), one
// write each; false on any failure.
bool WriteEachAtOnce(const std::filesystem::path& folder, const std::vector<std::string>& files) {
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!WriteAtOnce(folder / ("Page" + std::to_string(i + 1)), files[i])) return false;
  return true;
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
  b.against = "the same page files, one write each";
  b.unit = "s";
  b.target = 1.2;
  b.targetText = "≤ 1.2";

  const Texts texts;
  auto widget = NewWidget("recording.pdf");
  PreviewPrint& control = widget->control();
  Control& c = ControlAccess::of(control);
  const QFont font = ControlFont(control);
  const std::filesystem::path oneFile = Scratch() / "one_write.bin";
  const std::filesystem::path eachFolder = Scratch() / "one_write_each";

  // Ours: every call a record; the clock stops when the last page file has been closed.
  auto record = [&] {
    ControlSink ours(control, texts);
    MixedCalls(ours, kCalls, kCallsPerPage);
    c.store.files.Close(c.s.PageFileNumber);
  };
  // One recording before the clocks: its page files must be right, and their bytes are what
  // the limit writes. The colours are set for it and stay set for every document after it, whose
  // page files hold the same bytes.
  DrawInColour(control);
  record();
  if (c.s.Page != kPages)
    return Fail(state, "1a", "recorded " + std::to_string(c.s.Page) + " pages");
  if (std::string e = CheckPageFiles(c, kPages); !e.empty()) return Fail(state, "1a", e);
  const std::vector<std::string> files = ReadPageFiles(c, kPages);
  std::string bytes;
  for (const std::string& file : files) bytes += file;
  if (bytes.size() != PageFileBytes(c, kPages) || bytes.empty())
    return Fail(state, "1b", "the page files could not be read back");
  c.store.ClosePreview();
  // Closing leaves the store's 1,000 page files to a worker thread to delete; no clock runs
  // while it does.
  pagefiles::WaitForStoreDeletions();

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    // Ours and the limit back to back, taking turns in going first: both write as much into
    // the file system, and each finds the other's files still there half of the time.
    // The limit: the same page files, each created in a new folder (as our store is), written
    // with one write and closed; no record is formatted.
    bool eachWritten = false;
    const SamplePair t = TimeInTurns(turn, record, [&] {
      std::filesystem::create_directory(eachFolder);
      eachWritten = WriteEachAtOnce(eachFolder, files);
    });
    if (c.s.Page != kPages || c.s.ErrorNumber != 0)
      return Fail(state, "1a",
                  "a recording went wrong: " + std::to_string(c.s.Page) + " pages, " +
                      c.s.ErrorDescription);
    if (!eachWritten) return Fail(state, "1b", "the page files' bytes could not be written again");
    std::filesystem::remove_all(eachFolder);
    c.store.ClosePreview();
    pagefiles::WaitForStoreDeletions();

    // Beside it: the same bytes written into one file with one write.
    const Clock::time_point w0 = Clock::now();
    const bool written = WriteAtOnce(oneFile, bytes);
    const double oneWrite = Seconds(w0, Clock::now());
    if (!written || std::filesystem::file_size(oneFile) != bytes.size())
      return Fail(state, "1b", "the one write wrote a file of the wrong size");
    std::filesystem::remove(oneFile);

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

    checked = true;
    state.SetIterationTime(t.ours);
    AddSample("1a", t.ours, Seconds(t2, t3));
    AddSample("1b", t.ours, t.theirs);
    AddToAverage(state, "qpicture_s", Seconds(t2, t3));
    AddToAverage(state, "one_write_each_page_s", t.theirs);
    AddToAverage(state, "one_write_s", oneWrite);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Recording)
    ->Name("record/1M_calls")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace folivex::bench
