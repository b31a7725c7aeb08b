// Deleting a document's store on Close: the page files go by their names, and whatever else lies
// in the store is dealt with as a listing of it would: other regular files go too, anything that
// is not a regular file stays where it is and keeps the store, short store or long.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pagefiles/store_handles.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

namespace fs = std::filesystem;

using StoreDeletion = ControlTest;

// Every entry under dir, at any depth, by its path from dir.
std::vector<std::string> Tree(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.push_back(e.path().lexically_relative(dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(StoreDeletion, OtherRegularFilesInTheStoreGoWithThePageFiles) {
  for (int pages : {3, 1200}) {
    SCOPED_TRACE(pages);
    control = MakeControl();
    for (int p = 1; p < pages; ++p) control->NewPage();
    const fs::path store = state().TempDirectory;
    std::ofstream(store / "notes") << "left by somebody";
    std::ofstream(store / "Page0") << "no page of ours";
    std::ofstream(store / ("Page" + std::to_string(pages + 5))) << "nor this";
    ReportLog reports(*control);
    c().store.ClosePreview();
    pagefiles::WaitForStoreDeletions();
    EXPECT_TRUE(Entries(tmp.path()).empty()) << Entries(tmp.path()).front();
    EXPECT_TRUE(reports.lines().empty());
  }
}

TEST_F(StoreDeletion, WhatIsNoRegularFileInPlaceOfAPageFileStaysAndKeepsTheStore) {
  for (int pages : {3, 1200}) {
    for (const char* kind : {"link", "directory"}) {
      SCOPED_TRACE(std::to_string(pages) + " pages, " + kind);
      control = MakeControl();
      for (int p = 1; p < pages; ++p) control->NewPage();
      const fs::path store = state().TempDirectory;
      const fs::path outside = tmp.path() / "outside";
      std::ofstream(outside) << "keep me";
      fs::remove(store / "Page2");
      if (std::string(kind) == "link")
        fs::create_symlink(outside, store / "Page2");
      else
        fs::create_directory(store / "Page2");
      ReportLog reports(*control);
      c().store.ClosePreview();
      pagefiles::WaitForStoreDeletions();
      // What keeps the store from going is told, however long the store is.
      EXPECT_FALSE(reports.lines().empty());
      // Left: the entry in place of page 2, in its store and private directory, and the file
      // outside; every page file is gone.
      std::vector<fs::path> pageEntries;
      bool outsideLeft = false;
      for (const std::string& name : Tree(tmp.path())) {
        const fs::path path = tmp.path() / name;
        if (path.filename().string().rfind("Page", 0) == 0) pageEntries.push_back(path);
        outsideLeft |= name == "outside";
      }
      EXPECT_TRUE(outsideLeft);
      ASSERT_EQ(pageEntries.size(), 1u) << ::testing::PrintToString(pageEntries);
      const fs::path kept = pageEntries[0];
      EXPECT_EQ(kept.filename(), "Page2");
      EXPECT_EQ(kept.parent_path().filename(), "PreviewTempDirectory$$");
      EXPECT_EQ(std::string(kind) == "link", fs::is_symlink(kept));
      EXPECT_EQ(std::string(kind) == "directory", fs::is_directory(fs::symlink_status(kept)));
      std::ifstream in(outside);
      std::string text;
      std::getline(in, text);
      EXPECT_EQ(text, "keep me");
      fs::remove_all(kept.parent_path().parent_path());
      fs::remove(outside);
    }
  }
}

}  // namespace
}  // namespace folivex::testing
