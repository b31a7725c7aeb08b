#include "pagefiles/file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/platform_errors.h"
#include "pagefiles/record_format.h"

namespace folivex::pagefiles {

namespace pe = platform_errors;

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kUsualFieldRoom = 4 * 1024;

// Opens a page file, which must be a regular file. Whatever else has been put in its place is
// refused as a file that cannot be opened: a link is not followed, a FIFO does not hold the open
// up waiting for the other side (O_NONBLOCK), and a directory, FIFO, socket or device opened
// nonetheless is closed again (75). The descriptor returned blocks as usual.
int OpenRegularFile(int dirFd, const std::string& name, int flags) {
  const int fd = ::openat(dirFd, name.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) pe::ThrowErrno(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    pe::ThrowErrno(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    pe::Throw(pe::kPathFileAccess);
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    pe::ThrowErrno(err);
  }
  return fd;
}
}  // namespace

struct FileTable::File {
  int fd = -1;
  std::string name;
  bool output = false;
  // output: the bytes not yet written, out[0, outLen) of a buffer of outCapacity bytes
  std::unique_ptr<char[]> out;
  std::size_t outLen = 0;
  std::size_t outCapacity = 0;
  std::unique_ptr<char[]> buffer;  // input read from fd: the buffer it is read into
  const char* input = nullptr;     // input: the bytes read ahead, input[pos, len)
  std::size_t pos = 0;
  std::size_t len = 0;
  bool eof = false;  // input: nothing more to read from fd
  // Input from kept bytes: all of the file, no descriptor.
  std::shared_ptr<const std::string> kept;

  ~File() {
    if (fd >= 0) ::close(fd);
  }

  // Reads from the whole of `bytes`.
  void UseKept(std::shared_ptr<const std::string> bytes) {
    kept = std::move(bytes);
    input = kept->data();
    pos = 0;
    len = kept->size();
    eof = true;
  }

  // The place after the bytes buffered, with room for more bytes; the buffer grows for a field
  // longer than it.
  char* Room(std::size_t more) {
    if (outLen + more > outCapacity) {
      const std::size_t capacity = std::max(2 * outCapacity, outLen + more);
      auto grown = std::make_unique_for_overwrite<char[]>(capacity);
      if (outLen != 0) std::memcpy(grown.get(), out.get(), outLen);
      out = std::move(grown);
      outCapacity = capacity;
    }
    return out.get() + outLen;
  }

  // Writes out what is buffered; on a failure the bytes not written stay buffered.
  void Flush() {
    std::size_t done = 0;
    while (done < outLen) {
      ssize_t n = ::write(fd, out.get() + done, outLen - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        int err = errno;
        std::memmove(out.get(), out.get() + done, outLen - done);
        outLen -= done;
        pe::ThrowErrno(err);
      }
      done += static_cast<std::size_t>(n);
    }
    outLen = 0;
  }

  // Makes at least one unread byte available; false at the end of the file.
  bool Fill() {
    if (pos < len) return true;
    if (eof) return false;
    // Read into, never cleared: every byte used is one read.
    if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    input = buffer.get();
    pos = 0;
    len = 0;
    for (;;) {
      ssize_t n = ::read(fd, buffer.get(), kBufferSize);
      if (n < 0) {
        if (errno == EINTR) continue;
        pe::ThrowErrno(errno);
      }
      len = static_cast<std::size_t>(n);
      if (n == 0) eof = true;
      return n > 0;
    }
  }

  // Skips blanks and line ends; false when nothing else is left.
  bool SkipFieldGaps() {
    while (Fill()) {
      while (pos < len &&
             (input[pos] == ' ' || input[pos] == '\t' || input[pos] == '\r' || input[pos] == '\n'))
        ++pos;
      if (pos < len) return true;
    }
    return false;
  }

