/*
 * Keeps the state the benchmarks share and turns their samples into the final table. Two
 * function-local statics hold that state: the scratch folder and the map of rows. A benchmark
 * fills in its row through ResultRow, adds pairs with AddSample, and ResultTable later reduces
 * them to medians, ratios and a verdict. The Check and Compare functions return an empty string on
 * success and otherwise a text that can go straight to Fail, which puts it in the row. The PDF
 * guards read files through the pdfinfo and pdftotext programs, started with popen.
 */
#include "support.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "folivex/constants.h"

namespace folivex::bench {

namespace fs = std::filesystem;

namespace {
// Built at the first call and handed out by mutable reference, so SetScratch can assign to it.
// Until then the path is empty, and names joined to it are relative to the working directory.
fs::path& ScratchFolder() {
  static fs::path folder;
  return folder;
}

// A std::map never moves its nodes, so a Row& from ResultRow stays valid while further rows are
// added; BM_Recording holds two such references at once.
std::map<std::string, Row>& Rows() {
  static std::map<std::string, Row> rows;
  return rows;
}

// Takes its argument by value because sorting the caller's vector would break the pairing of
// ours[i] with peer[i]. An even count gives the mean of the middle two: {1, 2, 4, 8} gives 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Fewer decimals as the value grows, so a column stays narrow: 123.4 gives "123", 12.34 "12.3",
// 1.234 "1.23" and 0.01234 "0.0123".
std::string Figure(double value) {
  char buf[32];
  if (value >= 100)
    std::snprintf(buf, sizeof buf, "%.0f", value);
  else if (value >= 10)
    std::snprintf(buf, sizeof buf, "%.1f", value);
  else if (value >= 0.1)
    std::snprintf(buf, sizeof buf, "%.2f", value);
  else
    std::snprintf(buf, sizeof buf, "%.4f", value);
  return buf;
}

std::string Pad(const std::string& text, std::size_t width) {
  // Column widths count characters, not bytes: "≤" is three bytes and one column.
  std::size_t columns = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "≤ 1.0" counts as 5
  // columns though it has 7 bytes.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++columns;
  // The test comes before the subtraction because both are unsigned: a text wider than its column
  // would otherwise ask for a huge padding. Such a text is kept whole.
  return text + std::string(columns < width ? width - columns : 0, ' ');
}
}  // namespace

const fs::path& Scratch() {
  return ScratchFolder();
}
void SetScratch(fs::path folder) {
  ScratchFolder() = std::move(folder);
}

// The PDF path is put together here from the present scratch folder, so SetScratch has to run
// before the first widget is made.
std::unique_ptr<qt::PreviewPrintWidget> NewWidget(const std::string& pdfName) {
  return std::make_unique<qt::PreviewPrintWidget>(
      nullptr, qt::PrinterDestination::pdfFiles((Scratch() / pdfName).string()));
}

void PrepareForPlayback(Control& c) {
  c.player.PrintStartDocument();
  // Page still holds the number of recorded pages here; it must be copied before the next line
  // sets it back to 1.
  c.s.LastPage = c.s.Page;
  c.s.Page = 1;
  c.s.SectionIndex = 0;
}

// User plus system time of all threads of the process, so work done on worker threads counts too.
// Only the difference between two calls measures a stretch of code.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto sec = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return sec(u.ru_utime) + sec(u.ru_stime);
}

long long StatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  // With the colon the key must match the whole field name, not just the start of a longer one.
  // The kernel gives kB: "VmHWM: 2048 kB" returns 2097152.
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line)) {
    if (line.compare(0, prefix.size(), prefix) == 0) {
      std::istringstream fields(line.substr(prefix.size()));
      long long kb = -1;
      fields >> kb;
      return kb < 0 ? -1 : kb * 1024;
    }
  }
  return -1;
}

bool ResetPeakResident() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  // The stream buffers its output, so a refusal by the kernel shows in the stream's state only
  // after the flush.
  out.flush();
  return static_cast<bool>(out);
}

