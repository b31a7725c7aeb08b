// The colour values the surfaces work with.
#include "folivex/qt/colors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

namespace folivex::qt {
namespace {

// For 0x123456 the low byte 0x56 is red, 0x34 is green and 0x12 is blue, the reverse of the usual
// RRGGBB reading.
TEST(ColorFromValue, ReadsRedFromTheLowByteAndIgnoresTheTopByte) {
  EXPECT_EQ(colorFromValue(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(colorFromValue(0x00FF00), QColor(0, 255, 0));
  EXPECT_EQ(colorFromValue(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(colorFromValue(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(colorFromValue(0x01123456), QColor(0x56, 0x34, 0x12));
}

TEST(ColorFromValue, TopBitSelectsThePaletteColourOfTheIndex) {
  // The expected colours come from the running application's palette, so the test does not depend
  // on the desktop's theme.
  const QPalette palette = QApplication::palette();
  const struct {
    // Held unsigned because 0x80000005 does not fit a positive 32-bit int; the cast at the call
    // turns it into -2147483643 with the same bits, whose low part, 5, picks the Base colour.
    std::uint32_t value;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
  } cases[] = {
      {0x80000005u, QPalette::Active, QPalette::Base},
      {0x80000008u, QPalette::Active, QPalette::Text},
      {0x8000000Fu, QPalette::Active, QPalette::Button},
      {0x8000000Du, QPalette::Active, QPalette::Highlight},
      {0x80000011u, QPalette::Disabled, QPalette::Text},
      {0x80000012u, QPalette::Active, QPalette::ButtonText},
      {0x80000018u, QPalette::Active, QPalette::ToolTipBase},
      {0x800000FFu, QPalette::Active, QPalette::WindowText},  // no such index
  };
  for (const auto& c : cases) {
    EXPECT_EQ(colorFromValue(static_cast<std::int32_t>(c.value)), palette.color(c.group, c.role))
        << std::hex << c.value;
  }
}

}  // namespace
}  // namespace folivex::qt
