// Errors that reach the caller of a PreviewPrint member, and failures of the platform.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "folivex/export.h"

namespace folivex {

// An error the control raises to the statement that called it: a rejected property value or a
// drawing call that failed. number() is the signed 32-bit code (0x80040265 reads -2147220891).
class FOLIVEX_EXPORT ControlError : public std::runtime_error {
 public:
  ControlError(std::int32_t number, std::string source, std::string description);

  std::int32_t number() const noexcept { return number_; }
  const std::string& source() const noexcept { return source_; }
  const std::string& description() const noexcept { return description_; }

 private:
  std::int32_t number_;
  std::string source_;
  std::string description_;
};

// A failure detected by the platform (a file, printer or window operation). Realisations of the
// platform interfaces throw it; the control catches it where its procedures say so and uses the
// number and description in its reports. The numbers are the platform's own small numbers
// (52 a bad file number, 61 a full disk, 62 the end of a file, 482 a printer error ...).
class FOLIVEX_EXPORT PlatformError : public std::runtime_error {
 public:
  PlatformError(std::int32_t number, std::string description);

  std::int32_t number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }

 private:
  std::int32_t number_;
  std::string description_;
};

}  // namespace folivex