std::string CheckPageFiles(Control& c, int pages) {
  const fs::path store = c.s.TempDirectory;
  if (store.empty()) return "no page store";
  std::error_code ec;
  // Runs one number past the last page: with 1,000 pages, Page1 to Page1000 must exist and
  // Page1001 must not.
  for (int p = 1; p <= pages + 1; ++p) {
    const fs::path file = store / ("Page" + std::to_string(p));
    const bool exists = fs::exists(file, ec);
    if (p == pages + 1) {
      if (exists) return "more than " + std::to_string(pages) + " page files";
      break;
    }
    if (!exists) return "page file " + std::to_string(p) + " missing";
    if (fs::file_size(file, ec) == 0) return "page file " + std::to_string(p) + " empty";
  }
  if (c.s.ErrorNumber != 0) return "the control reported " + c.s.ErrorDescription;
  return {};
}

// A file whose size cannot be read adds nothing instead of throwing, so the total comes out
// smaller.
std::uintmax_t PageFileBytes(Control& c, int pages) {
  std::uintmax_t total = 0;
  std::error_code ec;
  for (int p = 1; p <= pages; ++p) {
    const auto size = fs::file_size(fs::path(c.s.TempDirectory) / ("Page" + std::to_string(p)), ec);
    if (!ec) total += size;
  }
  return total;
}

int PdfPageCount(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec) || fs::file_size(file, ec) == 0) return -1;
  const std::string command = std::string(FOLIVEX_PDFINFO) + " '" + file.string() + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  int pages = -1;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    // The blank in the format matches any run of spaces, so pdfinfo's column alignment does not
    // matter. Without such a line the result stays -1.
    if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
  }
  ::pclose(pipe);
  return pages;
}

long long InkedPixels(const QImage& image) {
  // RGB32 gives every pixel one 32-bit QRgb, which the cast below relies on. Its top byte carries
  // no colour, so the mask leaves it out.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  long long count = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if ((row[x] & 0xFFFFFF) != 0xFFFFFF) ++count;
  }
  return count;
}

long long DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  long long count = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      if ((p[col] & 0xFFFFFF) != (q[col] & 0xFFFFFF)) ++count;
  }
  return count;
}

PixelComparison ComparePixels(const QImage& ours, const QImage& theirs) {
  PixelComparison c;
  const double total = static_cast<double>(ours.width()) * ours.height();
  const long long differing = DifferingPixels(ours, theirs);
  // Images of different or zero size return the defaults, no ink and everything differing, which
  // CheckPixels turns down for any positive `inked`.
  if (differing < 0 || total == 0) return c;
  c.oursInked = static_cast<double>(InkedPixels(ours)) / total;
  c.theirsInked = static_cast<double>(InkedPixels(theirs)) / total;
  c.differing = static_cast<double>(differing) / total;
  return c;
}

std::string CheckPixels(const PixelComparison& c, double inked, double differing) {
  if (c.oursInked >= inked && c.theirsInked >= inked && c.differing <= differing) return {};
  auto percent = [](double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f%%", share * 100);
    return std::string(buf);
  };
  return "pixels: ours inks " + percent(c.oursInked) + ", the peer " + percent(c.theirsInked) +
         " (at least " + percent(inked) + " each), " + percent(c.differing) + " differ (at most " +
         percent(differing) + ")";
}

void ShowPixels(benchmark::State& state, const PixelComparison& c) {
  state.counters["ours_inked_pct"] = c.oursInked * 100;
  state.counters["peer_inked_pct"] = c.theirsInked * 100;
  state.counters["differing_pct"] = c.differing * 100;
}

namespace {
// Applied both to the text read from a PDF and to the text drawn, so that the two can be compared
// byte by byte.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  return out;
}
}  // namespace

