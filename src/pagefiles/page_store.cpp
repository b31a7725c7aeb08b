// The temporary page store: the directory that holds a document's page files, and the one
// writer that appends records to them.
//
// Every document gets a store of its own: a fresh directory made with mkdtemp under the system's
// temporary path (mode 0700, so no other user can plant anything in it), holding the directory
// "PreviewTempDirectory$$" in which the page files lie. Page files are created relative to a
// descriptor of that directory, mode 0600, never through a symbolic link. Deleting the store
// works on directory descriptors too: the process's current directory is never changed.
#include "pagefiles/page_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "base/platform_errors.h"
#include "core/error_table.h"
#include "core/steps.h"
#include "folivex/constants.h"
#include "pagefiles/keywords.h"
#include "pagefiles/record_format.h"

namespace folivex {

namespace pe = platform_errors;
namespace pf = pagefiles;

namespace {

constexpr std::string_view kStoreMarker = "PreviewTempDirectory$$";
// A store of more page files than this is detached and deleted on a worker thread, so that
// closing a long document returns at once.
constexpr std::size_t kDeleteLaterFrom = 1000;
// The longest temporary path accepted, its closing "/" included.
constexpr std::size_t kLongestTemporaryPath = 254;

std::string SystemError(std::string_view source, std::int32_t number) {
  std::string text(source);
  text += std::to_string(number);
  return text;
}

}  // namespace

void PageStore::WriteStructured(std::string_view keyword, std::string_view value) {
  if (!core.UserMode()) return;
  // The store could not be made for this document: that was reported once, and there is
  // nowhere to write to.
  if (storeFailed) return;
  auto step = ReportAndGoOn([&](const PlatformError& e) {
    std::string description(errors::kTextWriteFailed);
    description += errors::kTextWriteKeyword;
    description += keyword;
    description += errors::kTextWriteValue;
    description += value;
    core.Report(errors::kWriteFailed, description,
                SystemError(errors::kSourceWriteStructured, e.number()));
  });
  step([&] {
    if (state.PageFileNumber == -1) SetPreview();
  });
  if (storeFailed) return;
  // Two buffered writes, no flush: the file reaches the disk when it is closed. Mostly both go
  // into the buffer at once; where one of them could fail (no file open for output, or the
  // buffer due to be written out), each is its own step, and the value is still attempted after
  // the keyword failed.
  if (!files.TryWriteRecord(state.PageFileNumber, keyword, value)) {
    step([&] { files.WriteField(state.PageFileNumber, keyword); });
    step([&] { files.WriteField(state.PageFileNumber, value); });
  }
  if (keyword == keywords::kText) texts.Add(state.Page, value);
}

void PageStore::CloseWrittenPage() {
  if (!files.IsOutput(state.PageFileNumber)) return;
  const std::string name = files.Name(state.PageFileNumber);
  try {
    files.Close(state.PageFileNumber);
  } catch (...) {
    PlatformError e = pe::Caught();
    std::string description(errors::kTextWriteFailed);
    description += ' ';
    description += name;
    core.Report(errors::kWriteFailed, description,
                SystemError(errors::kSourceWriteStructured, e.number()));
  }
}

void PageStore::SetPreview() {
  try {
    core.CopyFontMembersToObject();
    if (core.UserMode()) {
      DoOpenStorage(GetTempDirectoryName());
      OpenNextPage();
      if (documentBegun) documentBegun();
    }
    paper.SetPrinterOffsets();
  } catch (...) {
    // The store's own steps report their failures; anything else ends the preparation
    // silently and the record is written (or reported as failed) by the caller.
  }
}

std::string PageStore::GetTempDirectoryName() {
  // The system's temporary path, as the C library and the shell know it.
  const char* env = std::getenv("TMPDIR");
  std::string path = env && *env ? env : "/tmp";
  if (path.back() != '/') path += '/';
  if (path.size() > kLongestTemporaryPath) {
    core.Report(errors::kNoTempDirectory, errors::kTextNoTempDirectory,
                errors::kSourceGetTempDirectoryName);
    return {};
  }
  return std::string(pf::TrimBlanks(path));
}

void PageStore::DoOpenStorage(const std::string& temporaryPath) {
  if (!core.UserMode()) return;
  // A store left open by an earlier document is not this document's: let go of it. Its
  // directory stays on disk until its own Nuke; nothing here deletes anything.
  texts.Close();
  handles.reset();
  files.DropKept();
  state.TempDirectory.clear();
  try {
    handles = pf::MakeStore(temporaryPath, std::string(kStoreMarker));
    state.TempDirectory = temporaryPath + handles.parentName + "/" + handles.storeName;
    texts.Open(handles.parent.fd());
  } catch (...) {
    PlatformError e = pe::Caught();
    storeFailed = true;
    core.Report(errors::kCannotOpenStorage, errors::kTextCannotOpenStorage,
                SystemError(errors::kSourceDoOpenStorage, e.number()));
  }
}

void PageStore::DoOpenStream(const std::string& name) {
  if (!core.UserMode()) return;
  auto step = ReportAndGoOn([&](const PlatformError& e) {
    std::string description(errors::kTextCannotOpenStorage);
    description += ' ';
    description += name;
    core.Report(errors::kCannotOpenStorage, description,
                SystemError(errors::kSourceDoOpenStream, e.number()));
  });
  // The page before is closed first; data it loses is reported for that page.
  CloseWrittenPage();
  // Without a store there is nothing to open: that was reported when the store failed.
  if (storeFailed) return;
  // No platform failure is pending at this point, hence the 0.
  if (!handles.held())
    core.Report(errors::kNoDirectory, errors::kTextNoDirectory,
                SystemError(errors::kSourceDoOpenStream, 0));
  step([&] { files.CloseAll(); });
  state.PageFileNumber = -1;
  step([&] { state.PageFileNumber = files.FreeFile(); });
  step([&] {
    if (!handles.held()) pe::Throw(pe::kPathNotFound);
    files.OpenOutput(state.PageFileNumber, handles.store.fd(), name);
    handles.madeFile(name);
  });
}

void PageStore::Nuke(const std::string& path) {
  // Only a directory that is itself the store is emptied: a marker somewhere else in the path
  // ("…/PreviewTempDirectory$$/..") must not empty the directory the path really names.
  const std::string_view p(path);
  if (p.size() < kStoreMarker.size() || p.substr(p.size() - kStoreMarker.size()) != kStoreMarker ||
      (p.size() > kStoreMarker.size() && p[p.size() - kStoreMarker.size() - 1] != '/'))
    return;
  // The page still being written goes out first; a loss there is reported for its page and
  // does not keep the store from being deleted.
  CloseWrittenPage();
  try {
    files.CloseAll();
    if (handles.held() && path == state.TempDirectory) {
      NukeStore();
      return;
    }
    // Any other directory of that name: the directory itself, never a symbolic link in its
    // place.
    int dirFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) pe::ThrowErrno(errno);
    pf::DirectoryHandle dir;
    dir.reset(dirFd);
    pf::DeleteRegularFiles(dir.fd());
    dir.reset();
    if (::rmdir(path.c_str()) != 0) pe::ThrowErrno(errno);
  } catch (...) {
    PlatformError e = pe::Caught();
    core.Report(e.number(), e.description(), errors::kSourceNuke);
  }
}

