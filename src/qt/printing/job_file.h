// The file a print job's PDF goes into.
//
// A job file is created by us, exclusively, before anything is drawn: a name that is taken (by
// a file, a directory or a symbolic link, dangling or not) is never opened, and two printers or
// two processes printing to the same base name at the same moment get distinct files. Qt's PDF
// writer does not write to the file itself: it writes into a pipe (writerPath() names the
// pipe's writing end), and a thread of ours copies every byte into the file we created and
// checks every write. A failing write (a full disk, a file-size limit, an I/O error) is
// therefore always known, with the system's reason, instead of leaving a short or empty PDF
// behind that looks complete; the rest of the job is then read and dropped so that the writer
// never waits.
#pragma once

#include <sys/types.h>

#include <QString>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace folivex::qt {

class JobFile {
 public:
  // Creates folder/stem-N.extension for the first N from *next on whose name is free, with
  // open(O_CREAT | O_EXCL | O_NOFOLLOW) and the given mode (the umask applies); *next then
  // names the number after it. Null when the file cannot be created (the folder does not
  // exist or cannot be written, no room for another file ...): *failure says why, naming the
  // file.
  static std::unique_ptr<JobFile> createNumbered(const std::filesystem::path& folder,
                                                 const std::string& stem,
                                                 const std::string& extension, int* next,
                                                 mode_t mode, std::string* failure);

  ~JobFile();
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;

  const std::string& path() const { return path_; }
  // The name a writer opens to write the job's bytes: the pipe's writing end.
  QString writerPath() const;
  // To be called once the writer has opened writerPath() (or failed to): from then on the
  // copy ends when the writer closes it.
  void writerOpened();
  // True as soon as a write into the file has failed.
  bool failed() const { return writeError_.load(std::memory_order_acquire) != 0; }
  // After the writer has closed writerPath(): waits for the last byte, closes the file and
  // gives "" when every byte is in it, else why not ("... could not be written: No space left
  // on device").
  std::string finish();
  // Removes the file (a job that failed leaves nothing behind).
  void remove();

 private:
  JobFile(std::string path, int fd);
  void copy();
  std::string writeFailure(int error) const;

  std::string path_;
  int fd_ = -1;
  int pipeRead_ = -1;
  int pipeWrite_ = -1;
  std::atomic<int> writeError_{0};
  std::thread copier_;
  bool finished_ = false;
};

}  // namespace folivex::qt
