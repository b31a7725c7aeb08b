// The control's open files, by handle number: a free handle is taken (the lowest number not in
// use, from 1), a file is opened on it for sequential output or input, fields are written or
// read, and one or all files are closed. Output is buffered and reaches the disk when
// the file is closed; there is no flush per record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folivex::pagefiles {

class FileTable {
 public:
  FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;
  ~FileTable();

  // The lowest handle number not in use, from 1.
  std::int16_t FreeFile() const;

  // Opens name relative to the directory descriptor dirFd (AT_FDCWD for the current directory,
  // or an absolute name). Output creates the file with mode 0600, or empties it. Only a regular
  // file is opened: a symbolic link in the last component, a directory, a FIFO (which is not
  // waited on) or any other kind of file fails with 75 or the open's own error. Failures throw
  // PlatformError (55 for a handle in use).
  void OpenOutput(std::int16_t handle, int dirFd, const std::string& name);
  void OpenInput(std::int16_t handle, int dirFd, const std::string& name);
  // The same for a file of a private directory (the page store): the bytes of the files read
  // lately are kept in memory (at most kKeptFiles files and kKeptBytes bytes, the files read
  // last), so that a file read again is not opened and read again while it is unchanged on
  // disk (the same file, size and change times; a file changed in the same clock tick as it was
  // read is not kept). What is kept of a name is dropped when a file of that name is opened for
  // output or an output file of that name writes bytes out; a file open for output is not kept.
  void OpenKeptInput(std::int16_t handle, int dirFd, const std::string& name);
  // Drops every kept file (a new document).
  void DropKept();
  static constexpr std::size_t kKeptFiles = 8;
  static constexpr std::size_t kKeptBytes = 4 * 1024 * 1024;
  // The number of files kept and their bytes, for tests.
  std::size_t KeptCount() const { return kept_.size(); }
  // The inputs opened on kept bytes so far, for tests.
  std::size_t KeptReads() const { return keptReads_; }

  // Appends one field (see AppendField). 52 for a handle that is not open for output.
  void WriteField(std::int16_t handle, std::string_view text);
  // Replaces the first occurrence of from by to among the bytes of an output file that have not
  // been written out yet; false when they are not there (or have been written out already).
  bool ReplaceUnwritten(std::int16_t handle, std::string_view from, std::string_view to);

  // Reads one field: blanks and line ends in front are skipped; a quoted field runs to its
  // closing quote (a doubled quote stands for one quote) and the rest up to the next comma or
  // line end is skipped; an unquoted field runs to the next comma or line end, blanks trimmed.
  // No field left: PlatformError 62.
  std::string ReadField(std::int16_t handle);
  // The same into field, whose room is used again (its text is replaced).
  void ReadField(std::int16_t handle, std::string& field);
  // True when an input file has no field left: only blanks and line ends remain, which are
  // skipped. False for a handle that is not open for input (ReadField then tells why). A failed
  // read throws PlatformError.
  bool AtEnd(std::int16_t handle);

  bool IsOpen(std::int16_t handle) const { return files_.count(handle) != 0; }
  bool IsOutput(std::int16_t handle) const;
  // The name a handle's file was opened with; empty for a handle that is not open.
  std::string Name(std::int16_t handle) const;
  // Writes out what is buffered for an output file, keeping it open; nothing for any other
  // handle. A failure is thrown and the bytes not written stay buffered.
  void Flush(std::int16_t handle);
  // Closing writes out what is buffered. Closing a handle that is not open does nothing.
  void Close(std::int16_t handle);
  // Closes every file; the first failure is thrown after all are closed.
  void CloseAll();
  std::size_t OpenCount() const { return files_.size(); }

 private:
  struct File;
  // The open file of handle, or nullptr. Every field is read or written through this: the last
  // file found is kept, as fields come in long runs on one handle.
  File* Find(std::int16_t handle) const;
  // A file's bytes kept after a read, with the directory (device and inode) and name it was
  // read from; the latest first.
  struct Kept {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    std::string name;
    std::shared_ptr<const std::string> bytes;
    // The file as it was read: its inode, size and change times.
    unsigned long long fileInode = 0;
    long long size = 0;
    long long modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
  };
  void DropKept(const std::string& name);
  bool HasOutput(const std::string& name) const;
  std::vector<Kept> kept_;
  std::size_t keptBytes_ = 0;
  std::size_t keptReads_ = 0;
  std::map<std::int16_t, std::unique_ptr<File>> files_;
  mutable std::int16_t foundHandle_ = 0;
  mutable File* found_ = nullptr;
};

}  // namespace folivex::pagefiles
