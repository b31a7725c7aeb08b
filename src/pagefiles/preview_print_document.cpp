// The public document end of PreviewPrint.
#include "core/control.h"
#include "folivex/preview_print.h"

namespace folivex {

void PreviewPrint::EndDocument() {
  control_->EndDocument();
}

}  // namespace folivex
