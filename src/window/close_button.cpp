// The "Close" button of the preview window.
#include "core/control.h"

namespace folivex {

// Deletes the document's store and ends the preview loop, which then asks the host to unload
// the window that contains the control.
void Control::Command2_Click() {
  ClosePreview();
}

}  // namespace folivex
