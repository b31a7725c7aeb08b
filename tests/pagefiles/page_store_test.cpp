#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/error_table.h"
#include "support/control_fixture.h"
#include "support/fifo_watchdog.h"
#include "support/recorded_pages.h"

namespace folivex::testing {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link is described itself and not its target, and gives -1 when nothing is
// there. The mask 07777 keeps the set-id and sticky bits, so a comparison with 0700 also fails if
// one of those is set.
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

// Setting a property is enough to make the store; no drawing call has to come first. The name of
// the private directory is not fixed here, so it is taken from the path the control holds, and the
// one-element list shows that nothing else was put beside it.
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
  EXPECT_EQ(control->Page(), 1);
  // Page 1 begins its section; the record that opened it follows the section records.
  EXPECT_EQ(PageBytes(c(), 1), DefaultSectionRecords() + Record("DrawStyle", " 2"));
}

TEST_F(PageStore, PreparingTheStoreCopiesTheFontAndSelectsFullSize) {
  state().FontName = "Arial";
  state().FontBold = true;
  control->setDrawStyle(2);
  // The font was changed in the state alone, so the font object can show Arial and bold here only
  // if making the store copied them over.
  EXPECT_EQ(control->font()->Name(), "Arial");
  EXPECT_TRUE(control->font()->Bold());
  EXPECT_TRUE(state().SkipZoomEvent);
  EXPECT_EQ(window.zoomList.listIndex, 3);
}

TEST_F(PageStore, PageFilesAreNamedByTheirNumberWithoutLeadingZeros) {
  control->PreviewPSet(1, 1, 1);
  // The point opens page 1, and nine calls of NewPage lead to page 10. The expected names are in
  // text order, which puts Page10 before Page2.
  for (int i = 0; i < 9; ++i) control->NewPage();
  EXPECT_EQ(Entries(state().TempDirectory),
            (std::vector<std::string>{"Page1", "Page10", "Page2", "Page3", "Page4", "Page5",
                                      "Page6", "Page7", "Page8", "Page9"}));
  EXPECT_EQ(control->Page(), 10);
  // LastPage is still 0 with ten pages recorded, because the document has not been ended.
  EXPECT_EQ(control->LastPage(), 0);
}

TEST_F(PageStore, RecordsReachTheDiskWhenTheirPageIsClosed) {
  control->PreviewLine(0, 0, 10, 10);
  const fs::path page1 = fs::path(state().TempDirectory) / "Page1";
  EXPECT_EQ(ReadFile(page1), "");  // buffered, no flush per record
  control->NewPage();
  EXPECT_NE(ReadFile(page1), "");
}

// Outside run mode the calls are accepted without making a directory or a page: the file number
// stays -1 and the page 0. The property keeps its new value all the same, so DrawStyle still reads
// 2.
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

// The leftover carries the marker name directly under the temporary path, while a new store puts
// its marker directory one level deeper. The two therefore do not collide, and closing must remove
// the new one without touching the old.
TEST_F(PageStore, ALeftoverDirectoryIsNeitherReusedNorTouched) {
  const fs::path leftover = tmp.path() / "PreviewTempDirectory$$";
  WriteFile(leftover / "Page1", "old pages");
  control->PreviewLine(0, 0, 10, 10);
  EXPECT_NE(fs::path(state().TempDirectory), leftover);
  c().store.ClosePreview();
  EXPECT_EQ(ReadFile(leftover / "Page1"), "old pages");
}

