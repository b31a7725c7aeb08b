// The number texts of our records and the numbers, whole numbers and flags read back from them.
#include "base/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "folivex/control_error.h"

namespace folivex::base {
namespace {

// Checks the conversions in both directions: NumberText and PlainText write numbers, and
// StrictNumber, LenientNumber, StrictSingle, the whole-number functions, Single and Flag read or
// narrow them. The written form is pinned by a table of singles and by separate cases for doubles
// and integers, and a few singles are written and read back. The reading tests set the strict
// reader, which throws on bad text, against the lenient one, which returns what it can. Each test
// stands alone, with no shared state.
struct SingleCase {
  float value;
  const char* text;
};

class NumberTextOfSingle : public ::testing::TestWithParam<SingleCase> {};

TEST_P(NumberTextOfSingle, IsWrittenInTheRecordForm) {
  EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextOfSingle,
    ::testing::Values(SingleCase{1440, " 1440"}, SingleCase{-20, "-20"}, SingleCase{0.5f, " .5"},
                      SingleCase{-0.25f, "-.25"}, SingleCase{8.25f, " 8.25"}, SingleCase{0, " 0"},
                      SingleCase{-0.0f, " 0"}, SingleCase{16837.79f, " 16837.79"},
                      SingleCase{11905.51f, " 11905.51"}, SingleCase{0.1f, " .1"},
                      SingleCase{1.0f / 3, " .3333333"}, SingleCase{1234567, " 1234567"},
                      // Seven significant digits at most: the eighth is rounded away.
                      SingleCase{12345678, " 1.234568E+07"}, SingleCase{1e10f, " 1E+10"},
                      SingleCase{-2.5e-8f, "-2.5E-08"}, SingleCase{0.001f, " .001"},
                      SingleCase{0.0001f, " .0001"}, SingleCase{0.00001f, " 1E-05"},
                      SingleCase{3e38f, " 3E+38"}));

// The first value has sixteen digits, so its last two, 09, round to 1. A whole number of fifteen
// digits is still written out, while one of sixteen takes the exponent form.
TEST(NumberText, DoublesCarryFifteenSignificantDigits) {
  EXPECT_EQ(NumberText(6.279185451289409), " 6.27918545128941");
  EXPECT_EQ(NumberText(0.5), " .5");
  EXPECT_EQ(NumberText(-1e20), "-1E+20");
  EXPECT_EQ(NumberText(123456789012345.0), " 123456789012345");
  EXPECT_EQ(NumberText(1234567890123456.0), " 1.23456789012346E+15");
}

TEST(NumberText, WholeNumbersHaveNoPoint) {
  EXPECT_EQ(NumberText(std::int32_t{0}), " 0");
  EXPECT_EQ(NumberText(std::int32_t{16777215}), " 16777215");
  EXPECT_EQ(NumberText(std::int32_t{-2147483647 - 1}), "-2147483648");
  EXPECT_EQ(NumberText(std::int16_t{-32768}), "-32768");
  // PlainText leaves out the blank that NumberText puts in the sign's place; the minus stays.
  EXPECT_EQ(PlainText(std::int32_t{5}), "5");
  EXPECT_EQ(PlainText(12.5f), "12.5");
  EXPECT_EQ(PlainText(-0.5f), "-.5");
}

TEST(NumberText, WholeNumbersKeepEveryDigitAtEachLengthsBoundary) {
  // Each power of ten and the number below it, from one digit to ten and past 32 bits.
  std::int64_t power = 1;
  for (int digits = 1; digits <= 11; ++digits, power *= 10) {
    // For power 100 these are 100, 99, 101, 200 and 999, so both ends of each length are covered.
    for (std::int64_t v : {power, power - 1, power + 1, 2 * power, 9 * power + (power - 1)}) {
      // Only power 1 gives zero here. Its negative would be expected as "-0", but zero is written
      // " 0".
      if (v == 0) continue;
      const std::string plain = std::to_string(v);
      // Larger values would not survive the cast to 32 bits, so only the double overload gets
      // them.
      if (v <= 2147483647) {
        EXPECT_EQ(NumberText(static_cast<std::int32_t>(v)), " " + plain);
        EXPECT_EQ(NumberText(static_cast<std::int32_t>(-v)), "-" + plain);
      }
      EXPECT_EQ(NumberText(static_cast<double>(v)), " " + plain);
      EXPECT_EQ(NumberText(static_cast<double>(-v)), "-" + plain);
    }
  }
  EXPECT_EQ(NumberText(4294967295.0), " 4294967295");
  EXPECT_EQ(NumberText(4294967296.0), " 4294967296");
  EXPECT_EQ(NumberText(std::int32_t{2147483647}), " 2147483647");
  EXPECT_EQ(NumberText(9999999.0f), " 9999999");
  EXPECT_EQ(NumberText(7.0f), " 7");
}

TEST(NumberText, ReadsBackWithinSevenSignificantDigits) {
  for (float v : {1.1f, 3.14159274f, 123.456f, -9999.999f, 1e-3f, 7.0e6f, 6.2752066f}) {
    // Rounding to seven digits moves a value by at most half a unit of the seventh, which is a
    // relative 5e-7 when the leading digits are 1.000000.
    EXPECT_NEAR(StrictSingle(NumberText(v)), v, std::fabs(v) * 5e-7) << NumberText(v);
  }
}

TEST(Conversion, StrictNumberAcceptsDecimalsAndRejectsEverythingElse) {
  EXPECT_EQ(StrictNumber(" .5"), 0.5);
  EXPECT_EQ(StrictNumber(" 1440 "), 1440);
  EXPECT_EQ(StrictNumber("-2.5E-08"), -2.5e-8);
  EXPECT_EQ(StrictNumber("+3"), 3);
  for (const char* bad : {"", "   ", "abc", "1,5", "12abc", ".", "-", "1e", "0x10"}) {
    try {
      StrictNumber(bad);
      // Reached only when nothing was thrown, so accepted text fails the test by name.
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.number(), 13) << bad;
    }
  }
}

// Numbers of every length and point position, signs, leading zeros and blanks around them read
// as the nearest double, exactly as the C library reads them.
TEST(Conversion, NumbersReadAsTheNearestDouble) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::uint64_t state = 42;
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 33;
  };
  for (int i = 0; i < 200'000; ++i) {
    std::string text(next() % 3 == 0 ? " " : "");
    const auto sign = next() % 3;
    if (sign == 1) text += '-';
    if (sign == 2) text += '+';
    const auto digits = 1 + next() % 19;
    // With three digits, 0 gives ".123", 3 gives "123." and 4 gives no point at all.
    const auto point = next() % (digits + 2);
    for (std::uint64_t d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + next() % 10);
    }
    if (point == digits) text += '.';
    if (next() % 2 == 0) text += ' ';
    ASSERT_EQ(StrictNumber(text), std::strtod(text.c_str(), nullptr)) << "'" << text << "'";
    ASSERT_EQ(LenientNumber(text), std::strtod(text.c_str(), nullptr)) << "'" << text << "'";
  }
  // An equality check would not do here, since -0.0 equals 0.0.
  EXPECT_TRUE(std::signbit(StrictNumber("-0.0")));
  EXPECT_EQ(StrictNumber("123456789012345.6"), 123456789012345.6);
  EXPECT_EQ(StrictNumber("0.1"), 0.1);
}