std::vector<std::string> PdfPageTexts(const fs::path& file) {
  const std::string command =
      std::string(FOLIVEX_PDFTOTEXT) + " -raw -enc UTF-8 '" + file.string() + "' - 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string text;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
  // A failed pdftotext discards whatever it printed; the empty result then shows up as a wrong
  // page count in CompareWithDrawn.
  if (::pclose(pipe) != 0) return {};
  // pdftotext ends every page with a form feed.
  std::vector<std::string> pages;
  // A page without text still adds an empty string, which keeps index p on page p + 1. Anything
  // after the last form feed is dropped.
  for (std::size_t from = 0, ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
    pages.push_back(WithoutBlanks(text.substr(from, ff - from)));
  return pages;
}

// Walks each page with one position, `at`, and lets every drawn text take the longest prefix that
// matches there. If "Hello World" and "Next" were drawn and the page reads "HelloWoNext", the
// first takes 7 bytes, the second 4, and `at` ends at 11, the page's length.
std::string CompareWithDrawn(const std::vector<std::string>& read,
                             const std::vector<std::vector<std::string>>& pages) {
  if (read.size() != pages.size())
    return "pdftotext read " + std::to_string(read.size()) + " pages, " +
           std::to_string(pages.size()) + " were drawn";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string& r = read[p];
    std::size_t at = 0;
    for (const std::string& drawn : pages[p]) {
      const std::string t = WithoutBlanks(drawn);
      std::size_t n = 0;
      while (n < t.size() && at + n < r.size() && r[at + n] == t[n]) ++n;
      // At least one byte must match, so a missing text is noticed; a text of blanks alone has
      // nothing to match and passes.
      if (n == 0 && !t.empty()) {
        return "page " + std::to_string(p + 1) + " reads \"" + r.substr(at, 40) + "\" where \"" +
               t + "\" was drawn";
      }
      at += n;
    }
    // Bytes that no drawn text took mean the page holds something that was not drawn, or in
    // another order.
    if (at != r.size())
      return "page " + std::to_string(p + 1) + " holds more text: \"" + r.substr(at, 40) + "\"";
  }
  return {};
}

void DrawInColour(PreviewPrint& control) {
  control.setDrawMode(prvCopyPen);
  control.setColorMode(prvPrintColor);
}

// Creates the row at its first mention, so samples or a failure can arrive before its texts are
// filled in. ResultTable sorts by the id stored here.
Row& ResultRow(const std::string& id) {
  Row& row = Rows()[id];
  row.id = id;
  return row;
}

// Both vectors grow together; ResultTable pairs them by index.
void AddSample(const std::string& id, double ours, double peer) {
  Row& row = ResultRow(id);
  row.ours.push_back(ours);
  row.peer.push_back(peer);
}

// SkipWithError does not leave the benchmark function, so the caller must return right after, as
// in `return Fail(...)`.
void Fail(benchmark::State& state, const std::string& id, const std::string& why) {
  ResultRow(id).failure = why;
  state.SkipWithError(why.c_str());
}

