// Printing the typical report: 1,000 typical report pages (typical_report.h) recorded and played
// onto the printer as one PDF job by EndDocument, against the same pages painted directly with
// a QPainter on a QPrinter writing PDF. Both clocks run from the first drawing call to the
// finished file, and both sides measure their right-aligned texts inside it: the control's host
// measures them as it records, the painter as it paints.
#include <benchmark/benchmark.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "content.h"
#include "folivex/constants.h"
#include "pagefiles/store_handles.h"
#include "support.h"
#include "typical_report.h"

namespace folivex::bench {
namespace {

constexpr int kPages = 1'000;

// The texts of every typical page, in the order they are drawn.
class TypicalTexts {
 public:
  explicit TypicalTexts(int pages) {
    for (int p = 1; p <= pages; ++p) {
      pages_.emplace_back();
      TypicalLayout(*this, p);
    }
  }
  void font(float, bool, bool) {}
  void textColor(std::int32_t) {}
  void text(float, float, const std::string& s) { pages_.back().push_back(s); }
  void rightText(float, float, const std::string& s) { pages_.back().push_back(s); }
  void fill(float, float, float, float, std::int32_t) {}
  void box(float, float, float, float, std::int32_t) {}
  void line(float, float, float, float, std::int32_t, std::int16_t, bool) {}
  const std::vector<std::vector<std::string>>& pages() const { return pages_; }

 private:
  std::vector<std::vector<std::string>> pages_;
};

void BM_TypicalPrinting(benchmark::State& state) {
  Row& row = ResultRow("3b");
  row.measure = "record and print 1,000 typical report pages to PDF (EndDocument)";
  row.against = "QPainter on a QPrinter, PDF, same pages";
  row.unit = "s";
  row.target = 1.0;
  row.targetText = "≤ 1.0";

  auto widget = NewWidget("typical_printed.pdf");
  PreviewPrint& control = widget->control();
  Control& c = ControlAccess::of(control);
  control.setOutput(prvoutputprinter);
  const auto theirFile = Scratch() / "typical_qprinter.pdf";
  const TypicalTexts drawn(kPages);

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    const std::size_t jobsBefore = widget->printer().writtenFiles().size();
    int recorded = 0;
    const SamplePair t = TimeInTurns(
        turn,
        [&] {
          DrawInColour(control);
          TypicalDocument(control, kPages);
          recorded = c.s.Page;
          control.EndDocument();
        },
        [&] {
          QPrinter printer(QPrinter::HighResolution);
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(QString::fromStdString(theirFile.string()));
          printer.setFullPage(false);
          printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                            QMarginsF(18, 18, 18, 18), QPageLayout::Point));
          QPainter painter(&printer);
          const double scale = printer.resolution() / 1440.0;
          for (int page = 1; page <= kPages; ++page) {
            if (page > 1) printer.newPage();
            TypicalPage(painter, page, scale, QPointF(360, 360));
          }
          painter.end();
        });

    const auto& jobs = widget->printer().writtenFiles();
    if (recorded != kPages)
      return Fail(state, "3b", "recorded " + std::to_string(recorded) + " pages");
    if (!checked) {
      if (std::string e =
              CheckPrintedPdfs(state, c.s, jobs, jobsBefore, theirFile, kPages, drawn.pages());
          !e.empty())
        return Fail(state, "3b", e);
      checked = true;
    }
    std::error_code ec;
    if (jobs.size() > jobsBefore) std::filesystem::remove(jobs.back(), ec);
    std::filesystem::remove(theirFile, ec);
    pagefiles::WaitForStoreDeletions();

    AddTimedSample(state, "3b", t, "qprinter_s");
  }
}
BENCHMARK(BM_TypicalPrinting)
    ->Name("print/typical_report_1000_pages_pdf")
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace folivex::bench
