#include "pagefiles/store_handles.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "base/platform_errors.h"
#include "pagefiles/text_index.h"

namespace folivex::pagefiles {

namespace pe = platform_errors;

namespace {

// The private directory of one document, under the temporary path.
constexpr std::string_view kPrivateDirectoryTemplate = "folivex-XXXXXX";
// The name a store is given while it is being deleted.
constexpr std::string_view kDetachedName = "deleting";

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int OpenDirectoryAt(int dirFd, const char* name) {
  int fd = ::openat(dirFd, name, kDirectoryFlags);
  if (fd < 0) pe::ThrowErrno(errno);
  return fd;
}

bool SameDirectory(int dirFd, const std::string& name, int heldFd) {
  struct stat entry;
  struct stat held;
  if (::fstatat(dirFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (::fstat(heldFd, &held) != 0) return false;
  return S_ISDIR(entry.st_mode) && entry.st_dev == held.st_dev && entry.st_ino == held.st_ino;
}

// Calls visit(name, isRegularFile) for each entry of the directory held open on dirFd; visit
// returns false to stop.
template <typename Visit>
void ForEachEntry(int dirFd, Visit&& visit) {
  int listFd = ::dup(dirFd);
  if (listFd < 0) pe::ThrowErrno(errno);
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    int err = errno;
    ::close(listFd);
    pe::ThrowErrno(err);
  }
  ::rewinddir(dir);
  int failure = 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The directory tells the entry's type; only a file system that does not is asked.
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st;
      if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        failure = errno;
        break;
      }
      regular = S_ISREG(st.st_mode);
    }
    try {
      if (!visit(entry->d_name, regular)) break;
    } catch (...) {
      ::closedir(dir);
      throw;
    }
  }
  ::closedir(dir);
  if (failure) pe::ThrowErrno(failure);
}

// Removes the directory name from dirFd while it is still the directory held on heldFd.
void RemoveDirectoryAt(int dirFd, const std::string& name, int heldFd) {
  if (!SameDirectory(dirFd, name, heldFd)) pe::Throw(pe::kPathNotFound);
  if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) pe::ThrowErrno(errno);
}

