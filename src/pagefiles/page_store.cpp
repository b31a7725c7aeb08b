// The temporary page store: the directory that holds a document's page files.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/control.h"
#include "core/error_table.h"
#include "core/platform_errors.h"

namespace folivex {

namespace pe = platform_errors;

namespace {
constexpr std::string_view kStoreMarker = "PreviewTempDirectory$$";
}

void Control::Nuke(const std::string& path) {
  if (path.find(kStoreMarker) == std::string::npos) return;
  try {
    files.CloseAll();
    // Work relative to a handle on the directory itself: the process's current directory is
    // never changed and a symbolic link in place of the directory is not followed.
    int dirFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) pe::ThrowErrno(errno);
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
      int err = errno;
      ::close(dirFd);
      pe::ThrowErrno(err);
    }
    int failure = 0;
    while (dirent* entry = ::readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat st;
      if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        failure = errno;
        break;
      }
      if (!S_ISREG(st.st_mode)) continue;  // only plain files are deleted
      if (::unlinkat(dirFd, entry->d_name, 0) != 0) {
        failure = errno;
        break;
      }
    }
    ::closedir(dir);
    if (failure) pe::ThrowErrno(failure);
    if (::rmdir(path.c_str()) != 0) pe::ThrowErrno(errno);
  } catch (...) {
    PlatformError e = pe::Caught();
    Report(e.number(), e.description(), errors::kSourceNuke);
  }
}

}  // namespace folivex
