// The colour values and the paper table the surfaces work with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "folivex/qt/colors.h"
#include "paper_table.h"

namespace folivex::qt {
namespace {

// The bytes run blue, green, red from the high end: 0x123456 gives red 0x56, green 0x34 and blue
// 0x12. The 0x01 on top of the last value changes nothing, as its top bit is clear.
TEST(ColorFromValue, ReadsRedFromTheLowByteAndIgnoresTheTopByte) {
  EXPECT_EQ(colorFromValue(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(colorFromValue(0x00FF00), QColor(0, 255, 0));
  EXPECT_EQ(colorFromValue(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(colorFromValue(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(colorFromValue(0x01123456), QColor(0x56, 0x34, 0x12));
}

// With the top bit set, the rest is an index and not a colour: 0x80000005 is index 5, the Base
// role. The expected colours are read from the running palette, so the test holds under any theme.
TEST(ColorFromValue, TopBitSelectsThePaletteColourOfTheIndex) {
  const QPalette palette = QApplication::palette();
  const struct {
    // Unsigned, because these literals do not fit a signed 32-bit field and braces refuse the
    // narrowing. The cast at the call makes them negative.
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

struct SheetCase {
  std::int32_t code;
  float widthTwips;
  float heightTwips;
};

class PaperTable : public ::testing::TestWithParam<SheetCase> {};

// The tolerance covers expected sides that are written to two decimals, such as 16837.79 for 297
// mm.
TEST_P(PaperTable, GivesTheSheetInTwips) {
  const PaperSheet sheet = paperSheet(GetParam().code);
  EXPECT_NEAR(sheet.widthTwips(), GetParam().widthTwips, 0.01);
  EXPECT_NEAR(sheet.heightTwips(), GetParam().heightTwips, 0.01);
}

// A sheet may be wider than it is high: code 4 has the sides of code 17 swapped. Code 42, just
// past 41, and the negative -3 check that a code outside the table still gives a usable sheet.
INSTANTIATE_TEST_SUITE_P(
    Rows, PaperTable,
    ::testing::Values(SheetCase{1, 12240, 15840}, SheetCase{4, 24480, 15840},
                      SheetCase{7, 10800, 15120}, SheetCase{9, 11905.51f, 16837.79f},
                      SheetCase{12, 14173.23f, 20069.29f}, SheetCase{14, 12240, 18720},
                      SheetCase{17, 15840, 24480}, SheetCase{22, 6480, 15840},
                      SheetCase{25, 34560, 51840}, SheetCase{26, 43200, 60480},
                      SheetCase{35, 9977.95f, 7086.61f}, SheetCase{38, 5220, 9360},
                      SheetCase{41, 12240, 18720},
                      // no row of their own: Letter
                      SheetCase{0, 12240, 15840}, SheetCase{42, 12240, 15840},
                      SheetCase{256, 12240, 15840}, SheetCase{-3, 12240, 15840}));

}  // namespace
}  // namespace folivex::qt
