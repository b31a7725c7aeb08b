// The texts of a document's pages as they were recorded, kept beside the page files so that a
// search reads texts only, not every record of every page.
//
// The index is the file "Texts" in the store's private directory, next to the directory of page
// files (whose bytes it leaves alone), made with the store (mode 0600, never through a link) and
// deleted with it. Each text of a "Text" record is appended as it is recorded: the page number
// and the text's length (two 32-bit numbers in the machine's order) and its bytes. A page's texts
// follow each other, since pages are recorded one after the other; the index remembers where
// each page's texts begin and end.
//
// The index is a help, never a source of truth: when it cannot be made or written it is dropped
// silently and asked for nothing (Texts answers false), and the caller reads the page files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pagefiles/directory_handle.h"

namespace folivex::pagefiles {

class TextIndex {
 public:
  // The file's name in the private directory.
  static constexpr std::string_view kFileName = "Texts";

  // Makes a new, empty index in the directory open on dirFd; nothing is kept when it cannot be
  // made.
  void Open(int dirFd);
  // Lets go of the index (its file stays for the store's deletion to remove).
  void Close();
  bool usable() const { return file_.open() && !broken_; }

  // Appends a text recorded on page (1 ...).
  void Add(std::int32_t page, std::string_view text);

  // Calls onText with each text of page in the order they were recorded. False when the index
  // cannot answer (none kept, a write failed, a read failed): nothing is then called.
  bool Texts(std::int32_t page, const std::function<void(std::string_view)>& onText);

 private:
  bool Flush();

  DirectoryHandle file_;  // an open file, not a directory: the handle only closes it
  bool broken_ = false;
  std::string pending_;        // appended, not yet written
  std::uint64_t written_ = 0;  // bytes in the file
  // Per page from 1: where its texts begin and end in the index.
  struct Range {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
  };
  std::vector<Range> pages_;
  std::int32_t lastPage_ = 0;
};

}  // namespace folivex::pagefiles