std::string ResultTable() {
  // One width for each of the nine columns; `line` looks widths up by cell index, so a new column
  // needs an entry here.
  const std::vector<std::size_t> widths = {4, 58, 12, 40, 12, 8, 15, 16, 7};
  std::ostringstream out;
  auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) text += Pad(cells[i], widths[i]) + " ";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << "\n";
  };
  line({"#", "benchmark", "ours", "against", "theirs", "ratio", "spread", "target", "result"});
  // Rows in the order of their numbers ("2" before "10"), then of the letters after them.
  std::vector<const Row*> rows;
  for (const auto& entry : Rows()) rows.push_back(&entry.second);
  // Splits an id into number and rest: "10b" becomes (10, "b") and "2" becomes (2, ""). An id
  // without leading digits counts as number 0 and comes first.
  auto key = [](const std::string& id) {
    std::size_t digits = 0;
    while (digits < id.size() && id[digits] >= '0' && id[digits] <= '9') ++digits;
    return std::make_pair(digits ? std::stoi(id.substr(0, digits)) : 0, id.substr(digits));
  };
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const Row* a, const Row* b) { return key(a->id) < key(b->id); });
  for (const Row* entry : rows) {
    const std::string& id = entry->id;
    const Row& row = *entry;
    // Tested before the samples, so a row that failed midway shows no figures from its earlier
    // iterations.
    if (!row.failure.empty()) {
      line({id, row.measure, "-", row.against, "-", "-", "-", row.targetText, "FAILED"});
      out << "     " << row.failure << "\n";
      continue;
    }
    if (row.ours.empty()) {
      line({id, row.measure, "-", row.against, "-", "-", "-", row.targetText, "not run"});
      continue;
    }
    const double ours = Median(row.ours) * row.scale;
    const double peer = Median(row.peer) * row.scale;
    // The two sides of a sample ran back to back, on a machine whose speed drifts: the ratio is
    // the median of the samples' own ratios, so that a slow moment weighs on both sides at once.
    std::vector<double> ratios;
    // The ratio shown need not be the quotient of the two times shown. Samples 1/1, 4/2 and 3/3
    // have medians 3 and 2, yet the median ratio is 1. Scale cancels out here, and pairs with a
    // peer of 0 are left out.
    for (std::size_t i = 0; i < row.ours.size() && i < row.peer.size(); ++i)
      if (row.peer[i] > 0) ratios.push_back(row.ours[i] / row.peer[i]);
    const double ratio = peer > 0 && !ratios.empty() ? Median(ratios) : 0;
    // A ratio equal to the target still meets it, whereas a figure equal to the absolute limit
    // misses. Without a positive peer the ratio is only a placeholder 0, hence the first test.
    bool met = peer > 0 && ratio <= row.target;
    if (row.absoluteLimit > 0 && ours >= row.absoluteLimit) met = false;
    // The spread: the smallest and the largest of the samples' ratios.
    std::string spread = "-";
    if (!ratios.empty()) {
      const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
      spread = Figure(*low) + "–" + Figure(*high);
    }
    line({id, row.measure, Figure(ours) + " " + row.unit, row.against,
          Figure(peer) + " " + row.unit, Figure(ratio), spread, row.targetText,
          met ? "met" : "MISSED"});
  }
  return out.str();
}

std::string CheckPrintedPdfs(benchmark::State& state, const State& control,
                             const std::vector<std::string>& jobs, std::size_t jobsBefore,
                             const std::filesystem::path& theirFile, int pages,
                             const std::vector<std::vector<std::string>>& drawn) {
  if (control.ErrorNumber != 0) return "EndDocument reported " + control.ErrorDescription;
  // Exactly one new job also guarantees that `jobs` is not empty, which the calls of jobs.back()
  // below need.
  if (jobs.size() != jobsBefore + 1)
    return std::to_string(jobs.size() - jobsBefore) + " print jobs";
  if (int n = PdfPageCount(jobs.back()); n != pages)
    return "our PDF has " + std::to_string(n) + " pages";
  if (int n = PdfPageCount(theirFile); n != pages)
    return "the QPrinter PDF has " + std::to_string(n) + " pages";
  // Every page holds the texts drawn on it, in the order they were drawn, clipped at the
  // printable area where they run past it; both PDFs read the same, page by page.
  const std::vector<std::string> ours = PdfPageTexts(jobs.back());
  const std::vector<std::string> theirs = PdfPageTexts(theirFile);
  if (std::string e = CompareWithDrawn(ours, drawn); !e.empty()) return "our PDF: " + e;
  if (std::string e = CompareWithDrawn(theirs, drawn); !e.empty()) return "the QPrinter PDF: " + e;
  // Both comparisons have passed, so the two lists have the same length. Each PDF may still have
  // cut a text at a different place, which only this direct comparison finds.
  for (std::size_t p = 0; p < ours.size(); ++p)
    if (ours[p] != theirs[p])
      return "page " + std::to_string(p + 1) + " reads otherwise in the two PDFs";
  state.counters["our_pdf_bytes"] = static_cast<double>(std::filesystem::file_size(jobs.back()));
  state.counters["their_pdf_bytes"] = static_cast<double>(std::filesystem::file_size(theirFile));
  return {};
}

}  // namespace folivex::bench