TEST_F(PageStore, ALinkPlantedInPlaceOfTheStoreDirectoryIsNotFollowed) {
  const fs::path outside = tmp.path() / "outside";
  WriteFile(outside / "Page1", "keep me");
  const fs::path planted = tmp.path() / "PreviewTempDirectory$$";
  fs::create_directory_symlink(outside, planted);

  control->PreviewLine(0, 0, 10, 10);
  c().store.ClosePreview();
  EXPECT_EQ(ReadFile(outside / "Page1"), "keep me");

  // Asked to delete the link itself, the store refuses to go through it.
  ReportLog reports(*control);
  // The last part of this path is exactly the marker name, so the name gives no reason to skip it.
  // The refusal has to come from its being a link, and unlike a skipped name it is reported.
  c().store.Nuke(planted.string());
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
  // NewPage is what opens Page2, so the link is met here. The report combines the control's own
  // number and the file name with the system error, 75, that stopped the opening.
  EXPECT_EQ(
      reports.lines()[0],
      "0x80040266 | Cannot open temporary data storage Page2 | DoOpenStream - System Error 75");
  c().store.ClosePreview();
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

  Control& o = Internals(*other);
  ASSERT_NE(state().TempDirectory, o.s.TempDirectory);
  EXPECT_EQ(Entries(state().TempDirectory), (std::vector<std::string>{"Page1", "Page2"}));
  // Both texts belong to Page1 of the second control: the NewPage between them was called on the
  // first control and must not move the second one on.
  EXPECT_EQ(PageBytes(o, 1), DefaultSectionRecords() + Record("Text", "second") +
                                 DefaultPageRecords() + Record("Text", "more"));

  c().store.ClosePreview();
  EXPECT_FALSE(fs::exists(state().TempDirectory));
  EXPECT_TRUE(fs::exists(fs::path(o.s.TempDirectory) / "Page1"));
}

TEST_F(PageStore, ClosingRemovesEveryFileAndDirectoryOfTheStore) {
  // The working directory is compared before and after because it is shared by the whole process;
  // closing a store must not leave the host in another one.
  const fs::path before = fs::current_path();
  control->PreviewLine(0, 0, 10, 10);
  control->NewPage();
  control->NewSection();
  // Page1 comes from the line, and NewPage and NewSection open one page each, which makes three
  // files.
  ASSERT_EQ(Entries(state().TempDirectory).size(), 3u);

  // Cleared so that the log compared below holds just the window calls made by closing, in their
  // order.
  log.clear();
  c().store.ClosePreview();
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
  // The failure is placed in the icon step so that the checks below can tell whether closing went
  // on: the mouse pointer must still be reset and the store removed. The 5 given here comes back
  // as the system error at the end of the report.
  window.preview.fail.failOn("ClearMouseIcon", 5, "Invalid procedure call or argument");
  ReportLog reports(*control);
  c().store.ClosePreview();
  EXPECT_EQ(reports.lines().front(),
            "0x80040277 | Error closing Folivex. | ClosePreview - System Error 5");
  EXPECT_EQ(window.preview.mousePointer, 0);
  EXPECT_TRUE(Entries(tmp.path()).empty());
}

// A path whose last part is not the marker name is passed over in silence: the file stays and no
// report is made.
TEST_F(PageStore, NukeLeavesAPathWithoutTheMarkerAlone) {
  WriteFile(tmp.path() / "other" / "Page1", "x");
  ReportLog reports(*control);
  c().store.Nuke((tmp.path() / "other").string());
  EXPECT_EQ(ReadFile(tmp.path() / "other" / "Page1"), "x");
  EXPECT_TRUE(reports.lines().empty());
}

