// Printing: a 1,000-page document recorded and played onto the printer as one PDF job by
// EndDocument, against the same pages painted directly with a QPainter on a QPrinter writing PDF.
// Both clocks run from the first drawing call to the finished file: the peer's painting calls
// are its recording and its printing at once.
#include <benchmark/benchmark.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "content.h"
#include "folivex/constants.h"
#include "pagefiles/store_handles.h"
#include "support.h"

namespace folivex::bench {
namespace {

constexpr int kPages = 1'000;

void BM_Printing(benchmark::State& state) {
  Row& row = ResultRow("3");
  row.measure = "record and print a 1,000-page document to PDF (EndDocument)";
  row.against = "QPainter on a QPrinter, PDF, same pages";
  row.unit = "s";
  row.target = 1.2;
  row.targetText = "≤ 1.2";

  const Texts texts;
  auto widget = NewWidget("printed.pdf");
  PreviewPrint& control = widget->control();
  Control& c = ControlAccess::of(control);
  control.setOutput(prvoutputprinter);
  QFont font(QString::fromStdString(control.FontName()));
  font.setPointSizeF(control.FontSize());
  const auto theirFile = Scratch() / "qprinter.pdf";
  // The texts both PDFs must hold.
  TextCollector drawn(texts);
  ReportDocument(drawn, kPages);

  bool checked = false;
  int turn = 0;
  for (auto _ : state) {
    ControlSink sink(control, texts);
    const std::size_t jobsBefore = widget->printer().writtenFiles().size();
    int recorded = 0;

    // The printable area starts at the printer's offsets, a quarter inch in from each edge: the
    // same place the control's printer draws at.
    const SamplePair t = TimeInTurns(
        turn,
        [&] {
          DrawInColour(control);
          ReportDocument(sink, kPages);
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
          PainterSink sink(painter, texts, font, printer.resolution() / 1440.0, QPointF(360, 360),
                           true, [&] { printer.newPage(); });
          ReportDocument(sink, kPages);
          painter.end();
        });

    const auto& jobs = widget->printer().writtenFiles();
    if (recorded != kPages)
      return Fail(state, "3", "recorded " + std::to_string(recorded) + " pages");
    if (!checked) {
      if (std::string e =
              CheckPrintedPdfs(state, c.s, jobs, jobsBefore, theirFile, kPages, drawn.pages());
          !e.empty())
        return Fail(state, "3", e);
      checked = true;
    }
    std::error_code ec;
    if (jobs.size() > jobsBefore) std::filesystem::remove(jobs.back(), ec);
    std::filesystem::remove(theirFile, ec);
    // EndDocument leaves its store of 1,000 page files to a worker thread to delete; the next
    // sample starts when it is gone, so that neither side shares the file system with it.
    pagefiles::WaitForStoreDeletions();

    AddTimedSample(state, "3", t, "qprinter_s");
  }
}
BENCHMARK(BM_Printing)
    ->Name("print/1000_pages_pdf")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace folivex::bench
