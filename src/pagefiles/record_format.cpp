#include "pagefiles/record_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/platform_errors.h"

namespace folivex::pagefiles {

namespace pe = platform_errors;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Writes a finite value with the given number of significant digits in number-text form.
void AppendFloating(std::string& out, double value, int precision) {
  if (std::isnan(value)) {
    out += " NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Inf" : " Inf";
    return;
  }
  if (value == 0) {
    out += " 0";
    return;
  }
  // Scientific form with precision significant digits: d.ddddde[+-]xx
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
  std::string_view sci(buf, static_cast<size_t>(n));
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  size_t e = sci.find('e');
  int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  std::string digits;
  digits.reserve(static_cast<size_t>(precision));
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  out += negative ? '-' : ' ';
  if (exponent >= precision || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp;
  } else if (exponent < 0) {
    out += '.';
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out.append(digits, 0, whole);
      out += '.';
      out.append(digits, whole, std::string::npos);
    }
  }
}

}  // namespace

void AppendNumberText(std::string& out, float value) { AppendFloating(out, value, 7); }
void AppendNumberText(std::string& out, double value) { AppendFloating(out, value, 15); }
void AppendNumberText(std::string& out, std::int32_t value) {
  if (value >= 0) out += ' ';
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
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

std::string PlainText(std::int32_t value) { return std::to_string(value); }
std::string PlainText(float value) {
  std::string s = NumberText(value);
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

std::string_view BooleanText(bool value) { return value ? "True" : "False"; }

void AppendField(std::string& out, std::string_view text) {
  out += '"';
  for (size_t start = 0;;) {
    size_t q = text.find('"', start);
    if (q == std::string_view::npos) {
      out.append(text.substr(start));
      break;
    }
    out.append(text.substr(start, q + 1 - start));
    out += '"';
    start = q + 1;
  }
  out += "\"\r\n";
}

std::string ParseIt(std::string_view text, std::string& rest) {
  size_t at = text.find(kPartSeparator);
  if (at == std::string_view::npos) {
    std::string whole(text);
    rest.clear();
    return whole;
  }
  std::string first(text.substr(0, at));
  rest.assign(text.substr(at + kPartSeparator.size()));
  return first;
}

std::string_view TrimBlanks(std::string_view text) noexcept {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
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

double ParseDecimal(std::string_view t) {
  std::string s(t);
  if (!s.empty() && s.front() == '+') s.erase(0, 1);
  return std::strtod(s.c_str(), nullptr);
}

}  // namespace

bool IsNumber(std::string_view text) noexcept {
  std::string_view t = TrimBlanks(text);
  return !t.empty() && NumberPrefix(t) == t.size();
}

double StrictNumber(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  if (t.empty() || NumberPrefix(t) != t.size()) pe::Throw(pe::kTypeMismatch);
  double v = ParseDecimal(t);
  if (std::isinf(v)) pe::Throw(pe::kOverflow);
  return v;
}

double LenientNumber(std::string_view text) noexcept {
  // Blanks are skipped wherever they stand in the leading number, as the classic Val does.
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!IsBlank(c) && c != '\r' && c != '\n') compact += c;
  size_t n = NumberPrefix(compact);
  if (n == 0) return 0;
  double v = ParseDecimal(std::string_view(compact).substr(0, n));
  if (std::isinf(v)) return v < 0 ? -std::numeric_limits<double>::max()
                                  : std::numeric_limits<double>::max();
  return v;
}

namespace {
template <typename T>
T Whole(double value) {
  if (std::isnan(value)) pe::Throw(pe::kOverflow);
  double r = std::nearbyint(value);  // default rounding mode: halves to even
  if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max()))
    pe::Throw(pe::kOverflow);
  return static_cast<T>(r);
}
}  // namespace

std::int16_t WholeInt16(double value) { return Whole<std::int16_t>(value); }
std::int32_t WholeInt32(double value) { return Whole<std::int32_t>(value); }

float Single(double value) {
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
    pe::Throw(pe::kOverflow);
  return static_cast<float>(value);
}

bool Flag(std::string_view text) noexcept { return TrimBlanks(text) == "True"; }

}  // namespace folivex::pagefiles
