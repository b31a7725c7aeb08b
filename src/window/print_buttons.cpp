// The preview's two print buttons: "Print Document" prints the whole document (or the range of a
// printPagesClicked), "Print Page" the page shown; the page is then shown on the picture again.
#include <limits>

#include "base/platform_errors.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "folivex/constants.h"
#include "window/preview_session.h"

namespace folivex {

void PreviewSession::Command1_Click(std::int16_t index) {
  PrintClicked(index, 1, std::numeric_limits<std::int32_t>::max());
}

void PreviewSession::PrintPages(std::int32_t first, std::int32_t last) {
  PrintClicked(0, first, last);
}

void PreviewSession::PrintClicked(std::int16_t index, std::int32_t first, std::int32_t last) {
  if (state.PageFileNumber == -1) return;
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
  auto runFailure = [&](const PlatformError& e) {
    if (!runFailed) showBox(e.number(), e.description());
    runFailed = true;
  };
  auto runStep = ReportAndGoOn(runFailure);
  auto tellFailedRun = [&](std::uint64_t reportsBefore) {
    if (runFailed || core.reportsMade == reportsBefore) return;
    runFailed = true;
    if (printRun.endDocFailure)
      showBox(printRun.endDocFailure->number(), printRun.endDocFailure->description());
    else
      showBox(core.ErrorNumber(), core.ErrorDescription());
  };
  step([&] { window.control(ControlId::Command2).setEnabled(false); });
  if (run.controlGone()) return;
  if (index == 0) {
    const std::int32_t page = state.Page;
    state.PreviewActive = false;
    const std::uint64_t reportsBefore = core.reportsMade;
    printRun.endDocFailure.reset();
    runStep([&] {
      PrinterTarget onto = printRun.PrinterOutput();
      printRun.Print(first, last, onto, *this);
    });
    if (run.controlGone()) return;
    tellFailedRun(reportsBefore);
    if (run.controlGone()) return;
    state.PreviewActive = true;
    state.Page = page;
  } else if (index == 1) {
    const std::uint64_t reportsBefore = core.reportsMade;
    const bool printed = printRun.PrintPage(state.Page, *this, runFailure);
    if (run.controlGone()) return;
    if (printed) tellFailedRun(reportsBefore);
    if (run.controlGone()) return;
  }
  step([&] { window.control(ControlId::Command2).setEnabled(true); });
  if (run.controlGone()) return;
  step([&] { window.control(ControlId::Command2).SetFocus(); });
  if (run.controlGone()) return;
  step([&] { ShowPage(state.Page); });
}

}  // namespace folivex
