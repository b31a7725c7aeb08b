// A FIFO put where a file is expected, and a watchdog that keeps a test from hanging on it: code
// that opens the FIFO and waits for its other side waits until the deadline, when the watchdog
// opens the other side itself (which lets a waiting open go on and a read that follows come to
// the end of the file) and notes that it had to. A test asserts !fired() after the code under
// test has run.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace folivex::testing {

class FifoWatchdog {
 public:
  // Makes the FIFO at path (nothing may be there); the watchdog starts at once.
  explicit FifoWatchdog(std::filesystem::path path,
                        std::chrono::seconds deadline = std::chrono::seconds(10))
      : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    thread_ = std::thread([this, deadline] {
      std::unique_lock lock(mutex_);
      if (done_.wait_for(lock, deadline, [this] { return stopped_; })) return;
      fired_ = true;
      // Until stopped: whoever waits on the FIFO (to read or to write) is let through, then finds
      // nothing to read and nobody reading.
      while (!stopped_) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        done_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stopped_; });
      }
    });
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;
  ~FifoWatchdog() {
    stop();
    thread_.join();
  }

  bool made() const { return made_; }
  // True when the deadline passed before stop(): something waited on the FIFO.
  bool fired() const { return fired_; }
  void stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    done_.notify_all();
  }

 private:
  std::filesystem::path path_;
  bool made_ = false;
  std::atomic<bool> fired_{false};
  std::mutex mutex_;
  std::condition_variable done_;
  bool stopped_ = false;
  std::thread thread_;
};

}  // namespace folivex::testing