TEST_F(PageStore, NukeEmptiesOnlyADirectoryThatIsItselfTheStore) {
  WriteFile(tmp.path() / "keep", "x");
  WriteFile(tmp.path() / "PreviewTempDirectory$$" / "Page1", "p");
  WriteFile(tmp.path() / "PreviewTempDirectory$$x" / "Page1", "q");
  ReportLog reports(*control);
  // Three near misses of the marker name. The first contains it but ends in "..", which would lead
  // to the temporary path itself; the second has an extra character after it, the third one before
  // it. The third directory is not created at all, and that must not cause a report either.
  c().store.Nuke((tmp.path() / "PreviewTempDirectory$$" / "..").string());
  c().store.Nuke((tmp.path() / "PreviewTempDirectory$$x").string());
  c().store.Nuke((tmp.path() / "xPreviewTempDirectory$$").string());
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
  // Page1 is a regular file and goes. The subdirectory is not entered, so the store directory is
  // not empty and cannot be removed, which gives the single report with number 58.
  c().store.Nuke(dir.string());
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
    // The two slashes count towards the length, so 254 is made of 252 letters between them. The
    // directory does not exist; the call is expected to return its name regardless.
    std::string path = "/" + std::string(k.length - 2, 'd') + "/";
    SetTemporaryPath(path);
    ReportLog reports(*control);
    std::string result = c().store.GetTempDirectoryName();
    if (k.accepted) {
      EXPECT_EQ(result, path);
      EXPECT_TRUE(reports.lines().empty());
    } else {
      // A path that is too long gives an empty result together with one report; it is not cut
      // short to fit.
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
  // A missing closing slash is added, and without TMPDIR the path falls back to /tmp/.
  EXPECT_EQ(c().store.GetTempDirectoryName(), "/var/tmp/");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(c().store.GetTempDirectoryName(), "/tmp/");
}

TEST_F(PageStore, AnUnusableTemporaryPathIsReportedOnceAndTheHostsCallsReturn) {
  for (const char* why : {"missing", "read-only"}) {
    SCOPED_TRACE(why);
    const fs::path path = tmp.path() / why;
    if (std::string(why) == "read-only") {
      fs::create_directory(path);
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
      // Root writes into a read-only directory all the same: nothing to see there.
      if (::access(path.c_str(), W_OK) == 0) continue;
    }
    SetTemporaryPath(path.string());
    ReportLog reports(*control);
    EXPECT_NO_THROW(control->PreviewPSet(1, 2, 1));
    EXPECT_NO_THROW(control->setForeColor(255));
    EXPECT_NO_THROW(control->NewPage());
    EXPECT_NO_THROW(control->PreviewText("two", true));

    // The store that cannot be made is told once for the document; its records go nowhere,
    // without a report each.
    EXPECT_EQ(reports.lines(),
              std::vector<std::string>{"0x80040266 | Cannot open temporary data storage | "
                                       "DoOpenStorage - System Error " +
                                       std::string(std::string(why) == "missing" ? "53" : "70")});
    // The control's own state moves on without a store: the colour is kept, and the point followed
    // by NewPage still counts to page 2.
    EXPECT_EQ(control->ForeColor(), 255);
    EXPECT_EQ(control->Page(), 2);
    EXPECT_TRUE(Entries(tmp.path() / why).empty());

    // The next document tries again, and with a usable path records as usual.
    c().store.ClosePreview();
    // Closing comes first because it ends the document that had given up on its store. The report
    // count stays at 1 afterwards, so neither that close nor the new recording may add a report.
    SetTemporaryPath(tmp.path().string());
    control->PreviewPSet(1, 2, 1);
    EXPECT_EQ(reports.lines().size(), 1u);
    EXPECT_EQ(Entries(state().TempDirectory), std::vector<std::string>{"Page1"});
    c().store.ClosePreview();
  }
}

TEST_F(PageStore, AFailedWriteIsReportedWithItsKeywordAndValue) {
  control->PreviewPSet(1, 2, 1);
  // The handle is closed in the file table while the store still holds its number, so the next
  // record meets a handle that is not open, which is error 52. The one property change is expected
  // to give the same report twice, with the keyword after S1 and the value, leading blank
  // included, after S2.
  c().store.files.CloseAll();  // the page file goes away behind the store's back
  ReportLog reports(*control);
  EXPECT_NO_THROW(control->setDrawWidth(3));
  EXPECT_EQ(reports.lines(),
            (std::vector<std::string>{
                "0x8004026A | Error occurred while writing data to page file S1 DrawWidth S2  3 | "
                "WriteStructured - System Error 52",
                "0x8004026A | Error occurred while writing data to page file S1 DrawWidth S2  3 | "
                "WriteStructured - System Error 52"}));
}

TEST_F(PageStore, AStoreReplacedByALinkIsNotDeletedThroughIt) {
  control->PreviewLine(0, 0, 10, 10);
  const fs::path store = state().TempDirectory;
  const fs::path privateDir = store.parent_path();
  // Another user (a shared temporary directory without the sticky bit) moves the private
  // directory away and puts a link to a directory of their own in its place.
  const fs::path victim = tmp.path() / "victim";
  WriteFile(victim / "PreviewTempDirectory$$" / "Page1", "not ours");
  WriteFile(victim / "keep", "not ours either");
  fs::rename(privateDir, tmp.path() / "moved");
  fs::create_directory_symlink(victim, privateDir);

  ReportLog reports(*control);
  c().store.ClosePreview();
  EXPECT_EQ(ReadFile(victim / "PreviewTempDirectory$$" / "Page1"), "not ours");
  EXPECT_EQ(ReadFile(victim / "keep"), "not ours either");
  EXPECT_TRUE(fs::is_symlink(privateDir));
  // The private directory no longer lies under its name, so the deletion ends with "Path not
  // found" and leaves both the link and the directory behind it as they were.
  EXPECT_EQ(reports.lines(), std::vector<std::string>{"76 | Path not found | Nuke"});
}

// In contrast to the test before, the private directory keeps its name within its parent and only
// the parent is renamed. The store can then still be removed completely, without a report.
TEST_F(PageStore, AStoreIsDeletedThroughTheHandlesHeldSinceItWasMade) {
  control->PreviewLine(0, 0, 10, 10);
  control->NewPage();
  const fs::path privateDir = fs::path(state().TempDirectory).parent_path();
  // The same directories, reached through a renamed temporary path: the path the store was
  // made under is not looked up again.
  const fs::path renamedTmp = tmp.path().string() + "-renamed";
  fs::rename(tmp.path(), renamedTmp);
  ReportLog reports(*control);
  c().store.ClosePreview();
  // Renamed back so that the checks below look at the place where the store was made; under the
  // missing path they would prove nothing.
  fs::rename(renamedTmp, tmp.path());
  EXPECT_TRUE(reports.lines().empty()) << reports.lines().front();
  EXPECT_TRUE(Entries(tmp.path()).empty());
  EXPECT_FALSE(fs::exists(privateDir));
}

TEST_F(PageStore, AControlDestroyedWhileRecordingDeletesItsStore) {
  control->PreviewText("never ended", true);
  control->NewSection();
  ASSERT_EQ(Entries(state().TempDirectory).size(), 2u);
  // Neither EndDocument nor ClosePreview has been called, so the removal has to come from
  // destroying the control.
  control.reset();
  EXPECT_TRUE(Entries(tmp.path()).empty());
}

TEST_F(PageStore, ALongDocumentsStoreIsGoneFromItsPathAtOnceAndDeletedMeanwhile) {
  for (int p = 0; p < 1200; ++p) control->NewPage();
  const fs::path store = state().TempDirectory;
  const fs::path privateDir = store.parent_path();
  ASSERT_EQ(Entries(store).size(), 1200u);
  ReportLog reports(*control);
  c().store.ClosePreview();
  // Nothing reaches the store or its private directory by their paths any more, whether or not
  // the files are gone yet.
  EXPECT_FALSE(fs::exists(store));
  EXPECT_FALSE(fs::exists(privateDir));
  EXPECT_EQ(control->Page(), 0);
  pagefiles::WaitForStoreDeletions();
  EXPECT_TRUE(Entries(tmp.path()).empty());
  EXPECT_TRUE(reports.lines().empty());
}

TEST_F(PageStore, ALongDocumentsStoreWhoseHiddenNameIsTakenIsRenamedInsideAndDeleted) {
  for (int p = 0; p < 1200; ++p) control->NewPage();
  const fs::path store = state().TempDirectory;
  const fs::path privateDir = store.parent_path();
  // Somebody else's directory under the name the private directory would be given.
  const fs::path taken = tmp.path() / ("." + privateDir.filename().string() + "-deleting");
  fs::create_directory(taken);
  std::ofstream(taken / "theirs") << "not ours";
  ReportLog reports(*control);
  c().store.ClosePreview();
  EXPECT_FALSE(fs::exists(store));
  pagefiles::WaitForStoreDeletions();
  EXPECT_FALSE(fs::exists(privateDir));
  EXPECT_EQ(ReadFile(taken / "theirs"), "not ours");
  EXPECT_EQ(Entries(tmp.path()).size(), 1u);
  EXPECT_TRUE(reports.lines().empty());
}

// Page files larger than a file-size limit cannot be written out: the limit stands in for a
// full disk. SIGXFSZ is ignored so that the write fails with EFBIG instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old_;
    // Only the soft limit is lowered. The hard limit is kept from the old values, because a
    // process without privileges could not raise it again in the destructor.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  struct rlimit old_ {};
  sighandler_t oldHandler_ = nullptr;
};

