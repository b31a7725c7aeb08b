/*
 * Builds one ControlError and checks that number, source and description come back unchanged, and
 * that what() joins them as the hexadecimal number, the source, a colon and the description.
 */
#include "folivex/control_error.h"

#include <gtest/gtest.h>

namespace folivex {
namespace {

TEST(ControlError, CarriesNumberSourceAndDescriptionAndReadsWellInALog) {
  ControlError e(static_cast<std::int32_t>(0x80040265u), "Folivex - Set DrawWidth ",
                 "Value not allowed for this property DrawWidth 0");
  EXPECT_EQ(e.number(), -2147220891);
  EXPECT_EQ(e.source(), "Folivex - Set DrawWidth ");
  EXPECT_EQ(e.description(), "Value not allowed for this property DrawWidth 0");
  EXPECT_STREQ(
      e.what(),
      "0x80040265 Folivex - Set DrawWidth : Value not allowed for this property DrawWidth 0");
}

}  // namespace
}  // namespace folivex
