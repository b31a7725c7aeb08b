/*
 * Converts a PropertyValue, whatever type it holds, to the type a member needs. Numbers and flags
 * go through ToNumber, which yields a finite double or throws, and are then narrowed or tested;
 * page sides and font sizes get a range test after that. ToText does not use ToNumber, so it
 * accepts numbers that are not finite.
 */
#include "core/property_values.h"

#include <strings.h>

#include <cmath>

#include "base/conversions.h"
#include "base/platform_errors.h"

namespace folivex::property_values {

namespace pe = platform_errors;

namespace {

// Any value as a number: booleans are -1 and 0, texts must read as a number. A number that is not
// finite has no member to go to (6, overflow).
double ToNumber(const PropertyValue& value) {
  struct Visitor {
    double operator()(std::monostate) const { return 0; }
    double operator()(bool b) const { return b ? -1 : 0; }
    double operator()(std::int32_t i) const { return i; }
    double operator()(double d) const { return d; }
    double operator()(const std::string& t) const {
      std::string_view v = base::TrimBlanks(t);
      // Compared without regard to case and after trimming, so " true " gives -1; other text must
      // read as a number.
      if (strcasecmp(std::string(v).c_str(), "True") == 0) return -1;
      if (strcasecmp(std::string(v).c_str(), "False") == 0) return 0;
      return base::StrictNumber(t);
    }
  };
  const double number = std::visit(Visitor{}, value);
  if (!std::isfinite(number)) pe::Throw(pe::kOverflow);
  return number;
}

}  // namespace

bool ToBoolean(const PropertyValue& value) {
  // Nothing is rounded first, so 0.5 is true.
  return ToNumber(value) != 0;
}
float ToSingle(const PropertyValue& value) {
  return base::Single(ToNumber(value));
}
std::int16_t ToInt16(const PropertyValue& value) {
  return base::WholeInt16(ToNumber(value));
}
std::int32_t ToInt32(const PropertyValue& value) {
  return base::WholeInt32(ToNumber(value));
}

float ToPageSide(const PropertyValue& value) {
  const float twips = ToSingle(value);
  // Written as a negated comparison so that NaN would fail too. 0 is refused, 288000 (200 * 1440)
  // is accepted.
  if (!(twips > 0) || twips > kLargestPageSide) pe::Throw(pe::kOverflow);
  return twips;
}

float ToFontSize(const PropertyValue& value) {
  const float points = ToSingle(value);
  if (!(points > 0) || points > kLargestFontSize) pe::Throw(pe::kOverflow);
  return points;
}

std::string ToText(const PropertyValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(std::int32_t i) const { return base::PlainText(i); }
    std::string operator()(double d) const {
      // NumberText may start with a blank; " 2.5" becomes "2.5".
      std::string t = base::NumberText(d);
      return t.front() == ' ' ? t.substr(1) : t;
    }
    std::string operator()(const std::string& t) const { return t; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace folivex::property_values