void PageStore::NukeStore() {
  texts.Close();
  pf::StoreHandles h = std::move(handles);
  handles.reset();
  // A store that is no longer where it was made (its directory renamed, a link in its place)
  // is not deleted through any path: the failure is reported by Nuke and nothing is removed.
  pf::CheckStoreInPlace(h);
  // A long store of regular files only is deleted on the worker. One listing pass (the entries'
  // types come with the directory) finds anything else planted in it: such a store is deleted
  // here, so that what keeps it from going is reported.
  const pf::StoreContents contents = pf::ListStore(h);
  if (contents.onlyFiles && contents.files >= kDeleteLaterFrom) {
    // Renamed first, so that nothing reaches it by its path while the worker deletes it.
    pf::DetachStore(h);
    pf::DeleteStoreLater(std::move(h));
    return;
  }
  pf::DeleteStore(std::move(h));
}

void PageStore::ClosePreview() {
  auto step = ReportAndGoOn([this](const PlatformError& e) {
    core.StoreError(errors::kClosePreview, errors::kTextClosePreview,
                    SystemError(errors::kSourceClosePreview, e.number()));
    if (previewEnded)
      previewEnded([](const std::function<void()>& action) {
        try {
          action();
        } catch (...) {
        }
      });
    core.RaisePreviewError();
  });
  step([&] { state.ClosedInRunMode = core.UserMode(); });
  step([&] { state.PreviewActive = false; });
  step([&] { state.Page = 0; });
  step([&] { Nuke(state.TempDirectory); });
  // The document is over: the next record starts a new one, with a new store, page 1 and the
  // section records of its first section.
  step([&] {
    state.PageFileNumber = -1;
    storeFailed = false;
    tinySheetReported = false;
    state.SectionIndex = 0;
    state.SectionStartPending = true;
    state.PageAttributesPending = false;
    // The next document's preview starts with "100%" selected in the zoom list (and that
    // selection's click skipped): the zoom goes with it.
    state.Zoom = 1;
  });
  // Nuke closes the files, unless it refused the path (no store was ever made).
  step([&] { files.CloseAll(); });
  if (previewEnded) previewEnded([&](const std::function<void()>& action) { step(action); });
}

}  // namespace folivex