// The worker that finishes deletions handed over by DeleteStoreLater.
class Deleter {
 public:
  ~Deleter() {
    {
      std::unique_lock lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void add(StoreHandles handles) {
    std::unique_lock lock(mutex_);
    queue_.push_back(std::move(handles));
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    wake_.notify_all();
  }

  void wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, nothing left
      StoreHandles next = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      try {
        DeleteStore(std::move(next));
      } catch (...) {
      }
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<StoreHandles> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

Deleter& TheDeleter() {
  static Deleter deleter;
  return deleter;
}

}  // namespace

StoreHandles MakeStore(const std::string& temporaryPath, const std::string& storeName) {
  StoreHandles h;
  const std::string tempPath = temporaryPath.empty() ? std::string(".") : temporaryPath;
  h.temp.reset(::open(tempPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!h.temp.open()) pe::ThrowErrno(errno);
  std::string parent = temporaryPath;
  parent += kPrivateDirectoryTemplate;
  if (!::mkdtemp(parent.data())) pe::ThrowErrno(errno);
  h.parentName = parent.substr(parent.rfind('/') + 1);
  try {
    h.parent.reset(OpenDirectoryAt(h.temp.fd(), h.parentName.c_str()));
    if (::mkdirat(h.parent.fd(), storeName.c_str(), 0700) != 0) pe::ThrowErrno(errno);
    h.storeName = storeName;
    h.store.reset(OpenDirectoryAt(h.parent.fd(), storeName.c_str()));
  } catch (...) {
    if (h.parent.open()) ::unlinkat(h.parent.fd(), storeName.c_str(), AT_REMOVEDIR);
    // The private directory was made a moment ago: removed by its name only while it is still
    // the directory that was opened (or, when it could not be opened, as the empty directory
    // that mkdtemp made).
    if (!h.parent.open() || SameDirectory(h.temp.fd(), h.parentName, h.parent.fd()))
      ::unlinkat(h.temp.fd(), h.parentName.c_str(), AT_REMOVEDIR);
    throw;
  }
  return h;
}

void StoreHandles::madeFile(std::string_view name) {
  // "Page" and a number without a leading zero: the name that number makes again.
  constexpr std::string_view kPrefix = "Page";
  if (name.size() <= kPrefix.size() || name.size() > kPrefix.size() + 9 ||
      name.substr(0, kPrefix.size()) != kPrefix || name[kPrefix.size()] == '0')
    return;
  std::uint32_t number = 0;
  for (char c : name.substr(kPrefix.size())) {
    if (c < '0' || c > '9') return;
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (number > pageFiles) pageFiles = number;
}

StoreContents ListStore(const StoreHandles& handles) {
  StoreContents contents;
  ForEachEntry(handles.store.fd(), [&](const char*, bool regular) {
    ++contents.files;
    if (!regular) contents.onlyFiles = false;
    return true;
  });
  return contents;
}

void CheckStoreInPlace(const StoreHandles& handles) {
  if (!SameDirectory(handles.parent.fd(), handles.storeName, handles.store.fd()) ||
      !SameDirectory(handles.temp.fd(), handles.parentName, handles.parent.fd()))
    pe::Throw(pe::kPathNotFound);
}

void DetachStore(StoreHandles& handles) {
  // The whole private directory first, under a name of its own beside it: neither its path nor
  // the store's leads anywhere from then on. The name is never taken over from anybody: should
  // it exist, the store is renamed inside the private directory instead, where nobody else can
  // write.
  const std::string hidden = "." + handles.parentName + "-" + std::string(kDetachedName);
  if (::renameat2(handles.temp.fd(), handles.parentName.c_str(), handles.temp.fd(), hidden.c_str(),
                  RENAME_NOREPLACE) == 0) {
    handles.parentName = hidden;
    return;
  }
  const std::string detached(kDetachedName);
  if (::renameat(handles.parent.fd(), handles.storeName.c_str(), handles.parent.fd(),
                 detached.c_str()) != 0)
    pe::ThrowErrno(errno);
  handles.storeName = detached;
}

void DeleteRegularFiles(int dirFd) {
  ForEachEntry(dirFd, [&](const char* name, bool regular) {
    if (regular && ::unlinkat(dirFd, name, 0) != 0) pe::ThrowErrno(errno);
    return true;
  });
}

void DeleteStore(StoreHandles handles) {
  const int storeFd = handles.store.fd();
  // The page files by name, in the order they were made: their directory entries and inodes
  // are visited in the order the file system laid them out, which deletes a long store far
  // faster than the order a listing gives. Only a regular file is deleted.
  char name[16] = "Page";
  for (std::uint32_t page = 1; page <= handles.pageFiles; ++page) {
    const std::string digits = std::to_string(page);
    std::memcpy(name + 4, digits.c_str(), digits.size() + 1);
    struct stat st;
    if (::fstatat(storeFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      pe::ThrowErrno(errno);
    }
    if (S_ISREG(st.st_mode) && ::unlinkat(storeFd, name, 0) != 0 && errno != ENOENT)
      pe::ThrowErrno(errno);
  }
  if (!SameDirectory(handles.parent.fd(), handles.storeName, storeFd)) pe::Throw(pe::kPathNotFound);
  if (::unlinkat(handles.parent.fd(), handles.storeName.c_str(), AT_REMOVEDIR) != 0) {
    if (errno != ENOTEMPTY && errno != EEXIST) pe::ThrowErrno(errno);
    // Something else lies there: its regular files go too; anything that is not a regular file
    // stays, and keeps the store from being removed.
    DeleteRegularFiles(storeFd);
    RemoveDirectoryAt(handles.parent.fd(), handles.storeName, storeFd);
  }
  // The text index beside the store, when there is one (never a directory of that name).
  const std::string index(TextIndex::kFileName);
  if (::unlinkat(handles.parent.fd(), index.c_str(), 0) != 0 && errno != ENOENT)
    pe::ThrowErrno(errno);
  RemoveDirectoryAt(handles.temp.fd(), handles.parentName, handles.parent.fd());
}

void DeleteStoreLater(StoreHandles handles) {
  TheDeleter().add(std::move(handles));
}

void WaitForStoreDeletions() {
  TheDeleter().wait();
}

}  // namespace folivex::pagefiles
