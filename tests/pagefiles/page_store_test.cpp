#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/error_table.h"
#include "support/control_fixture.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

namespace fs = std::filesystem;

int Mode(const fs::path& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

// Sets TMPDIR for one test; the fixture's own TempPath puts it back afterwards.
void SetTemporaryPath(const std::string& path) {
  ::setenv("TMPDIR", path.c_str(), 1);
}

using PageStore = ControlTest;

TEST_F(PageStore, TheFirstRecordMakesAPrivateStoreUnderTheTemporaryPath) {
  control->setDrawStyle(2);

  const fs::path store = state().TempDirectory;
  EXPECT_EQ(store.filename(), "PreviewTempDirectory$$");
  // The store lies in a directory of its own, directly under the temporary path.
  EXPECT_EQ(store.parent_path().parent_path(), tmp.path());
  EXPECT_EQ(Entries(tmp.path()), std::vector<std::string>{store.parent_path().filename()});
  EXPECT_EQ(Mode(store.parent_path()), 0700);
  EXPECT_EQ(Mode(store), 0700);
  EXPECT_EQ(Mode(store / "Page1"), 0600);
  EXPECT_EQ(state().PageFilePath, store.string() + "/Page1");
  EXPECT_EQ(control->Page(), 1);
  // Page 1 begins its section; the record that opened it follows the section records.
  EXPECT_EQ(PageBytes(c(), 1), DefaultSectionRecords() + Record("DrawStyle", " 2"));
}

TEST_F(PageStore, PreparingTheStoreCopiesTheFontAndSelectsFullSize) {
  state().FontName = "Arial";
  state().FontBold = true;
  control->setDrawStyle(2);
  EXPECT_EQ(control->font()->Name(), "Arial");
  EXPECT_TRUE(control->font()->Bold());
  EXPECT_TRUE(state().SkipZoomEvent);
  EXPECT_EQ(window.zoomList.listIndex, 3);
}

TEST_F(PageStore, PageFilesAreNamedByTheirNumberWithoutLeadingZeros) {
  control->PreviewPSet(1, 1, 1);
  for (int i = 0; i < 9; ++i) control->NewPage();
  EXPECT_EQ(Entries(state().TempDirectory),
            (std::vector<std::string>{"Page1", "Page10", "Page2", "Page3", "Page4", "Page5",
                                      "Page6", "Page7", "Page8", "Page9"}));
  EXPECT_EQ(control->Page(), 10);
  EXPECT_EQ(control->LastPage(), 0);
}

TEST_F(PageStore, RecordsReachTheDiskWhenTheirPageIsClosed) {
  control->PreviewLine(0, 0, 10, 10);
  const fs::path page1 = fs::path(state().TempDirectory) / "Page1";
  EXPECT_EQ(ReadFile(page1), "");  // buffered, no flush per record
  control->NewPage();
  EXPECT_NE(ReadFile(page1), "");
}

TEST_F(PageStore, DesignModeCreatesNothing) {
  host.userMode = false;
  control->setDrawStyle(2);
  control->PreviewLine(0, 0, 10, 10);
  control->PreviewText("x", true);
  control->NewPage();
  control->NewSection();
  EXPECT_TRUE(Entries(tmp.path()).empty());
  EXPECT_EQ(state().PageFileNumber, -1);
  EXPECT_EQ(control->Page(), 0);
  EXPECT_EQ(control->DrawStyle(), 2);
}

TEST_F(PageStore, ALeftoverDirectoryIsNeitherReusedNorTouched) {
  const fs::path leftover = tmp.path() / "PreviewTempDirectory$$";
  WriteFile(leftover / "Page1", "old pages");
  control->PreviewLine(0, 0, 10, 10);
  EXPECT_NE(fs::path(state().TempDirectory), leftover);
  c().ClosePreview();
  EXPECT_EQ(ReadFile(leftover / "Page1"), "old pages");
}

TEST_F(PageStore, ALinkPlantedInPlaceOfTheStoreDirectoryIsNotFollowed) {
  const fs::path outside = tmp.path() / "outside";
  WriteFile(outside / "Page1", "keep me");
  const fs::path planted = tmp.path() / "PreviewTempDirectory$$";
  fs::create_directory_symlink(outside, planted);

  control->PreviewLine(0, 0, 10, 10);
  c().ClosePreview();
  EXPECT_EQ(ReadFile(outside / "Page1"), "keep me");

  // Asked to delete the link itself, the store refuses to go through it.
  ReportLog reports(*control);
  c().Nuke(planted.string());
  EXPECT_EQ(ReadFile(outside / "Page1"), "keep me");
  EXPECT_TRUE(fs::is_symlink(planted));
  ASSERT_EQ(reports.lines().size(), 1u);
  EXPECT_EQ(state().ErrorSource, "Nuke");
}

TEST_F(PageStore, ALinkPlantedInPlaceOfAPageFileIsNotFollowed) {
  const fs::path outside = tmp.path() / "victim";
  WriteFile(outside, "keep me");
  control->PreviewLine(0, 0, 10, 10);
  const fs::path store = state().TempDirectory;
  fs::create_symlink(outside, store / "Page2");

  ReportLog reports(*control);
  control->NewPage();
  ASSERT_FALSE(reports.lines().empty());
  EXPECT_EQ(
      reports.lines()[0],
      "0x80040266 | Cannot open temporary data storage Page2 | DoOpenStream - System Error 75");
  c().ClosePreview();
  EXPECT_EQ(ReadFile(outside), "keep me");
  // The link keeps the store from being removed, and that is reported.
  EXPECT_EQ(reports.lines().back(), "58 | File already exists | Nuke");
  EXPECT_TRUE(fs::is_symlink(store / "Page2"));
}

TEST_F(PageStore, TwoControlsRecordingAtOnceKeepTheirOwnPages) {
  auto other = MakeControl();
  control->PreviewText("first", false);
  other->PreviewText("second", false);
  control->NewPage();
  other->PreviewText("more", false);

  Control& o = other->internals();
  ASSERT_NE(state().TempDirectory, o.s.TempDirectory);
  EXPECT_EQ(Entries(state().TempDirectory), (std::vector<std::string>{"Page1", "Page2"}));
  EXPECT_EQ(PageBytes(o, 1), DefaultSectionRecords() + Record("Text", "second") +
                                 DefaultPageRecords() + Record("Text", "more"));

  c().ClosePreview();
  EXPECT_FALSE(fs::exists(state().TempDirectory));
  EXPECT_TRUE(fs::exists(fs::path(o.s.TempDirectory) / "Page1"));
}

TEST_F(PageStore, ClosingRemovesEveryFileAndDirectoryOfTheStore) {
  const fs::path before = fs::current_path();
  control->PreviewLine(0, 0, 10, 10);
  control->NewPage();
  control->NewSection();
  ASSERT_EQ(Entries(state().TempDirectory).size(), 3u);

  log.clear();
  c().ClosePreview();
  EXPECT_TRUE(Entries(tmp.path()).empty());
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_EQ(control->Page(), 0);
  EXPECT_TRUE(state().ClosedInRunMode);
  EXPECT_FALSE(state().PreviewActive);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Preview.ClearMouseIcon", "Preview.MousePointer=0"}));
}

TEST_F(PageStore, AFailingCloseStepIsReportedAndTheRestStillRuns) {
  control->PreviewLine(0, 0, 10, 10);
  window.preview.fail.failOn("ClearMouseIcon", 5, "Invalid procedure call or argument");
  ReportLog reports(*control);
  c().ClosePreview();
  EXPECT_EQ(reports.lines().front(),
            "0x80040277 | Error closing Folivex. | ClosePreview - System Error 5");
  EXPECT_EQ(window.preview.mousePointer, 0);
  EXPECT_TRUE(Entries(tmp.path()).empty());
}

TEST_F(PageStore, NukeLeavesAPathWithoutTheMarkerAlone) {
  WriteFile(tmp.path() / "other" / "Page1", "x");
  ReportLog reports(*control);
  c().Nuke((tmp.path() / "other").string());
  EXPECT_EQ(ReadFile(tmp.path() / "other" / "Page1"), "x");
  EXPECT_TRUE(reports.lines().empty());
}

TEST_F(PageStore, NukeEmptiesOnlyADirectoryThatIsItselfTheStore) {
  WriteFile(tmp.path() / "keep", "x");
  WriteFile(tmp.path() / "PreviewTempDirectory$$" / "Page1", "p");
  WriteFile(tmp.path() / "PreviewTempDirectory$$x" / "Page1", "q");
  ReportLog reports(*control);
  c().Nuke((tmp.path() / "PreviewTempDirectory$$" / "..").string());
  c().Nuke((tmp.path() / "PreviewTempDirectory$$x").string());
  c().Nuke((tmp.path() / "xPreviewTempDirectory$$").string());
  EXPECT_EQ(ReadFile(tmp.path() / "keep"), "x");
  EXPECT_EQ(ReadFile(tmp.path() / "PreviewTempDirectory$$" / "Page1"), "p");
  EXPECT_EQ(ReadFile(tmp.path() / "PreviewTempDirectory$$x" / "Page1"), "q");
  EXPECT_TRUE(reports.lines().empty());
}

TEST_F(PageStore, NukeDeletesOnlyRegularFilesAndStopsAtWhatItCannotRemove) {
  const fs::path dir = tmp.path() / "PreviewTempDirectory$$";
  WriteFile(dir / "Page1", "x");
  WriteFile(dir / "sub" / "inner", "y");
  ReportLog reports(*control);
  c().Nuke(dir.string());
  EXPECT_FALSE(fs::exists(dir / "Page1"));
  EXPECT_EQ(ReadFile(dir / "sub" / "inner"), "y");
  EXPECT_EQ(reports.lines(), std::vector<std::string>{"58 | File already exists | Nuke"});
}

TEST_F(PageStore, TemporaryPathsUpTo254CharactersAreAccepted) {
  struct Case {
    std::size_t length;  // with the closing "/"
    bool accepted;
  };
  for (Case k : {Case{254, true}, Case{255, false}, Case{300, false}}) {
    std::string path = "/" + std::string(k.length - 2, 'd') + "/";
    SetTemporaryPath(path);
    ReportLog reports(*control);
    std::string result = c().GetTempDirectoryName();
    if (k.accepted) {
      EXPECT_EQ(result, path);
      EXPECT_TRUE(reports.lines().empty());
    } else {
      EXPECT_EQ(result, "");
      EXPECT_EQ(reports.lines(),
                std::vector<std::string>{"0x8004027A | Cant find temporary directory. | "
                                         "GetTempDirectoryName"})
          << k.length;
    }
  }
}

TEST_F(PageStore, TheTemporaryPathEndsWithASeparator) {
  SetTemporaryPath("/var/tmp");
  EXPECT_EQ(c().GetTempDirectoryName(), "/var/tmp/");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(c().GetTempDirectoryName(), "/tmp/");
}

TEST_F(PageStore, AnUnusableTemporaryPathIsReportedAndTheHostsCallsReturn) {
  SetTemporaryPath((tmp.path() / "missing").string());
  ReportLog reports(*control);
  EXPECT_NO_THROW(control->PreviewPSet(1, 2, 1));
  EXPECT_NO_THROW(control->setForeColor(255));

  const std::vector<std::string>& r = reports.lines();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[0],
            "0x80040266 | Cannot open temporary data storage | "
            "DoOpenStorage - System Error 53");
  EXPECT_EQ(r[1], "0x80040274 | No File Directory Exists. | DoOpenStream - System Error 0");
  EXPECT_EQ(r[2],
            "0x80040266 | Cannot open temporary data storage Page1 | "
            "DoOpenStream - System Error 76");
  // From then on every record fails on its own: the seven section records, "PSet" and
  // "ForeColor", each keyword and each value.
  std::vector<std::string> writes(r.begin() + 3, r.end());
  EXPECT_EQ(writes.size(), 2u * 9u);
  for (const std::string& line : writes)
    EXPECT_EQ(line.rfind("0x8004026A | Error occurred while writing data to page file S1 ", 0), 0u)
        << line;
  EXPECT_EQ(writes.back(),
            "0x8004026A | Error occurred while writing data to page file S1 "
            "ForeColor S2  255 | WriteStructured - System Error 52");
  EXPECT_EQ(control->ForeColor(), 255);
  EXPECT_TRUE(Entries(tmp.path()).empty());
}

TEST_F(PageStore, AFailedWriteIsReportedWithItsKeywordAndValue) {
  control->PreviewPSet(1, 2, 1);
  c().files.CloseAll();  // the page file goes away behind the store's back
  ReportLog reports(*control);
  EXPECT_NO_THROW(control->setDrawWidth(3));
  EXPECT_EQ(reports.lines(),
            (std::vector<std::string>{
                "0x8004026A | Error occurred while writing data to page file S1 DrawWidth S2  3 | "
                "WriteStructured - System Error 52",
                "0x8004026A | Error occurred while writing data to page file S1 DrawWidth S2  3 | "
                "WriteStructured - System Error 52"}));
}

}  // namespace
}  // namespace folivex::testing
