// The end of a document: the modal preview loop, or every page played onto the printer.
#include <memory>

#include "control/control.h"
#include "folivex/constants.h"

namespace folivex {

void Control::EndDocument() {
  if (!UserMode()) return;
  // One document end at a time: called again from inside its own preview or print run (a
  // listener, a PreviewError handler, a call queued to the event loop), it would replay and
  // delete the store under the run that is reading it.
  if (previewGoingOn || printRunsGoingOn > 0)
    Raise(errors::kEndDocumentRefused, errors::kSourceEndDocument,
          errors::kTextEndDocumentWhileRunning);
  // A preview waits for the user, who cannot answer it while the host holds the input back.
  if (s.Output == prvOutputScreen && HostHoldsUserInput())
    Raise(errors::kEndDocumentRefused, errors::kSourceEndDocument,
          errors::kTextEndDocumentWhileInputHeld);
  player.PrintStartDocument();
  s.LastPage = s.Page;
  s.Page = 1;
  // Playback starts in the first section.
  s.SectionIndex = 0;
  if (s.Output == prvOutputScreen) {
    // The last step: the control may be gone when the loop returns.
    session.PreviewLoop();
  } else {
    const std::shared_ptr<const bool> alive = AliveToken();
    // Every page onto the printer, or read only for an output that is neither.
    if (s.Output == prvoutputprinter) {
      PrinterTarget onto = printRun.PrinterOutput();
      printRun.Print(1, s.LastPage, onto, session);
    } else {
      NoTarget onto(Preview());
      printRun.Print(1, s.LastPage, onto, session);
    }
    // The run's listeners may have destroyed the control; it closed the store as it went.
    if (!*alive) return;
    store.ClosePreview();
  }
}

}  // namespace folivex