  const char* data() const { return input; }
  int Peek() { return Fill() ? static_cast<unsigned char>(input[pos]) : -1; }
  int Get() { return Fill() ? static_cast<unsigned char>(input[pos++]) : -1; }
};

FileTable::FileTable() = default;

FileTable::~FileTable() {
  try {
    CloseAll();
  } catch (...) {
    // Nothing to tell anybody at this point; the descriptors are closed regardless.
  }
}

FileTable::File* FileTable::Find(std::int16_t handle) const {
  if (found_ != nullptr && foundHandle_ == handle) return found_;
  auto it = files_.find(handle);
  if (it == files_.end()) return nullptr;
  foundHandle_ = handle;
  found_ = it->second.get();
  return found_;
}

std::int16_t FileTable::FreeFile() const {
  std::int16_t h = 1;
  for (const auto& [handle, file] : files_) {
    if (handle != h) break;
    ++h;
  }
  return h;
}

void FileTable::OpenOutput(std::int16_t handle, int dirFd, const std::string& name) {
  if (IsOpen(handle)) pe::Throw(pe::kFileAlreadyOpen);
  DropKept(name);
  const int fd = OpenRegularFile(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC);
  auto f = std::make_unique<File>();
  f->fd = fd;
  f->name = name;
  f->output = true;
  // Room for the usual field beyond the point at which the buffer is written out.
  f->Room(kBufferSize + kUsualFieldRoom);
  files_[handle] = std::move(f);
}

void FileTable::OpenInput(std::int16_t handle, int dirFd, const std::string& name) {
  if (IsOpen(handle)) pe::Throw(pe::kFileAlreadyOpen);
  const int fd = OpenRegularFile(dirFd, name, O_RDONLY);
  auto f = std::make_unique<File>();
  f->fd = fd;
  f->name = name;
  files_[handle] = std::move(f);
}

void FileTable::OpenKeptInput(std::int16_t handle, int dirFd, const std::string& name) {
  if (IsOpen(handle)) pe::Throw(pe::kFileAlreadyOpen);
  struct stat dir {};
  if (::fstat(dirFd, &dir) != 0) pe::ThrowErrno(errno);
  const auto device = static_cast<unsigned long long>(dir.st_dev);
  const auto inode = static_cast<unsigned long long>(dir.st_ino);
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const Kept& k = kept_[i];
    if (k.inode != inode || k.device != device || k.name != name) continue;
    // Served only while the file on disk is the one read.
    struct stat now {};
    if (::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        static_cast<unsigned long long>(now.st_ino) != k.fileInode || now.st_size != k.size ||
        now.st_mtim.tv_sec != k.modifiedSec || now.st_mtim.tv_nsec != k.modifiedNsec ||
        now.st_ctim.tv_sec != k.changedSec || now.st_ctim.tv_nsec != k.changedNsec) {
      keptBytes_ -= k.bytes->size();
      kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
    auto f = std::make_unique<File>();
    f->name = name;
    f->UseKept(kept_[i].bytes);
    // The latest first.
    std::rotate(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(i),
                kept_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    files_[handle] = std::move(f);
    ++keptReads_;
    return;
  }
  // The clock the file system stamps changes with, before the read: a file last changed before
  // it shows any later change in its change time.
  struct timespec before {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &before);
  // Only a regular file is opened, as for any input.
  const int fd = OpenRegularFile(dirFd, name, O_RDONLY);
  auto f = std::make_unique<File>();
  f->fd = fd;
  f->name = name;
  struct stat file {};
  const bool keepable = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) &&
                        static_cast<unsigned long long>(file.st_size) <= kKeptBytes / 2 &&
                        !HasOutput(name);
  if (keepable) {
    // The whole file at once: one read mostly, more when it grew meanwhile.
    auto bytes = std::make_shared<std::string>();
    bytes->resize(static_cast<std::size_t>(file.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
      if (done == bytes->size()) bytes->resize(2 * bytes->size());
      const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        pe::ThrowErrno(errno);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes->resize(done);
    struct stat read {};
    const bool unchanged =
        ::fstat(fd, &read) == 0 && read.st_size == static_cast<off_t>(done) &&
        read.st_ino == file.st_ino &&
        (read.st_ctim.tv_sec < before.tv_sec ||
         (read.st_ctim.tv_sec == before.tv_sec && read.st_ctim.tv_nsec < before.tv_nsec));
    ::close(fd);
    f->fd = -1;
    if (unchanged && done <= kKeptBytes / 2) {
      while (!kept_.empty() && (kept_.size() >= kKeptFiles || keptBytes_ + done > kKeptBytes)) {
        keptBytes_ -= kept_.back().bytes->size();
        kept_.pop_back();
      }
      kept_.insert(kept_.begin(),
                   Kept{device, inode, name, bytes, static_cast<unsigned long long>(read.st_ino),
                        static_cast<long long>(read.st_size), read.st_mtim.tv_sec,
                        read.st_mtim.tv_nsec, read.st_ctim.tv_sec, read.st_ctim.tv_nsec});
      keptBytes_ += done;
    }
    f->UseKept(std::move(bytes));
  }
  files_[handle] = std::move(f);
}

void FileTable::DropKept() {
  kept_.clear();
  keptBytes_ = 0;
}

void FileTable::DropKept(const std::string& name) {
  for (std::size_t i = kept_.size(); i-- > 0;) {
    if (kept_[i].name != name) continue;
    keptBytes_ -= kept_[i].bytes->size();
    kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool FileTable::HasOutput(const std::string& name) const {
  for (const auto& [handle, file] : files_)
    if (file->output && file->name == name) return true;
  return false;
}

std::string FileTable::Name(std::int16_t handle) const {
  const File* f = Find(handle);
  return f ? f->name : std::string();
}

bool FileTable::IsOutput(std::int16_t handle) const {
  const File* f = Find(handle);
  return f != nullptr && f->output;
}

void FileTable::WriteField(std::int16_t handle, std::string_view text) {
  File* found = Find(handle);
  if (found == nullptr) pe::Throw(pe::kBadFileNumber);
  File& f = *found;
  if (!f.output) pe::Throw(pe::kBadFileMode);
  f.outLen = static_cast<std::size_t>(WriteFieldAt(f.Room(FieldRoom(text)), text) - f.out.get());
  if (f.outLen >= kBufferSize) {
    if (!kept_.empty()) DropKept(f.name);
    f.Flush();
  }
}

bool FileTable::ReplaceUnwritten(std::int16_t handle, std::string_view from, std::string_view to) {
  File* f = Find(handle);
  if (f == nullptr || !f->output) return false;
  const std::size_t at = std::string_view(f->out.get(), f->outLen).find(from);
  if (at == std::string_view::npos) return false;
  if (to.size() > from.size()) f->Room(to.size() - from.size());
  char* const buffered = f->out.get();
  std::memmove(buffered + at + to.size(), buffered + at + from.size(),
               f->outLen - at - from.size());
  if (!to.empty()) std::memcpy(buffered + at, to.data(), to.size());
  f->outLen = f->outLen - from.size() + to.size();
  return true;
}

bool FileTable::AtEnd(std::int16_t handle) {
  File* found = Find(handle);
  if (found == nullptr || found->output) return false;
  return !found->SkipFieldGaps();
}

std::string FileTable::ReadField(std::int16_t handle) {
  std::string field;
  ReadField(handle, field);
  return field;
}

void FileTable::ReadField(std::int16_t handle, std::string& field) {
  field.clear();
  File* found = Find(handle);
  if (found == nullptr) pe::Throw(pe::kBadFileNumber);
  File& f = *found;
  if (f.output) pe::Throw(pe::kBadFileMode);

  if (!f.SkipFieldGaps()) pe::Throw(pe::kInputPastEnd);
  const char c = f.input[f.pos];

  // Skips up to and including the next comma or line end (CR, LF or CR LF).
  auto skipToDelimiter = [&f] {
    // Mostly the delimiter follows at once, read ahead already.
    if (f.pos + 1 < f.len) {
      const char d = f.input[f.pos];
      if (d == ',' || d == '\n') {
        ++f.pos;
        return;
      }
      if (d == '\r') {
        f.pos += f.input[f.pos + 1] == '\n' ? 2 : 1;
        return;
      }
    }
    for (int d = f.Get(); d >= 0; d = f.Get()) {
      if (d == ',' || d == '\n') return;
      if (d == '\r') {
        if (f.Peek() == '\n') f.Get();
        return;
      }
    }
  };

  if (c == '"') {
    f.Get();
    // The bytes up to the next quote go in at once; a quote followed by another is one quote of
    // the text, any other quote closes the field. The end of the file closes it too.
    while (f.Fill()) {
      const char* from = f.data() + f.pos;
      const std::size_t available = f.len - f.pos;
      const auto* quote = static_cast<const char*>(std::memchr(from, '"', available));
      if (quote == nullptr) {
        field.append(from, available);
        f.pos = f.len;
        continue;
      }
      field.append(from, static_cast<std::size_t>(quote - from));
      f.pos += static_cast<std::size_t>(quote - from) + 1;
      if (f.Peek() != '"') break;
      f.Get();
      field += '"';
    }
    skipToDelimiter();
    return;
  }

  // An unquoted field runs to the next comma or line end; the bytes go in a buffer at a time.
  while (f.Fill()) {
    const char* from = f.data() + f.pos;
    const char* end = f.data() + f.len;
    const char* stop = from;
    while (stop < end && *stop != ',' && *stop != '\r' && *stop != '\n') ++stop;
    field.append(from, static_cast<std::size_t>(stop - from));
    f.pos += static_cast<std::size_t>(stop - from);
    if (stop < end) break;
  }
  skipToDelimiter();
  const std::string_view trimmed = TrimBlanks(field);
  if (trimmed.size() == field.size()) return;
  const auto front = static_cast<std::size_t>(trimmed.data() - field.data());
  field.resize(front + trimmed.size());
  field.erase(0, front);
}

void FileTable::Flush(std::int16_t handle) {
  File* f = Find(handle);
  if (f != nullptr && f->output) {
    if (!kept_.empty()) DropKept(f->name);
    f->Flush();
  }
}

void FileTable::Close(std::int16_t handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return;
  std::unique_ptr<File> f = std::move(it->second);
  files_.erase(it);
  if (found_ == f.get()) found_ = nullptr;
  if (f->output) {
    if (!kept_.empty()) DropKept(f->name);
    f->Flush();
  }
  int fd = f->fd;
  f->fd = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) pe::ThrowErrno(errno);
}

void FileTable::CloseAll() {
  std::exception_ptr first;
  while (!files_.empty()) {
    try {
      Close(files_.begin()->first);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace folivex::pagefiles