TEST_F(PageStore, APageThatCannotBeWrittenOutIsReportedByItsOwnNameAndTheNextPageOpens) {
  constexpr rlim_t kLimit = 16 * 1024;
  const std::string big(2000, 'x');
  std::vector<std::string> lines;
  {
    FileSizeLimit limit(kLimit);
    ReportLog reports(*control);
    control->PreviewText("page 1", false);
    control->NewPage();
    // Sixteen texts of 2000 characters are 32,000 bytes before any keywords, well over the limit
    // of 16,384, while pages 1 and 3 stay far below it.
    for (int i = 0; i < 16; ++i) control->PreviewText(big, false);  // 32 KB, one buffer
    // The buffered page 2 is written out here, as it is closed, so this is where the limit is hit.
    // The report must still name Page2 although page 3 is about to open.
    control->NewPage();
    control->PreviewText("page 3", false);
    // Copied because the log ends with the block, whereas the checks run after it, once the limit
    // has been lifted.
    lines = reports.lines();
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "0x8004026A | Error occurred while writing data to page file Page2 | "
            "WriteStructured - System Error 61");
  EXPECT_TRUE(ReadFile(fs::path(state().TempDirectory) / "Page3").empty())
      << "page 3 is still being written";
  // Closing page 3 writes its buffer, now without the limit, which shows that the failure of page
  // 2 did not spoil the page after it.
  control->NewPage();
  EXPECT_NE(ReadFile(fs::path(state().TempDirectory) / "Page3").find("page 3"), std::string::npos);
}

