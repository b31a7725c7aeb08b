// Printing a recorded document: every page played onto the printer.
#include "printing/print_run.h"

#include <algorithm>
#include <functional>

#include "base/platform_errors.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "folivex/constants.h"

namespace folivex {

namespace pe = platform_errors;

namespace {

// Nothing is processed between two pages of a print run, so nobody could see or click the
// window in between: its controls are disabled page by page and stay so, and the page boxes are
// written for the last page only, which then leaves the window as the pages one by one would.
class PageBetween : public PageFrame {
 public:
  explicit PageBetween(PageFrame& frame) : frame_(frame) {}
  void PageOpening() override { frame_.PageOpening(); }
  void PageNumbered(std::int32_t, const Step&) override {}
  void PageRead(const Step*) override {}

 private:
  PageFrame& frame_;
};

}  // namespace

void PrintRun::Print(std::int32_t first, std::int32_t last, Target& onto, PageFrame& frame) {
  if (!core.UserMode()) return;
  endDocFailure.reset();
  // The run is marked as going on until it returns. What it tells its listeners may destroy
  // the control with its window (the control then closes the preview and abandons this run's
  // job): the run then returns at once, touching nothing of the control.
  const PrintRunMark run(core);
  last = std::min(last, state.LastPage);
  if (first > 1) state.SectionStartPending = true;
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
      frame.PageRead(nullptr);
    }
    core.TellPrintingFinished(!cancelled && core.reportsMade == reportsBefore);
  };
  // The pages are played in order; their "SectionNumber" records move the printer on to its
  // next sheet or its next job.
  PageBetween between(frame);
  try {
    for (std::int32_t p = first; p <= last - 1; ++p) {
      const bool goOn = core.TellPrintingPage(p - first + 1, pages);
      if (run.controlGone()) return;
      if (!goOn) {
        cancelled = true;
        break;
      }
      state.Page = p;
      player.PlayPage(state.Page, onto, &between);
      if (run.controlGone()) return;
      core.TellPagePrinted(p - first + 1, pages);
      if (run.controlGone()) return;
    }
  } catch (...) {
    if (run.controlGone()) return;
    core.TellPrintingFinished(false);
    throw;
  }
  if (!cancelled && pages > 0) {
    const bool goOn = core.TellPrintingPage(pages, pages);
    if (run.controlGone()) return;
    if (!goOn) cancelled = true;
  }
  if (cancelled) {
    finish();
    return;
  }
  state.Page = last;
  player.PlayPage(state.Page, onto, &frame);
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

bool PrintRun::PrintPage(std::int32_t page, PageFrame& frame,
                         const std::function<void(const PlatformError&)>& failed) {
  // The failure that an earlier run's printer gave when it refused its job is not this run's.
  endDocFailure.reset();
  const PrintRunMark run(core);
  bool stepFailed = false;
  auto step = ReportAndGoOn([&](const PlatformError& e) {
    stepFailed = true;
    failed(e);
  });
  const std::uint64_t reportsBefore = core.reportsMade;
  core.TellPrintingStarted(1);
  if (run.controlGone()) return true;
  const bool goOn = core.TellPrintingPage(1, 1);
  if (run.controlGone()) return true;
  if (!goOn) {
    AbandonPrintJob();
    core.TellPrintingFinished(false);
    return false;
  }
  step([&] {
    PrinterTarget onto = PrinterOutput();
    player.PlayPage(page, onto, &frame);
  });
  if (run.controlGone()) return true;
  core.TellPagePrinted(1, 1);
  if (run.controlGone()) return true;
  step([&] { printer.EndDoc(); });
  if (run.controlGone()) return true;
  core.TellPrintingFinished(!stepFailed && core.reportsMade == reportsBefore);
  return true;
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
