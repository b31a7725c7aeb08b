// The number texts the records carry, written without formatted output, against the same rules
// applied to the C library's own rounding (printf's %.*E): over random values of every
// magnitude, random bit patterns, whole numbers, halves at the last kept digit and the edges of
// each form.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "pagefiles/record_format.h"

namespace folivex::pagefiles {
namespace {

// The number text of value with `precision` significant digits, from printf's scientific form:
// a blank or "-", no digit in front of the point below 1, no trailing zeros, and "E", a sign
// and at least two digits for exponents from the precision up or below -4.
std::string ReferenceText(double value, int precision) {
  if (value == 0) return " 0";
  char sci[64];
  std::snprintf(sci, sizeof sci, "%.*E", precision - 1, value);
  const char* p = sci;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; *p != 'E'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text(1, negative ? '-' : ' ');
  if (exponent >= precision || exponent < -4) {
    text += digits[0];
    if (digits.size() > 1) text += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
  }
  if (exponent < 0)
    return text + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return text + digits + std::string(whole - digits.size(), '0');
  return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

class Random {
 public:
  std::uint64_t next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return state_ >> 16;
  }
  double uniform() { return static_cast<double>(next() % (1u << 30)) / (1u << 30); }

 private:
  std::uint64_t state_ = 20270101;
};

// Values of a float's every form: bit patterns, decimals of 1 to 8 digits at every scale, whole
// numbers of every length and the halves between them.
std::vector<float> Singles() {
  std::vector<float> v = {0.0f,        -0.0f,        1e-7f,          -1e-7f,       1e-4f,
                          9.9999e-5f,  0.5f,         2.5f,           1234567.5f,   9999999.0f,
                          9999999.5f,  1e7f,         16777216.0f,    16777215.0f,  -16777217.0f,
                          0.12345675f, 0.99999995f,  1e15f,          FLT_MAX,      -FLT_MAX,
                          FLT_MIN,     FLT_TRUE_MIN, -2147483648.0f, 2147483520.0f};
  Random r;
  for (int i = 0; i < 100'000; ++i) {
    std::uint32_t bits = static_cast<std::uint32_t>(r.next());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) v.push_back(f);
  }
  for (int i = 0; i < 100'000; ++i) {
    const double scale = std::pow(10.0, static_cast<int>(r.next() % 24) - 12);
    const double digits = static_cast<double>(r.next() % 100'000'000);
    v.push_back(static_cast<float>((r.next() % 2 ? -1 : 1) * digits * scale));
    v.push_back(static_cast<float>(r.next() % 20'000'000) - 10'000'000.0f);
    v.push_back(static_cast<float>(r.next() % 40'000) * 0.5f - 10'000.0f);
  }
  return v;
}

TEST(NumberTextProperty, SinglesReadAsThePrintfRoundingOfSevenDigits) {
  for (float f : Singles()) {
    ASSERT_EQ(NumberText(f), ReferenceText(f, 7)) << "value " << static_cast<double>(f);
  }
}

TEST(NumberTextProperty, DoublesReadAsThePrintfRoundingOfFifteenDigits) {
  std::vector<double> v = {0.0,
                           1.0,
                           -1.0,
                           -0.0,
                           1e-7,
                           1e15,
                           1e15 - 1,
                           999999999999999.5,
                           123456789012345.5,
                           0.1,
                           0.5,
                           -2.5,
                           6.279185451289409,
                           std::ldexp(1.0, 53),
                           std::ldexp(1.0, 24),
                           DBL_MAX,
                           DBL_MIN,
                           std::numeric_limits<double>::denorm_min(),
                           4294967295.0,
                           4294967296.0,
                           -9.0e15};
  Random r;
  for (int i = 0; i < 100'000; ++i) {
    std::uint64_t bits = r.next() << 16 ^ r.next();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) v.push_back(d);
    const double scale = std::pow(10.0, static_cast<int>(r.next() % 40) - 20);
    v.push_back((r.next() % 2 ? -1 : 1) * static_cast<double>(r.next() % 10'000'000'000'000'000) *
                scale);
    v.push_back(static_cast<double>(r.next() % 2'000'000) - 1'000'000.0 + r.uniform());
    v.push_back(static_cast<double>(r.next() % 2'000'000) - 1'000'000.0);
    v.push_back(static_cast<double>(static_cast<std::int64_t>(r.next() % 4'000'000'000'000'000) -
                                    2'000'000'000'000'000));
  }
  for (double d : v) {
    ASSERT_EQ(NumberText(d), ReferenceText(d, 15)) << "value " << d;
  }
}

TEST(NumberTextProperty, WholeNumbersReadAsTheirDigits) {
  std::vector<std::int32_t> v = {0, 1, -1, 9, 10, 99, 100, 2147483647, -2147483647 - 1};
  for (std::int64_t p = 1; p <= 1'000'000'000; p *= 10)
    for (std::int64_t d : {p - 1, p, p + 1})
      v.push_back(static_cast<std::int32_t>(d)), v.push_back(static_cast<std::int32_t>(-d));
  Random r;
  for (int i = 0; i < 100'000; ++i) v.push_back(static_cast<std::int32_t>(r.next()));
  for (std::int32_t n : v) {
    const std::string plain = std::to_string(n);
    ASSERT_EQ(NumberText(n), n < 0 ? plain : " " + plain) << n;
  }
}

}  // namespace
}  // namespace folivex::pagefiles