TEST(Conversion, LenientNumberTakesTheLeadingNumberAndNeverFails) {
  EXPECT_EQ(LenientNumber(" .5"), 0.5);
  EXPECT_EQ(LenientNumber("abc"), 0);
  EXPECT_EQ(LenientNumber(""), 0);
  EXPECT_EQ(LenientNumber("12abc"), 12);
  // Blanks between digits are skipped and do not end the number.
  EXPECT_EQ(LenientNumber(" 1 2 3"), 123);
  EXPECT_EQ(LenientNumber("-7.25xyz"), -7.25);
  // ZoomPreview relies on this: it reads a zoom entry's text this way and divides by 100, so
  // "125%" becomes 1.25.
  EXPECT_EQ(LenientNumber("125%"), 125);
}

TEST(Conversion, WholeNumbersRoundHalvesToEven) {
  EXPECT_EQ(WholeInt16(LenientNumber(" .5")), 0);
  EXPECT_EQ(WholeInt16(1.5), 2);
  EXPECT_EQ(WholeInt16(2.5), 2);
  EXPECT_EQ(WholeInt32(-2.5), -2);
  EXPECT_EQ(WholeInt32(3.5), 4);
  EXPECT_EQ(WholeInt32(2.6), 3);
  EXPECT_EQ(WholeInt16(32767.4), 32767);
}

TEST(Conversion, WholeNumbersOutOfRangeOverflow) {
  // The range applies to the rounded value: 32767.5 goes to the even 32768 and overflows, while
  // 32767.4 above still fits.
  for (double v : {32767.5, -32768.6, 1e9}) {
    try {
      WholeInt16(v);
      ADD_FAILURE() << v;
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.number(), 6);
    }
  }
  EXPECT_THROW(WholeInt32(2147483648.0), PlatformError);
  EXPECT_EQ(WholeInt32(-2147483648.0), -2147483647 - 1);
  // The greatest finite float is about 3.4e38.
  EXPECT_THROW(Single(1e39), PlatformError);
}

TEST(Conversion, FlagIsTrueOnlyForTheExactWordTrue) {
  EXPECT_TRUE(Flag(" True "));
  EXPECT_TRUE(Flag("True"));
  EXPECT_FALSE(Flag("true"));
  EXPECT_FALSE(Flag("-1"));
  EXPECT_FALSE(Flag("False"));
  EXPECT_FALSE(Flag(""));
  EXPECT_FALSE(Flag("TRUE"));
}

}  // namespace
}  // namespace folivex::base
