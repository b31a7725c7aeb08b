// The Control behind a PreviewPrint, for tests that set up or look at the state and the
// procedures directly. Hosts and the Qt widget never need it: they use the public members and
// the window events.
#pragma once

#include "control/control.h"
#include "control/control_access.h"
#include "folivex/preview_print.h"

namespace folivex::testing {

inline Control& Internals(PreviewPrint& control) {
  return ControlAccess::of(control);
}

}  // namespace folivex::testing
