// Procedures that handle their own failures run step by step: a step that fails is told to the
// procedure's own failure handler (a report, a message box), and the procedure goes on with its
// next step.
#pragma once

#include <utility>

#include "base/platform_errors.h"

namespace folivex {

// A runner of steps: step(action) runs action; when it throws, onFailure gets the failure as a
// platform error (see platform_errors::Caught) and step returns normally.
template <typename OnFailure>
auto ReportAndGoOn(OnFailure onFailure) {
  return [onFailure = std::move(onFailure)](auto&& action) {
    try {
      action();
    } catch (...) {
      onFailure(platform_errors::Caught());
    }
  };
}

}  // namespace folivex
