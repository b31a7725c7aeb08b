// The end of a document: the modal preview loop, or every page played onto the printer.
#include "control/control.h"
#include "folivex/constants.h"

namespace folivex {

void Control::EndDocument() {
  if (!UserMode()) return;
  player.PrintStartDocument();
  s.LastPage = s.Page;
  s.Page = 1;
  // Playback starts in the first section.
  s.SectionIndex = 0;
  if (s.Output == prvOutputScreen) {
    // The last step: the control may be gone when the loop returns.
    session.PreviewLoop();
  } else {
    printRun.PrintDocument();
    store.ClosePreview();
  }
}

}  // namespace folivex
