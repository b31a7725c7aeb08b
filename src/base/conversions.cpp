#include "base/conversions.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/platform_errors.h"

namespace folivex::base {

namespace pe = platform_errors;

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Exact doubles, each a power of ten.
constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

// The decimal digits of a whole number, at out; returns their end. Two digits at a time from a
// table: nearly every value recorded is a whole number of four or five digits.
[[gnu::always_inline]] inline char* WriteDigits(char* out, std::uint32_t v) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // The count of digits from the count of bits (1233 / 4096 is a little above log10(2)), then
  // one comparison; v | 1 has as many digits as v, and at least one.
  static constexpr std::uint32_t kPowers[] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};
  const std::uint32_t u = v | 1;
  const int guess = (static_cast<int>(std::bit_width(u)) * 1233) >> 12;
  const int length = guess + (u >= kPowers[guess] ? 1 : 0);
  char* const end = out + length;
  char* p = end;
  while (v >= 100) {
    const std::uint32_t pair = (v % 100) * 2;
    v /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  if (v >= 10) {
    *--p = kPairs[v * 2 + 1];
    *--p = kPairs[v * 2];
  } else {
    *--p = static_cast<char>('0' + v);
  }
  return end;
}

// The same for any magnitude.
char* WriteDigits(char* out, unsigned long long v) {
  if (v <= std::numeric_limits<std::uint32_t>::max())
    return WriteDigits(out, static_cast<std::uint32_t>(v));
  return std::to_chars(out, out + kLongestNumberText, v).ptr;
}

// A whole number's text: its sign (a blank for none), then its digits.
char* WriteWhole(char* out, bool negative, unsigned long long magnitude) {
  *out = negative ? '-' : ' ';
  return WriteDigits(out + 1, magnitude);
}

// Writes a value with the given number of significant digits in number-text form at out (room
// for kLongestNumberText bytes) and returns the end of what it wrote. Recording writes a number
// text for nearly every value of every record, so this works on the caller's buffer only: no
// formatted output, no temporary string.
char* WriteFloating(char* out, double value, int precision) {
  auto put = [&out](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  };
  if (std::isnan(value)) return put(" NaN");
  if (std::isinf(value)) return put(value < 0 ? "-Inf" : " Inf");
  if (value == 0) return put(" 0");
  // Most values are whole twips, pixels or colours: a whole number of fewer digits than the
  // precision is written exactly as it is, with no point and no exponent.
  if (std::fabs(value) < kPowersOfTen[precision]) {
    const auto whole = static_cast<long long>(value);
    if (static_cast<double>(whole) == value)
      return WriteWhole(out, value < 0,
                        static_cast<unsigned long long>(whole < 0 ? -whole : whole));
  }
  // Scientific form with precision significant digits, rounded as printf's %.*e rounds:
  // [-]d.dddddde[+-]xx
  char sci[48];
  const std::to_chars_result r =
      std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, precision - 1);
  const char* p = sci;
  const char* const last = r.ptr;
  const bool negative = *p == '-';
  if (negative) ++p;
  const char* e = std::find(p, last, 'e');
  int exponent = 0;
  {
    const char* x = e + 1;
    const bool negativeExponent = *x == '-';
    if (*x == '-' || *x == '+') ++x;
    for (; x < last; ++x) exponent = exponent * 10 + (*x - '0');
    if (negativeExponent) exponent = -exponent;
  }
  char digits[24];
  std::size_t count = 0;
  for (const char* c = p; c < e; ++c)
    if (*c != '.') digits[count++] = *c;
  while (count > 1 && digits[count - 1] == '0') --count;

  *out++ = negative ? '-' : ' ';
  if (exponent >= precision || exponent < -4) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = put(std::string_view(digits + 1, count - 1));
    }
    const int magnitude = std::abs(exponent);
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    if (magnitude < 10) *out++ = '0';
    return std::to_chars(out, out + 8, magnitude).ptr;
  }
  if (exponent < 0) {
    *out++ = '.';
    const auto zeros = static_cast<std::size_t>(-exponent - 1);
    std::memset(out, '0', zeros);
    out += zeros;
    return put(std::string_view(digits, count));
  }
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (count <= whole) {
    out = put(std::string_view(digits, count));
    std::memset(out, '0', whole - count);
    return out + (whole - count);
  }
  out = put(std::string_view(digits, whole));
  *out++ = '.';
  return put(std::string_view(digits + whole, count - whole));
}

}  // namespace

char* WriteNumberText(char* out, float value) {
  // A whole number of fewer than seven digits, as WriteFloating writes it, without going
  // through a double: nearly every value recorded is one (NaN fails both comparisons).
  if (value > -1e7F && value < 1e7F) {
    const auto whole = static_cast<std::int32_t>(value);
    if (whole != 0 && static_cast<float>(whole) == value)
      return WriteWhole(out, whole < 0, static_cast<std::uint32_t>(whole < 0 ? -whole : whole));
  }
  return WriteFloating(out, value, 7);
}
char* WriteNumberText(char* out, double value) {
  return WriteFloating(out, value, 15);
}
char* WriteNumberText(char* out, std::int32_t value) {
  // The magnitude of the least value does not fit its own type.
  const auto magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  return WriteWhole(out, value < 0, magnitude);
}

