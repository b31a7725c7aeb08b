// Printing a recorded document: every page played onto the printer.
#include "printing/print_run.h"

#include <algorithm>

#include "base/platform_errors.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "folivex/constants.h"

namespace folivex {

namespace pe = platform_errors;

void PrintRun::PrintDocument() {
  if (!core.UserMode()) return;
  endDocFailure.reset();
  // The run is marked as going on until it returns. What it tells its listeners may destroy
  // the control with its window (the control then closes the preview and abandons this run's
  // job): the run then returns at once, touching nothing of the control.
  const PrintRunMark run(core);
  // The pages of the run: the whole document, or the range of printPagesClicked. A range that
  // begins after page 1 begins with its section's page setup, as the document's first page does.
  std::int32_t first = 1;
  std::int32_t last = s.LastPage;
  if (printFirst > 0) {
    first = printFirst;
    last = std::min(printLast, s.LastPage);
    if (first > 1) s.SectionStartPending = true;
  }
  const std::int32_t pages = last >= first ? last - first + 1 : 0;
  const std::uint64_t reportsBefore = core.reportsMade;
  // The printer knows its jobs are a run's, up to the run's last EndDoc: a job that fails is
  // reported once, and the run's end reports as it always does.
  // A control destroyed meanwhile took its printer with it: nothing is told then.
  struct RunOnPrinter {
    Printer& printer;
    const PrintRunMark& mark;
    bool on = true;
    RunOnPrinter(Printer& p, const PrintRunMark& m) : printer(p), mark(m) {
      printer.PrintRunBegins();
    }
    ~RunOnPrinter() { end(); }
    void end() {
      if (on && !mark.controlGone()) printer.PrintRunEnds();
      on = false;
    }
    RunOnPrinter(const RunOnPrinter&) = delete;
    RunOnPrinter& operator=(const RunOnPrinter&) = delete;
  } runOnPrinter(printer, run);
  core.TellPrintingStarted(pages);
  if (run.controlGone()) return;
  // The listeners may cancel the run before any of its pages; the job being drawn is then
  // abandoned instead of ended, and nothing is reported.
  bool cancelled = false;
  auto finish = [&] {
    if (cancelled) {
      AbandonPrintJob();
      player.EnablePlayingControls();
    }
    core.TellPrintingFinished(!cancelled && core.reportsMade == reportsBefore);
  };
  // The pages are played in order; their "SectionNumber" records move the printer on to its
  // next sheet or its next job. The window is left alone between pages (see printRunGoesOn).
  player.printRunGoesOn = true;
  try {
    for (std::int32_t p = first; p <= last - 1; ++p) {
      const bool goOn = core.TellPrintingPage(p - first + 1, pages);
      if (run.controlGone()) return;
      if (!goOn) {
        cancelled = true;
        break;
      }
      s.Page = p;
      player.ShowPage(s.Page);
      if (run.controlGone()) return;
      core.TellPagePrinted(p - first + 1, pages);
      if (run.controlGone()) return;
    }
  } catch (...) {
    if (run.controlGone()) return;
    player.printRunGoesOn = false;
    core.TellPrintingFinished(false);
    throw;
  }
  player.printRunGoesOn = false;
  if (!cancelled && pages > 0) {
    const bool goOn = core.TellPrintingPage(pages, pages);
    if (run.controlGone()) return;
    if (!goOn) cancelled = true;
  }
  if (cancelled) {
    finish();
    return;
  }
  s.Page = last;
  player.ShowPage(s.Page);
  if (run.controlGone()) return;
  if (pages > 0) core.TellPagePrinted(pages, pages);
  if (run.controlGone()) return;
  // One attempt only: a printer that refuses to end the job is told once.
  runOnPrinter.end();
  try {
    printer.EndDoc();
  } catch (...) {
    PlatformError e = pe::Caught();
    endDocFailure = e;
    if (run.controlGone()) return;
    core.Report(errors::kPrintFailed, errors::kTextPrintFailed,
                std::string(errors::kSourcePrintDocument) + std::to_string(e.number()));
  }
  if (run.controlGone()) return;
  finish();
}

void PrintRun::AbandonPrintJob() {
  try {
    printer.KillDoc();
  } catch (...) {
    // A printer that cannot abandon its job hands on what it has, so that the next run starts
    // a job of its own; what it says about it is not reported, as the run was cancelled.
    try {
      printer.EndDoc();
    } catch (...) {
    }
  }
}

}  // namespace folivex
