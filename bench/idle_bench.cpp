// The waiting preview: EndDocument shows its page and then waits for the user, who presses
// "Close" after 2 s. The processor time the process spends in that wait is set against the wall
// time it lasts.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "content.h"
#include "folivex/qt/picture_preview.h"
#include "support.h"

namespace folivex::bench {
namespace {

void BM_IdlePreview(benchmark::State& state) {
  Row& row = ResultRow("6");
  row.measure = "processor time of a preview waiting 2 s (EndDocument)";
  row.against = "the wall time";
  row.unit = "s";
  row.target = 0.01;
  row.targetText = "≤ 0.01";

  const Texts texts;
  auto widget = NewWidget("idle.pdf");
  PreviewPrint& control = widget->control();
  auto* close = qobject_cast<QAbstractButton*>(widget->child("Command2"));
  auto* pages = qobject_cast<QLineEdit*>(widget->child("Pages"));
  if (!close || !pages) return Fail(state, "6", "the window has no Close button or page box");

  auto record = [&] {
    widget->show();
    ControlSink sink(control, texts);
    DrawInColour(control);
    ReportPage(sink, 1);
  };
  // The preview alone: the user presses "Close" closeAfterMs after it has started.
  auto preview = [&](int closeAfterMs, QString& pagesShown) {
    QTimer::singleShot(closeAfterMs, Qt::PreciseTimer, widget.get(), [&] {
      pagesShown = pages->text();
      close->click();
    });
    control.EndDocument();
  };
  // One preview closed at once first, so the fonts and the window are set up before the clock.
  QString warmUp;
  record();
  preview(0, warmUp);
  QApplication::processEvents();

  for (auto _ : state) {
    QString shown;
    record();
    QApplication::processEvents();
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = Clock::now();
    preview(2000, shown);
    const auto t1 = Clock::now();
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double wall = Seconds(t0, t1);
    QApplication::processEvents();
    if (shown != QStringLiteral(" 1/ 1"))
      return Fail(state, "6", "the preview showed \"" + shown.toStdString() + "\"");
    if (wall < 2.0) return Fail(state, "6", "EndDocument returned before the user closed it");
    if (InkedPixels(widget->picture().image()) < 1000)
      return Fail(state, "6", "the page was not drawn");
    state.SetIterationTime(wall);
    AddSample("6", cpu, wall);
    AddToAverage(state, "cpu_s", cpu);
  }
}
BENCHMARK(BM_IdlePreview)
    ->Name("preview/wait_2s")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace folivex::bench
