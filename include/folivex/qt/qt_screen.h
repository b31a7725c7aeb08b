// The display the control's window is on.
#pragma once

#include "folivex/export.h"
#include "folivex/platform.h"

namespace folivex::qt {

// Twips per pixel from the primary screen's logical resolution: 15 at 96 dpi. Without a screen
// the 96 dpi values are given.
class FOLIVEX_EXPORT QtScreen : public Screen {
 public:
  float TwipsPerPixelX() const override;
  float TwipsPerPixelY() const override;
};

}  // namespace folivex::qt
