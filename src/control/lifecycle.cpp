// Creation and destruction of the control.
#include <filesystem>

#include "base/platform_errors.h"
#include "control/control.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "folivex/constants.h"

namespace folivex {

namespace pe = platform_errors;

void Control::Initialize() {
  static constexpr ControlId kDisabledAtStart[] = {
      ControlId::First,    ControlId::Next1,      ControlId::Last,       ControlId::Previous,
      ControlId::ZoomList, ControlId::Command1_0, ControlId::Command1_1, ControlId::Preview};
  auto step = ReportAndGoOn([this](const PlatformError& e) {
    std::string n = std::to_string(e.number());
    MsgBox(std::string(errors::kBoxInitialize) + " " + n + " " + e.description());
    Report(errors::kInitialValues, errors::kTextInitialValues,
           std::string(errors::kSourceInitialize) + n);
  });
  for (ControlId id : kDisabledAtStart) step([&] { window.control(id).setEnabled(false); });
  s.SectionStartPending = true;
  s.PageAttributesPending = false;
  s.SectionIndex = 0;
}

void Control::Destroying() {
  // A print run further up the stack (the window deleted from one of its listeners, or from a
  // call queued to the event loop between its pages) cannot go on: the job it was drawing is
  // abandoned, as a cancelled run's is, so that no half document is handed on.
  if (printRunsGoingOn > 0) {
    try {
      printRun.AbandonPrintJob();
    } catch (...) {
    }
  }
  // A preview still running, or the preview whose "Print Document" is printing, is closed as
  // "Close" closes it (the store is deleted); the loop or run above returns at once.
  if (s.PreviewActive || previewGoingOn || printRunsGoingOn > 0) {
    try {
      session.Command2_Click();
    } catch (...) {
    }
  }
  Dying();
}

void Control::Terminate() {
  // Every store is private to its control: one that a document still holds (the control
  // destroyed while recording, or a host that never ended its document) goes with the control.
  if (store.handles.held()) {
    try {
      store.Nuke(s.TempDirectory);
    } catch (...) {
    }
  }
  if (!s.ClosedInRunMode) return;
  try {
    store.files.CloseAll();
    s.PageFileNumber = -1;
    std::error_code ec;
    if (!s.TempDirectory.empty() && std::filesystem::is_directory(s.TempDirectory, ec))
      store.Nuke(s.TempDirectory);
    s.font.reset();
    Preview().ClearMouseIcon();
    Preview().setMousePointer(kPointerDefault);
  } catch (...) {
    PlatformError e = pe::Caught();
    MsgBox(std::string(errors::kBoxTerminate) + std::to_string(e.number()) + " " + e.description());
    try {
      Preview().ClearMouseIcon();
      Preview().setMousePointer(kPointerDefault);
    } catch (...) {
    }
  }
}

}  // namespace folivex
