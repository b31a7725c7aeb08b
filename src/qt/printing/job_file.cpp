#include "qt/printing/job_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace folivex::qt {

namespace {

std::string reason(int error) {
  return std::error_code(error, std::system_category()).message();
}

// Writes all of data; 0, or the errno of the write that failed.
int writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

void closeQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::unique_ptr<JobFile> JobFile::createNumbered(const std::filesystem::path& folder,
                                                 const std::string& stem,
                                                 const std::string& extension, int* next,
                                                 mode_t mode, std::string* failure) {
  for (;; ++*next) {
    const std::string candidate =
        (folder / (stem + "-" + std::to_string(*next) + extension)).string();
    const int fd =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      ++*next;
      std::unique_ptr<JobFile> file(new JobFile(candidate, fd));
      int ends[2];
      if (::pipe2(ends, O_CLOEXEC) != 0) {
        const int error = errno;
        file->remove();
        *failure = "The print job's file " + candidate + " could not be written: " + reason(error);
        return nullptr;
      }
      file->pipeRead_ = ends[0];
      file->pipeWrite_ = ends[1];
      file->copier_ = std::thread([f = file.get()] { f->copy(); });
      return file;
    }
    const int error = errno;
    // Taken: by a file or a directory (EEXIST), or by a symbolic link, which O_EXCL never
    // follows (EEXIST; ELOOP where a system reports O_NOFOLLOW first).
    if (error == EEXIST || error == ELOOP) continue;
    if (error == EINTR) {
      --*next;  // the same name again
      continue;
    }
    *failure = "The print job's file " + candidate + " could not be created: " + reason(error);
    return nullptr;
  }
}

JobFile::JobFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

JobFile::~JobFile() {
  // Normally finished already; a job torn down half way still must not leave the thread.
  if (!finished_) finish();
}

QString JobFile::writerPath() const {
  return QStringLiteral("/proc/self/fd/%1").arg(pipeWrite_);
}

void JobFile::writerOpened() {
  closeQuietly(pipeWrite_);
}

void JobFile::copy() {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(pipeRead_, buffer.data(), buffer.size());
    if (n == 0) return;  // the writer has closed its end
    if (n < 0) {
      if (errno == EINTR) continue;
      writeError_.store(errno, std::memory_order_release);
      return;
    }
    // After a failed write the rest is read and dropped: the writer must never wait on a full
    // pipe, and the file is removed anyway.
    if (!failed()) {
      if (const int error = writeAll(fd_, buffer.data(), static_cast<std::size_t>(n)))
        writeError_.store(error, std::memory_order_release);
    }
  }
}

std::string JobFile::writeFailure(int error) const {
  return "The print job's file " + path_ + " could not be written: " + reason(error);
}

std::string JobFile::finish() {
  if (finished_) return {};
  finished_ = true;
  closeQuietly(pipeWrite_);
  if (copier_.joinable()) copier_.join();
  closeQuietly(pipeRead_);
  int error = writeError_.load(std::memory_order_acquire);
  if (fd_ >= 0) {
    // close() reports what a file system finds only when the file is complete (a network file
    // system, a quota). On Linux the descriptor is gone even when close() is interrupted.
    if (::close(fd_) != 0 && errno != EINTR && error == 0) error = errno;
    fd_ = -1;
  }
  return error == 0 ? std::string() : writeFailure(error);
}

void JobFile::remove() {
  ::unlink(path_.c_str());
}

}  // namespace folivex::qt
