// An open directory descriptor owned by the control: page files are opened relative to it, so
// that no path is looked up again once the store has been made.
#pragma once

#include <unistd.h>

namespace folivex::pagefiles {

class DirectoryHandle {
 public:
  DirectoryHandle() = default;
  ~DirectoryHandle() { reset(); }
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;
  DirectoryHandle(DirectoryHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DirectoryHandle& operator=(DirectoryHandle&& other) noexcept {
    if (this != &other) {
      reset(other.fd_);
      other.fd_ = -1;
    }
    return *this;
  }

  // -1 when no directory is held.
  int fd() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  // Closes the directory held, if any, and takes fd.
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

}  // namespace folivex::pagefiles
