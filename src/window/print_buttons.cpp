// The preview's two print buttons: "Print Document" prints the whole document (or the range of a
// printPagesClicked), "Print Page" the page shown; the page is then shown on the picture again.
#include "base/platform_errors.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "folivex/constants.h"
#include "window/preview_session.h"

namespace folivex {

void PreviewSession::Command1_Click(std::int16_t index) {
  if (s.PageFileNumber == -1) return;
  // The run's listeners and the message box may destroy the control with its window: each
  // step that calls out is followed by a look, and the handler returns at once once it is gone.
  const PrintRunMark run(core);
  auto showBox = [&](std::int32_t number, const std::string& description) {
    core.MsgBox(std::string(errors::kBoxPrinting) + std::to_string(index) + " " +
                std::to_string(number) + " " + description);
  };
  // A failing step is shown to the user and the next step runs, so the page always ends up
  // shown on the picture again.
  auto step = ReportAndGoOn([&](const PlatformError& e) { showBox(e.number(), e.description()); });
  // The print run itself is told to the user once, in the same box, however it failed: a step
  // that threw, a printer that refused to end the job, a page whose records failed on the
  // printer (each of which was reported through PreviewError, which no one may hear). A run the
  // user cancelled has not failed.
  bool runFailed = false;
  auto runStep = ReportAndGoOn([&](const PlatformError& e) {
    if (!runFailed) showBox(e.number(), e.description());
    runFailed = true;
  });
  auto tellFailedRun = [&](std::uint64_t reportsBefore) {
    if (runFailed || core.reportsMade == reportsBefore) return;
    runFailed = true;
    if (printRun.endDocFailure)
      showBox(printRun.endDocFailure->number(), printRun.endDocFailure->description());
    else
      showBox(core.ErrorNumber(), core.ErrorDescription());
  };
  s.Output = prvoutputprinter;
  step([&] { window.control(ControlId::Command2).setEnabled(false); });
  if (run.controlGone()) return;
  if (index == 0) {
    const std::int32_t page = s.Page;
    s.PreviewActive = false;
    const std::uint64_t reportsBefore = core.reportsMade;
    printRun.endDocFailure.reset();
    runStep([&] { printRun.PrintDocument(); });
    if (run.controlGone()) return;
    tellFailedRun(reportsBefore);
    if (run.controlGone()) return;
    s.PreviewActive = true;
    s.Page = page;
  } else if (index == 1) {
    const std::uint64_t reportsBefore = core.reportsMade;
    core.TellPrintingStarted(1);
    if (run.controlGone()) return;
    const bool goOn = core.TellPrintingPage(1, 1);
    if (run.controlGone()) return;
    if (goOn) {
      runStep([&] { player.ShowPage(s.Page); });
      if (run.controlGone()) return;
      core.TellPagePrinted(1, 1);
      if (run.controlGone()) return;
      runStep([&] { printer.EndDoc(); });
      if (run.controlGone()) return;
      core.TellPrintingFinished(!runFailed && core.reportsMade == reportsBefore);
      if (run.controlGone()) return;
      tellFailedRun(reportsBefore);
    } else {
      printRun.AbandonPrintJob();
      core.TellPrintingFinished(false);
    }
    if (run.controlGone()) return;
  }
  step([&] { window.control(ControlId::Command2).setEnabled(true); });
  if (run.controlGone()) return;
  step([&] { window.control(ControlId::Command2).SetFocus(); });
  if (run.controlGone()) return;
  s.Output = prvOutputScreen;
  step([&] { player.ShowPage(s.Page); });
}

}  // namespace folivex
