// The public members of the preview window.
#include "core/control.h"
#include "folivex/preview_print.h"

namespace folivex {

void PreviewPrint::Resize() {
  control_->Resize();
}
void PreviewPrint::ShowAboutBox() {
  control_->ShowAboutBox();
}

}  // namespace folivex
