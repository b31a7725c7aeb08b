// The paper: keeping the page dimensions, the orientation and the printer's metrics consistent
// with each other. Used by the page store (the first page), the recorder (the page setup
// properties) and the player (a section's setup).
#pragma once

#include <cstdint>

#include "core/core.h"

namespace folivex {

class Paper : public Part {
 public:
  explicit Paper(Core& core) : Part(core) {}

  // PageHeight and PageWidth of a paper size code; letter for a code without a size.
  void SetPaperDimensions(std::int32_t code);
  // Orientation applied to PageHeight and PageWidth, then the printer's offsets.
  void SetPaperMetrics();
  // The printer's offsets: half the difference between the page and the printable area. A
  // render only reads them, when the printer stands in twips and in the page's orientation
  // already; otherwise the offsets in force stay.
  void SetPrinterOffsets();
  void SetScreenOrientation();
  void SetPrinterOrientation();
  // The paper label: the caption of Orient from PageWidth and PageHeight.
  void SetPaperLabel();
};

}  // namespace folivex
