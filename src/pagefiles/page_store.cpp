// The temporary page store: the directory that holds a document's page files, and the one
// writer that appends records to them.
//
// Every document gets a store of its own: a fresh directory made with mkdtemp under the system's
// temporary path (mode 0700, so no other user can plant anything in it), holding the directory
// "PreviewTempDirectory$$" in which the page files lie. Page files are created relative to a
// descriptor of that directory, mode 0600, never through a symbolic link. Deleting the store
// works on directory descriptors too: the process's current directory is never changed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/control.h"
#include "core/error_table.h"
#include "core/platform_errors.h"
#include "folivex/constants.h"
#include "pagefiles/record_format.h"

namespace folivex {

namespace pe = platform_errors;
namespace pf = pagefiles;

namespace {

constexpr std::string_view kStoreMarker = "PreviewTempDirectory$$";
// The private directory of one document, under the temporary path.
constexpr std::string_view kPrivateDirectoryTemplate = "folivex-XXXXXX";
// The longest temporary path accepted, its closing "/" included.
constexpr std::size_t kLongestTemporaryPath = 254;

std::string SystemError(std::string_view source, std::int32_t number) {
  std::string text(source);
  text += std::to_string(number);
  return text;
}

// Deletes the regular files of the directory open on dirFd; anything else (a subdirectory, a
// symbolic link) is left where it is, and then keeps the directory from being removed.
void DeleteRegularFiles(int dirFd) {
  int listFd = ::dup(dirFd);
  if (listFd < 0) pe::ThrowErrno(errno);
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    int err = errno;
    ::close(listFd);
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
    if (!S_ISREG(st.st_mode)) continue;
    if (::unlinkat(dirFd, entry->d_name, 0) != 0) {
      failure = errno;
      break;
    }
  }
  ::closedir(dir);
  if (failure) pe::ThrowErrno(failure);
}

}  // namespace

void Control::WriteStructured(const std::string& keyword, const std::string& value) {
  if (!UserMode()) return;
  auto step = [&](auto&& action) {
    try {
      action();
    } catch (...) {
      PlatformError e = pe::Caught();
      std::string description(errors::kTextWriteFailed);
      description += errors::kTextWriteKeyword;
      description += keyword;
      description += errors::kTextWriteValue;
      description += value;
      Report(errors::kWriteFailed, description,
             SystemError(errors::kSourceWriteStructured, e.number()));
    }
  };
  step([&] {
    if (s.PageFileNumber == -1) SetPreview();
  });
  // Two buffered writes, no flush: the file reaches the disk when it is closed.
  step([&] { files.WriteField(s.PageFileNumber, keyword); });
  step([&] { files.WriteField(s.PageFileNumber, value); });
}

void Control::SetPreview() {
  try {
    CopyFontMembersToObject();
    s.SkipZoomEvent = true;
    if (UserMode()) {
      DoOpenStorage(GetTempDirectoryName());
      OpenNextPage();
      window.ZoomList().setListIndex(3);  // "100%"
    }
    SetPrinterOffsets();
  } catch (...) {
    // The store's own steps report their failures; anything else ends the preparation
    // silently and the record is written (or reported as failed) by the caller.
  }
}

std::string Control::GetTempDirectoryName() {
  // The system's temporary path, as the C library and the shell know it.
  const char* env = std::getenv("TMPDIR");
  std::string path = env && *env ? env : "/tmp";
  if (path.back() != '/') path += '/';
  if (path.size() > kLongestTemporaryPath) {
    Report(errors::kNoTempDirectory, errors::kTextNoTempDirectory,
           errors::kSourceGetTempDirectoryName);
    return {};
  }
  return std::string(pf::TrimBlanks(path));
}

void Control::DoOpenStorage(const std::string& temporaryPath) {
  if (!UserMode()) return;
  // A store left open by an earlier document is not this document's: let go of it. Its
  // directory stays on disk until its own Nuke; nothing here deletes anything.
  storeDirectory.reset();
  storeParent.clear();
  s.TempDirectory.clear();
  try {
    std::string parent = temporaryPath;
    parent += kPrivateDirectoryTemplate;
    if (!::mkdtemp(parent.data())) pe::ThrowErrno(errno);
    std::string store = parent + "/" + std::string(kStoreMarker);
    int fd = -1;
    if (::mkdir(store.c_str(), 0700) == 0)
      fd = ::open(store.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      int err = errno;
      ::rmdir(store.c_str());
      ::rmdir(parent.c_str());
      pe::ThrowErrno(err);
    }
    storeDirectory.reset(fd);
    storeParent = parent;
    s.TempDirectory = store;
  } catch (...) {
    PlatformError e = pe::Caught();
    Report(errors::kCannotOpenStorage, errors::kTextCannotOpenStorage,
           SystemError(errors::kSourceDoOpenStorage, e.number()));
  }
}