void AppendNumberText(std::string& out, float value) {
  char text[kLongestNumberText];
  out.append(text, WriteNumberText(text, value));
}
void AppendNumberText(std::string& out, double value) {
  char text[kLongestNumberText];
  out.append(text, WriteNumberText(text, value));
}
void AppendNumberText(std::string& out, std::int32_t value) {
  char text[kLongestNumberText];
  out.append(text, WriteNumberText(text, value));
}

std::string NumberText(float value) {
  std::string s;
  AppendNumberText(s, value);
  return s;
}
std::string NumberText(double value) {
  std::string s;
  AppendNumberText(s, value);
  return s;
}
std::string NumberText(std::int32_t value) {
  std::string s;
  AppendNumberText(s, value);
  return s;
}

std::string PlainText(std::int32_t value) {
  return std::to_string(value);
}
std::string PlainText(float value) {
  std::string s = NumberText(value);
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

std::string_view BooleanText(bool value) {
  return value ? "True" : "False";
}

namespace {

// Length of the longest leading decimal number of text (sign, digits, point, fraction,
// exponent), 0 when there is none.
size_t NumberPrefix(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    size_t j = i + 1, frac = 0;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j, ++frac;
    if (digits + frac > 0) {
      i = j;
      digits += frac;
    }
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    size_t exp = 0;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j, ++exp;
    if (exp > 0) i = j;
  }
  return i;
}

// A sign, then digits with at most one point among them and no exponent, 15 digits at most:
// the numbers a page file mostly holds. Their digits make an exact double and one division by
// an exact power of ten rounds to the nearest double, as from_chars does. False for any other
// text, which then takes the general path.
bool ParsePlainDecimal(std::string_view t, double& value) {
  const char* p = t.data();
  const char* const end = p + t.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // The whole part, then the fraction after a point; fifteen digits at most in all, so that the
  // digits are exact in a double (more are taken, then refused).
  std::uint64_t digits = 0;
  int count = 0;
  int fraction = 0;
  auto take = [&] {
    for (; p < end; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
      if (digit > 9) return;
      digits = digits * 10 + digit;
      ++count;
    }
  };
  take();
  if (p < end && *p == '.') {
    ++p;
    const int whole = count;
    take();
    fraction = count - whole;
  }
  if (p != end || count == 0 || count > 15) return false;
  // A whole number needs no division (most of a page file's numbers are whole twips).
  value = static_cast<double>(digits);
  if (fraction != 0) value /= kPowersOfTen[fraction];
  if (negative) value = -value;
  return true;
}

// t is a whole decimal number as NumberPrefix accepts it.
double ParseDecimal(std::string_view t) {
  if (double v = 0; ParsePlainDecimal(t, v)) return v;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  // Playback converts several numbers per record: the common case reads in place. Both
  // conversions round to the nearest double.
  double v = 0;
  const std::from_chars_result r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return v;
  // Beyond the range of a double: strtod's answer (infinity, or the nearest small value).
  const std::string s(t);
  return std::strtod(s.c_str(), nullptr);
}

}  // namespace

bool IsNumber(std::string_view text) noexcept {
  std::string_view t = TrimBlanks(text);
  return !t.empty() && NumberPrefix(t) == t.size();
}

double StrictNumber(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  if (double v = 0; ParsePlainDecimal(t, v)) return v;
  if (t.empty() || NumberPrefix(t) != t.size()) pe::Throw(pe::kTypeMismatch);
  double v = ParseDecimal(t);
  if (std::isinf(v)) pe::Throw(pe::kOverflow);
  return v;
}

double LenientNumber(std::string_view text) noexcept {
  // Blanks are skipped wherever they stand in the leading number: " 1 2.5" reads as 12.5.
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!IsBlank(c) && c != '\r' && c != '\n') compact += c;
  size_t n = NumberPrefix(compact);
  if (n == 0) return 0;
  double v = ParseDecimal(std::string_view(compact).substr(0, n));
  if (std::isinf(v))
    return v < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
  return v;
}

namespace {
template <typename T>
T Whole(double value) {
  if (std::isnan(value)) pe::Throw(pe::kOverflow);
  // A whole value within reach of a 64-bit number is taken as it is: most are colours, widths
  // and modes written whole.
  if (std::fabs(value) < 9.0e15) {
    const auto whole = static_cast<std::int64_t>(value);
    if (static_cast<double>(whole) == value) {
      if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max())
        pe::Throw(pe::kOverflow);
      return static_cast<T>(whole);
    }
  }
  double r = std::nearbyint(value);  // default rounding mode: halves to even
  if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max()))
    pe::Throw(pe::kOverflow);
  return static_cast<T>(r);
}
}  // namespace

std::int16_t WholeInt16(double value) {
  return Whole<std::int16_t>(value);
}
std::int32_t WholeInt32(double value) {
  return Whole<std::int32_t>(value);
}

float Single(double value) {
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
    pe::Throw(pe::kOverflow);
  return static_cast<float>(value);
}

bool Flag(std::string_view text) noexcept {
  return TrimBlanks(text) == "True";
}

}  // namespace folivex::base
