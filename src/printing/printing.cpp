// Printing a recorded document: preparing the printer metrics and the picture, playing every
// page onto the printer, and the preview's two print buttons.
#include "core/control.h"
#include "core/error_table.h"
#include "core/platform_errors.h"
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
  // The pages are played in order; their "SectionNumber" records move the printer on to its
  // next sheet or its next job. The window is left alone between pages (see printRunGoesOn).
  printRunGoesOn = true;
  try {
    for (std::int32_t p = 1; p <= s.LastPage - 1; ++p) {
      s.Page = p;
      ShowPage(s.Page);
    }
  } catch (...) {
    printRunGoesOn = false;
    throw;
  }
  printRunGoesOn = false;
  s.Page = s.LastPage;
  ShowPage(s.Page);
  // One attempt only: a printer that refuses to end the job is told once.
  try {
    printer.EndDoc();
  } catch (...) {
    PlatformError e = pe::Caught();
    Report(errors::kPrintFailed, errors::kTextPrintFailed,
           std::string(errors::kSourcePrintDocument) + std::to_string(e.number()));
  }
}

void Control::Command1_Click(std::int16_t index) {
  if (s.PageFileNumber == -1) return;
  // A failing step is shown to the user and the next step runs, so the page always ends up
  // shown on the picture again.
  auto step = ReportAndGoOn([&](const PlatformError& e) {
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
    step([&] { ShowPage(s.Page); });
    step([&] { printer.EndDoc(); });
  }
  step([&] { window.control(ControlId::Command2).setEnabled(true); });
  step([&] { window.control(ControlId::Command2).SetFocus(); });
  s.Output = prvOutputScreen;
  step([&] { ShowPage(s.Page); });
}

}  // namespace folivex
