/*
 * Builds the control's two exception types, composing the what() text at construction while
 * keeping the number and texts apart for handlers.
 */
#include "folivex/control_error.h"

#include <cstdio>

namespace folivex {

namespace {

std::string describe(std::int32_t number, const std::string& source,
                     const std::string& description) {
  char code[16];
  // The cast prints a negative number as its bit pattern: -2147220792 becomes "0x800402C8", which
  // fits the buffer with its terminator.
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(number));
  return std::string(code) + " " + source + ": " + description;
}

}  // namespace

ControlError::ControlError(std::int32_t number, std::string source, std::string description)
    : std::runtime_error(describe(number, source, description)),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

PlatformError::PlatformError(std::int32_t number, std::string description)
    : std::runtime_error("error " + std::to_string(number) + ": " + description),
      number_(number),
      description_(std::move(description)) {}

}  // namespace folivex
