/*
 * Turns a known error number, an errno value or the exception being handled into a PlatformError
 * that carries a number and an English text. Description is the single text lookup and Error pairs
 * its result with the number; Throw and ThrowErrno raise that pair, the second after FromErrno has
 * picked the number. Caught works from the other end, inside a catch block, and hands back a value
 * instead of throwing. No state is kept between calls.
 */
#include "base/platform_errors.h"

#include <cerrno>
#include <exception>
#include <new>

namespace folivex::platform_errors {

std::string Description(std::int32_t number) {
  switch (number) {
    case kInvalidCall:
      return "Invalid procedure call or argument";
    case kOverflow:
      return "Overflow";
    case kOutOfMemory:
      return "Out of memory";
    case kSubscriptOutOfRange:
      return "Subscript out of range";
    case kTypeMismatch:
      return "Type mismatch";
    case kBadFileNumber:
      return "Bad file name or number";
    case kFileNotFound:
      return "File not found";
    case kBadFileMode:
      return "Bad file mode";
    case kFileAlreadyOpen:
      return "File already open";
    case kDeviceIO:
      return "Device I/O error";
    case kFileExists:
      return "File already exists";
    case kDiskFull:
      return "Disk full";
    case kInputPastEnd:
      return "Input past end of file";
    case kTooManyFiles:
      return "Too many files";
    case kDeviceUnavailable:
      return "Device unavailable";
    case kPermissionDenied:
      return "Permission denied";
    case kPathFileAccess:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    case kObjectNotSet:
      return "Object variable or With block variable not set";
    case kPrinterError:
      return "Printer error";
    default:
      return "Application-defined or object-defined error";
  }
}

PlatformError Error(std::int32_t number) {
  return PlatformError(number, Description(number));
}

void Throw(std::int32_t number) {
  throw Error(number);
}

// Several errno values share one number, so the exact cause is lost here: ENOSPC, EDQUOT and EFBIG
// all give 61. ENOENT gives 53, but ENOTDIR, a path part that is not a directory, gives 76.
std::int32_t FromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EIO:
      return kDeviceIO;
    case EEXIST:
    case ENOTEMPTY:
      return kFileExists;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EBADF:
      return kBadFileNumber;
    case ENOMEM:
      return kOutOfMemory;
    case ENODEV:
    case ENXIO:
      return kDeviceUnavailable;
    default:
      return kPathFileAccess;  // ELOOP, EISDIR, ENAMETOOLONG, EBUSY ...
  }
}

void ThrowErrno(int err) {
  Throw(FromErrno(err));
}

PlatformError Caught() noexcept {
  try {
    // Rethrows the exception in flight so that the handlers below can sort it by type. With no
    // exception in flight this statement calls std::terminate.
    throw;
  } catch (const PlatformError& e) {
    return e;
  } catch (const ControlError& e) {
    return PlatformError(e.number(), e.description());
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this handler must stand before the general
    // one; otherwise running out of memory would come out as 5 instead of 7.
    return Error(kOutOfMemory);
  } catch (const std::exception& e) {
    return PlatformError(kInvalidCall, e.what());
  } catch (...) {
    return Error(kInvalidCall);
  }
}

}  // namespace folivex::platform_errors
