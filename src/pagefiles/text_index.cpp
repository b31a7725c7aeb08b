#include "pagefiles/text_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace folivex::pagefiles {

namespace {
// Written out once this much has been gathered.
constexpr std::size_t kFlushFrom = 64 * 1024;

void AppendNumber(std::string& to, std::uint32_t n) {
  char bytes[sizeof n];
  std::memcpy(bytes, &n, sizeof n);
  to.append(bytes, sizeof n);
}

std::uint32_t ReadNumber(const char* at) {
  std::uint32_t n = 0;
  std::memcpy(&n, at, sizeof n);
  return n;
}
}  // namespace

void TextIndex::Open(int dirFd) {
  Close();
  const std::string name(kFileName);
  file_.reset(
      ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

void TextIndex::Close() {
  file_.reset();
  broken_ = false;
  pending_.clear();
  written_ = 0;
  pages_.clear();
  lastPage_ = 0;
}

void TextIndex::Add(std::int32_t page, std::string_view text) {
  if (!usable() || page < 1) return;
  // Pages come one after the other; a text of an earlier page would split that page's range.
  if (page < lastPage_ || text.size() > UINT32_MAX) {
    broken_ = true;
    return;
  }
  const std::uint64_t at = written_ + pending_.size();
  if (static_cast<std::size_t>(page) > pages_.size()) pages_.resize(static_cast<std::size_t>(page));
  Range& range = pages_[static_cast<std::size_t>(page) - 1];
  if (page != lastPage_) range.from = at;
  lastPage_ = page;
  AppendNumber(pending_, static_cast<std::uint32_t>(page));
  AppendNumber(pending_, static_cast<std::uint32_t>(text.size()));
  pending_.append(text);
  range.to = written_ + pending_.size();
  if (pending_.size() >= kFlushFrom) Flush();
}

bool TextIndex::Flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t n = ::write(file_.fd(), pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      broken_ = true;
      pending_.clear();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  written_ += pending_.size();
  pending_.clear();
  return true;
}

bool TextIndex::Texts(std::int32_t page, const std::function<void(std::string_view)>& onText) {
  if (!usable() || page < 1) return false;
  if (!pending_.empty() && !Flush()) return false;
  if (static_cast<std::size_t>(page) > pages_.size()) return true;  // a page without texts
  const Range range = pages_[static_cast<std::size_t>(page) - 1];
  if (range.to <= range.from) return true;
  std::string bytes(static_cast<std::size_t>(range.to - range.from), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(file_.fd(), bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(range.from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  // Checked whole before anything is told: a damaged index tells nothing.
  constexpr std::size_t kHead = 2 * sizeof(std::uint32_t);
  std::vector<std::string_view> texts;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes.size() - at < kHead) return false;
    const std::uint32_t of = ReadNumber(bytes.data() + at);
    const std::uint32_t length = ReadNumber(bytes.data() + at + sizeof(std::uint32_t));
    if (of != static_cast<std::uint32_t>(page) || bytes.size() - at - kHead < length) return false;
    texts.emplace_back(bytes.data() + at + kHead, length);
    at += kHead + length;
  }
  for (std::string_view t : texts) onText(t);
  return true;
}

}  // namespace folivex::pagefiles
