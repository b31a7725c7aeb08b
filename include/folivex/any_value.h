// The "values of any type" of PreviewCircle's optional arguments.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "folivex/export.h"

namespace folivex {

// A number, or a text that is to read as one. Any arithmetic value converts implicitly, so
// PreviewCircle(x, y, r, colour, 0, 3.14) and PreviewCircle(x, y, r, colour, "0", "3.14") both
// work; a boolean counts as -1 (True) or 0 (False), the control's own values of the two.
class FOLIVEX_EXPORT AnyValue {
 public:
  template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
  AnyValue(T number)  // NOLINT(google-explicit-constructor): a value of any type, by design
      : value_(std::is_same_v<T, bool> ? (number ? -1.0 : 0.0) : static_cast<double>(number)) {}
  AnyValue(std::string text) : value_(std::move(text)) {}    // NOLINT(google-explicit-constructor)
  AnyValue(const char* text) : value_(std::string(text)) {}  // NOLINT(google-explicit-constructor)

  const std::variant<double, std::string>& value() const { return value_; }

 private:
  std::variant<double, std::string> value_;
};

}  // namespace folivex
