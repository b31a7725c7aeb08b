#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/control.h"
#include "control/control_access.h"
#include "folivex/constants.h"

namespace folivex::fuzz {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz support: %s: %s\n", what.c_str(), std::strerror(errno));
  std::abort();
}

fs::path MakeRunDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/folivex-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a directory in " + pattern);
  ::setenv("TMPDIR", pattern.c_str(), 1);
  return pattern;
}

struct RunDirectoryOwner {
  fs::path path = MakeRunDirectory();
  ~RunDirectoryOwner() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void WriteAll(int fd, std::string_view bytes, const std::string& name) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write " + name);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

const fs::path& RunDirectory() {
  static const RunDirectoryOwner owner;
  return owner.path;
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot open " + path.string());
  WriteAll(fd, bytes, path.string());
  if (::close(fd) != 0) Fail("cannot close " + path.string());
}

std::vector<std::string_view> SplitPages(std::string_view input) {
  std::vector<std::string_view> pages;
  while (pages.size() + 1 < kMostPages) {
    const std::size_t at = input.find(kPageSeparator);
    if (at == std::string_view::npos) break;
    pages.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  pages.push_back(input);
  return pages;
}

void RecordDocument(PreviewPrint& control, std::size_t pages) {
  control.setPaperSize(prvPaperLetter);
  control.setOrientation(prvOrientationPortrait);
  for (std::size_t page = 1; page <= pages; ++page) {
    if (page == 2) {
      control.NewSection();
      control.setPaperSize(prvPaperA4);
      control.setOrientation(prvOrientationLandscape);
      control.setColorMode(prvPrintColor);
      control.setPaperBin(prvBinLower);
      control.setCopies(2);
    } else if (page == 3) {
      control.NewSection();
      control.setPageWidth(8000);
      control.setPageHeight(5000);
      control.setPrintQuality(prvPrintQualityDraft);
    } else if (page > 3) {
      control.NewPage();
    }
    control.PreviewPSet(720, 720, 1);
  }
}

void ReplacePages(PreviewPrint& preview, const std::vector<std::string_view>& pages) {
  Control& c = ControlAccess::of(preview);
  // What is still buffered for the last page would land on top of the new bytes.
  c.store.files.CloseAll();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string name = "Page" + std::to_string(i + 1);
    // Through the store's path: the file is the one playback opens through the directory it
    // holds, as nothing replaces the path meanwhile. The file must be there already: a page
    // file named otherwise than the recorder names it would leave the recorded page to be
    // played instead of the input, and the fuzzer would test nothing without a word.
    const std::string path = c.s.TempDirectory + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Fail("cannot open the recorded page " + path);
    WriteAll(fd, pages[i], name);
    if (::close(fd) != 0) Fail("cannot close " + name);
  }
}

void QueuePreviewWalk(testing::FakeHost& host, WindowEvents& user, std::size_t pages) {
  host.events.push_back([&user] { user.pictureClicked(); });
  for (std::size_t p = 1; p < pages; ++p)
    host.events.push_back([&user] { user.nextPageClicked(); });
  host.events.push_back([&user] { user.printDocumentClicked(); });
  host.events.push_back([&user] { user.printPageClicked(); });
  host.events.push_back([&user] { user.closeClicked(); });
  host.whenIdle = [&user] { user.closeClicked(); };
}

}  // namespace folivex::fuzz
