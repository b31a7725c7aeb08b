// What the fuzz targets share: a private directory for the run, the split of an input into the
// page files of a document, a recorded document whose page files an input then replaces, the
// logging fakes of the platform and a user's walk through a preview on them.
//
// An input of the playback targets is a whole document: its page files one after another, each
// separated from the next by a form feed (0x0C). Recorded pages never hold one outside a text,
// and a form feed inside a text only splits that page into two damaged ones, which is as good an
// input as any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "folivex/preview_print.h"
#include "support/fakes.h"

namespace folivex::fuzz {

inline constexpr char kPageSeparator = '\f';

// A document has at most this many pages; the rest of a longer input belongs to the last page.
inline constexpr std::size_t kMostPages = 6;

// A fresh directory of the run (mode 0700, under $TMPDIR or /tmp), removed when the process
// exits normally. TMPDIR points at it from the first call on, so that the stores the controls
// make and the files the printer writes lie inside it.
const std::filesystem::path& RunDirectory();

// Writes bytes into a file, replacing what it held. Failures abort: a target that cannot write
// its input tests nothing.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The page files of a document input: at least one, at most kMostPages.
std::vector<std::string_view> SplitPages(std::string_view input);

// Records a document of `pages` pages through the public members: page 1 in a Letter portrait
// section, page 2 in an A4 landscape colour section, page 3 in a section of a size of its own,
// every further page in that third section. Each page holds one point, so that it exists.
void RecordDocument(PreviewPrint& control, std::size_t pages);

// Closes the control's page files and gives page n (from 1) the bytes pages[n - 1]. The control
// then plays these pages as its own when its document ends.
void ReplacePages(PreviewPrint& control, const std::vector<std::string_view>& pages);

// The logging fakes of the platform, new for each input.
struct FakePlatform {
  testing::CallLog log;
  testing::FakeHost host{log};
  testing::FakeWindow window{log};
  testing::FakePrinter printer{log};
  testing::FakeScreen screen{log};
  Platform platform() { return Platform{host, window, printer, screen}; }
};

// What a user does in the preview of a document of `pages` pages, one step per pass of the
// host's event loop: a click on the picture (the next zoom) on page 1, every further page in
// turn, both print buttons, "Close". Should a step leave the loop waiting all the same, it is
// closed rather than spun.
void QueuePreviewWalk(testing::FakeHost& host, WindowEvents& user, std::size_t pages);

}  // namespace folivex::fuzz
