// The control's 32-bit colour values on Qt.
#pragma once

#include <QColor>
#include <cstdint>

#include "folivex/export.h"

namespace folivex::qt {

// An RGB value holds red in the low byte, then green, then blue; the top byte is ignored. A value
// with the top bit set is a system colour: its low byte is a system colour index (0 to 24, the
// table below), and it becomes the colour of the application palette's role that plays the same
// part (see systemColor). An index without a counterpart gives the palette's window text colour.
FOLIVEX_EXPORT QColor colorFromValue(std::int32_t value);

// The control's RGB value of a colour: red in the low byte, then green, then blue; the alpha is
// dropped (the control's colours are opaque). An invalid colour gives 0 (black).
FOLIVEX_EXPORT std::int32_t valueFromColor(const QColor& color);

// The palette colour standing in for a system colour index (the low byte of a system colour):
//   0 scroll bar: Button            13 highlight: Highlight
//   1 desktop: Dark                 14 highlighted text: HighlightedText
//   2 active caption: Highlight     15 button face: Button
//   3 inactive caption: Mid         16 button shadow: Dark
//   4 menu: Window                  17 grey text: disabled Text
//   5 window: Base                  18 button text: ButtonText
//   6 window frame: Shadow          19 inactive caption text: inactive HighlightedText
//   7 menu text: WindowText         20 button highlight: Light
//   8 window text: Text             21 3-D dark shadow: Shadow
//   9 caption text: HighlightedText 22 3-D light: Midlight
//  10 active border: Button         23 tooltip text: ToolTipText
//  11 inactive border: Button       24 tooltip background: ToolTipBase
//  12 application workspace: Dark
FOLIVEX_EXPORT QColor systemColor(int index);

}  // namespace folivex::qt
