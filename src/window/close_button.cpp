// The "Close" button of the preview window.
#include "window/preview_session.h"

namespace folivex {

// Deletes the document's store and ends the preview loop, which then asks the host to unload
// the window that contains the control.
void PreviewSession::Command2_Click() {
  store.ClosePreview();
}

}  // namespace folivex