void Control::DoOpenStream(const std::string& name) {
  if (!UserMode()) return;
  auto step = [&](auto&& action) {
    try {
      action();
    } catch (...) {
      PlatformError e = pe::Caught();
      std::string description(errors::kTextCannotOpenStorage);
      description += ' ';
      description += name;
      Report(errors::kCannotOpenStorage, description,
             SystemError(errors::kSourceDoOpenStream, e.number()));
    }
  };
  // No platform failure is pending at this point, hence the 0.
  if (!storeDirectory.open())
    Report(errors::kNoDirectory, errors::kTextNoDirectory,
           SystemError(errors::kSourceDoOpenStream, 0));
  s.PageFilePath = s.TempDirectory + "/" + name;
  step([&] { files.CloseAll(); });
  s.PageFileNumber = -1;
  step([&] { s.PageFileNumber = files.FreeFile(); });
  step([&] {
    if (!storeDirectory.open()) pe::Throw(pe::kPathNotFound);
    files.OpenOutput(s.PageFileNumber, storeDirectory.fd(), name);
  });
}

void Control::Nuke(const std::string& path) {
  // Only a directory that is itself the store is emptied: a marker somewhere else in the path
  // ("…/PreviewTempDirectory$$/..") must not empty the directory the path really names.
  const std::string_view p(path);
  if (p.size() < kStoreMarker.size() || p.substr(p.size() - kStoreMarker.size()) != kStoreMarker ||
      (p.size() > kStoreMarker.size() && p[p.size() - kStoreMarker.size() - 1] != '/'))
    return;
  try {
    files.CloseAll();
    // The directory itself, never a symbolic link in its place.
    int dirFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) pe::ThrowErrno(errno);
    pf::DirectoryHandle dir;
    dir.reset(dirFd);
    DeleteRegularFiles(dir.fd());
    dir.reset();
    if (::rmdir(path.c_str()) != 0) pe::ThrowErrno(errno);
    if (path == s.TempDirectory) {
      storeDirectory.reset();
      // The private directory made for the store goes with it.
      if (!storeParent.empty() && ::rmdir(storeParent.c_str()) != 0) pe::ThrowErrno(errno);
      storeParent.clear();
    }
  } catch (...) {
    PlatformError e = pe::Caught();
    Report(e.number(), e.description(), errors::kSourceNuke);
  }
}

void Control::ClosePreview() {
  auto step = [this](auto&& action) {
    try {
      action();
    } catch (...) {
      PlatformError e = pe::Caught();
      Store(errors::kClosePreview, errors::kTextClosePreview,
            SystemError(errors::kSourceClosePreview, e.number()));
      try {
        Preview().ClearMouseIcon();
      } catch (...) {
      }
      try {
        Preview().setMousePointer(kPointerDefault);
      } catch (...) {
      }
      RaisePreviewError();
    }
  };
  step([&] { s.ClosedInRunMode = UserMode(); });
  step([&] { s.PreviewActive = false; });
  step([&] { s.Page = 0; });
  step([&] { Nuke(s.TempDirectory); });
  // The document is over: the next record starts a new one, with a new store, page 1 and the
  // section records of its first section.
  step([&] {
    s.PageFileNumber = -1;
    s.SectionIndex = 0;
    s.SectionStartPending = true;
    s.PageAttributesPending = false;
    // The next document's preview starts with "100%" selected in the zoom list (and that
    // selection's click skipped): the zoom goes with it.
    s.Zoom = 1;
  });
  // Nuke closes the files, unless it refused the path (no store was ever made).
  step([&] { files.CloseAll(); });
  step([&] { Preview().ClearMouseIcon(); });
  step([&] { Preview().setMousePointer(kPointerDefault); });
}

}  // namespace folivex