TEST_F(PageStore, AControlDestroyedAfterItsDiskFilledLeavesNothingBehind) {
  const std::string big(2000, 'x');
  {
    FileSizeLimit limit(16 * 1024);
    ReportLog reports(*control);
    control->PreviewText("page 1", false);
    control->NewPage();
    for (int i = 0; i < 16; ++i) control->PreviewText(big, false);
    // Destroyed with its last page unwritable: the loss is told, and the store goes all the
    // same, the page that could only be written in part included.
    control.reset();
    EXPECT_FALSE(reports.lines().empty());
  }
  EXPECT_TRUE(Entries(tmp.path()).empty());
}

// A page file replaced after recording by something that is no regular file: the page is reported
// as one that cannot be opened when it is shown, and the pages around it are shown as always. A
// FIFO in its place used to hold the preview up for good, waiting for a writer.
TEST_F(PageStore, APageFileReplacedByAFifoADirectoryOrALinkIsAPageThatCannotBeOpened) {
  for (const char* kind : {"FIFO", "directory", "link"}) {
    SCOPED_TRACE(kind);
    control = MakeControl();
    control->PreviewText("page one", false);
    control->NewPage();
    control->PreviewText("page two", false);
    control->NewPage();
    control->PreviewText("page three", false);
    const fs::path store = state().TempDirectory;
    const fs::path page2 = store / "Page2";
    const fs::path outside = tmp.path() / (std::string(kind) + " target");
    fs::rename(page2, outside);  // a copy of the page as it was recorded
    std::unique_ptr<FifoWatchdog> fifo;
    if (std::string(kind) == "FIFO") {
      fifo = std::make_unique<FifoWatchdog>(page2);
      ASSERT_TRUE(fifo->made());
    } else if (std::string(kind) == "directory") {
      fs::create_directory(page2);
    } else {
      fs::create_symlink(outside, page2);
    }
    ReportLog reports(*control);
    std::vector<std::string> shown;
    host.events = {[this] { state().Page = 2; }, [this] { state().Page = 3; },
                   [&] {
                     if (fifo) fifo->stop();
                     shown = reports.lines();
                     fs::remove(page2);
                     c().store.ClosePreview();
                   }};
    log.clear();
    control->EndDocument();
    if (fifo) {
      EXPECT_FALSE(fifo->fired()) << "the preview waited on the FIFO";
    }
    EXPECT_EQ(shown, std::vector<std::string>{"0x80040266 | Cannot open temporary data storage | "
                                              "ShowPage - Page 2"});
    EXPECT_TRUE(log.contains("Preview.Print(page one)"));
    EXPECT_TRUE(log.contains("Preview.Print(page three)"));
    EXPECT_FALSE(log.contains("Preview.Print(page two)"));
    EXPECT_EQ(reports.lines(), shown) << "the store was not deleted";
    EXPECT_FALSE(fs::exists(store));
  }
}

}  // namespace
}  // namespace folivex::testing
