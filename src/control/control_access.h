// The way from the public PreviewPrint to the Control behind it, for the component's own tests,
// benchmarks and fuzz targets; PreviewPrint befriends this struct so that its public header
// names nothing of the inside. Hosts use the public members only.
#pragma once

#include "control/control.h"
#include "folivex/preview_print.h"

namespace folivex {

struct ControlAccess {
  static Control& of(PreviewPrint& control) { return *control.control_; }
};

}  // namespace folivex
