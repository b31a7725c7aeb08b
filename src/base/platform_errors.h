// The platform's own error numbers and descriptions: small numbers with short English texts
// (5 invalid call, 13 type mismatch, 52 bad file number, 61 disk full, 62 input past the end of
// a file, 482 printer error ...), the numbers a host sees in ErrorNumber and in error sources.
// The control puts these into its reports wherever a source text ends with "System Error " and a
// number, and two reports (Nuke, NewPage) store them as ErrorNumber.
#pragma once

#include <cstdint>
#include <string>

#include "folivex/control_error.h"

namespace folivex::platform_errors {

inline constexpr std::int32_t kInvalidCall = 5;
inline constexpr std::int32_t kOverflow = 6;
inline constexpr std::int32_t kOutOfMemory = 7;
inline constexpr std::int32_t kSubscriptOutOfRange = 9;
inline constexpr std::int32_t kTypeMismatch = 13;
inline constexpr std::int32_t kBadFileNumber = 52;
inline constexpr std::int32_t kFileNotFound = 53;
inline constexpr std::int32_t kBadFileMode = 54;
inline constexpr std::int32_t kFileAlreadyOpen = 55;
inline constexpr std::int32_t kDeviceIO = 57;
inline constexpr std::int32_t kFileExists = 58;
inline constexpr std::int32_t kDiskFull = 61;
inline constexpr std::int32_t kInputPastEnd = 62;
inline constexpr std::int32_t kTooManyFiles = 67;
inline constexpr std::int32_t kDeviceUnavailable = 68;
inline constexpr std::int32_t kPermissionDenied = 70;
inline constexpr std::int32_t kPathFileAccess = 75;
inline constexpr std::int32_t kPathNotFound = 76;
inline constexpr std::int32_t kObjectNotSet = 91;
inline constexpr std::int32_t kPrinterError = 482;

// The short English description of a number; "Application-defined or object-defined error" for
// numbers the table does not know.
std::string Description(std::int32_t number);

// A PlatformError with the number and its description.
PlatformError Error(std::int32_t number);
[[noreturn]] void Throw(std::int32_t number);

// Maps an errno value onto the table.
std::int32_t FromErrno(int err);
[[noreturn]] void ThrowErrno(int err);

// Inside a catch block: the failure being handled, as a platform error. PlatformError passes
// through, a ControlError keeps its number and description, an allocation failure is 7 and any
// other exception is 5 with its message.
PlatformError Caught() noexcept;

}  // namespace folivex::platform_errors
