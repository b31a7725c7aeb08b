// Sizing and scaling the preview picture for the page and the zoom.
#include "core/control.h"
#include "core/error_table.h"
#include "core/platform_errors.h"

namespace folivex {

namespace pe = platform_errors;

void Control::ScalePicture() {
  auto step = [this](auto&& action) {
    try {
      action();
    } catch (...) {
      PlatformError e = pe::Caught();
      Report(errors::kScalePicture, errors::kTextScalePicture,
             std::string(errors::kSourceScalePicture) + std::to_string(e.number()));
    }
  };
  const float width = s.PageWidth * s.Zoom;
  const float height = s.PageHeight * s.Zoom;
  step([&] { window.setScaleMode(1); });
  step([&] { Preview().setWidth(width); });
  step([&] { Preview().setHeight(height); });
  // One unit of the picture is one twip of the zoomed page: playback multiplies by Zoom.
  step([&] { Preview().Scale(0, 0, width, height); });
}

}  // namespace folivex
