// Printing a recorded document: preparing the printer metrics and the picture, playing every
// page onto the printer, and the preview's two print buttons.
#include <algorithm>

#include "base/platform_errors.h"
#include "core/control.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "folivex/constants.h"

namespace folivex {

namespace pe = platform_errors;

void Control::PrintStartDocument() {
  if (!UserMode()) return;
  SetPrinterOffsets();
  ScalePicture();
}

void Control::PrintDocument() {
  if (!UserMode()) return;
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
  const std::uint64_t reportsBefore = reportsMade;
  TellPrintingStarted(pages);
  // The listeners may cancel the run before any of its pages; the job being drawn is then
  // abandoned instead of ended, and nothing is reported.
  bool cancelled = false;
  auto finish = [&] {
    if (cancelled) {
      AbandonPrintJob();
      EnablePlayingControls();
    }
    TellPrintingFinished(!cancelled && reportsMade == reportsBefore);
  };
  // The pages are played in order; their "SectionNumber" records move the printer on to its
  // next sheet or its next job. The window is left alone between pages (see printRunGoesOn).
  printRunGoesOn = true;
  try {
    for (std::int32_t p = first; p <= last - 1; ++p) {
      if (!TellPrintingPage(p - first + 1, pages)) {
        cancelled = true;
        break;
      }
      s.Page = p;
      ShowPage(s.Page);
      TellPagePrinted(p - first + 1, pages);
    }
  } catch (...) {
    printRunGoesOn = false;
    TellPrintingFinished(false);
    throw;
  }
  printRunGoesOn = false;
  if (!cancelled && pages > 0 && !TellPrintingPage(pages, pages)) cancelled = true;
  if (cancelled) {
    finish();
    return;
  }
  s.Page = last;
  ShowPage(s.Page);
  if (pages > 0) TellPagePrinted(pages, pages);
  // One attempt only: a printer that refuses to end the job is told once.
  try {
    printer.EndDoc();
  } catch (...) {
    PlatformError e = pe::Caught();
    Report(errors::kPrintFailed, errors::kTextPrintFailed,
           std::string(errors::kSourcePrintDocument) + std::to_string(e.number()));
  }
  finish();
}

void Control::AbandonPrintJob() {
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

void Control::Command1_Click(std::int16_t index) {
  if (s.PageFileNumber == -1) return;
  // A failing step is shown to the user and the next step runs, so the page always ends up
  // shown on the picture again.
  bool stepFailed = false;
  auto step = ReportAndGoOn([&](const PlatformError& e) {
    stepFailed = true;
    MsgBox(std::string(errors::kBoxPrinting) + std::to_string(index) + " " +
           std::to_string(e.number()) + " " + e.description());
  });
  s.Output = prvoutputprinter;
  step([&] { window.control(ControlId::Command2).setEnabled(false); });
  if (index == 0) {
    const std::int32_t page = s.Page;
    s.PreviewActive = false;
    step([&] { PrintDocument(); });
    s.PreviewActive = true;
    s.Page = page;
  } else if (index == 1) {
    const std::uint64_t reportsBefore = reportsMade;
    TellPrintingStarted(1);
    if (TellPrintingPage(1, 1)) {
      step([&] { ShowPage(s.Page); });
      TellPagePrinted(1, 1);
      step([&] { printer.EndDoc(); });
      TellPrintingFinished(!stepFailed && reportsMade == reportsBefore);
    } else {
      AbandonPrintJob();
      TellPrintingFinished(false);
    }
  }
  step([&] { window.control(ControlId::Command2).setEnabled(true); });
  step([&] { window.control(ControlId::Command2).SetFocus(); });
  s.Output = prvOutputScreen;
  step([&] { ShowPage(s.Page); });
}

}  // namespace folivex
