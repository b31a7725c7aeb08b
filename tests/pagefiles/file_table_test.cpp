#include "pagefiles/file_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "folivex/control_error.h"
#include "support/control_fixture.h"
#include "support/fifo_watchdog.h"

namespace folivex::pagefiles {
namespace {

using folivex::testing::FifoWatchdog;
using folivex::testing::ReadFile;
using folivex::testing::TempPath;
using folivex::testing::WriteFile;

class FileTableTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return (tmp.path() / name).string(); }
  // The fields of bytes written into a file, read back until the end of the file.
  std::vector<std::string> ReadAll(const std::string& bytes, int* endError = nullptr) {
    WriteFile(Path("in"), bytes);
    FileTable t;
    t.OpenInput(1, AT_FDCWD, Path("in"));
    std::vector<std::string> fields;
    for (;;) {
      try {
        fields.push_back(t.ReadField(1));
      } catch (const PlatformError& e) {
        if (endError) *endError = e.number();
        break;
      }
    }
    return fields;
  }
  TempPath tmp;
};

TEST_F(FileTableTest, TextWithCommasLineBreaksAndQuotesReadsBackWhole) {
  const std::vector<std::string> texts = {"a, b", "line1\r\nline2", "say \"hi\"", "", "  blanks  ",
                                          "\"",   "Output\"\r\n\"2"};
  {
    FileTable t;
    t.OpenOutput(1, AT_FDCWD, Path("p"));
    for (const auto& text : texts) {
      t.WriteField(1, "Text");
      t.WriteField(1, text);
    }
    t.Close(1);
  }
  std::vector<std::string> fields = ReadAll(ReadFile(Path("p")));
  ASSERT_EQ(fields.size(), texts.size() * 2);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(fields[2 * i], "Text");
    EXPECT_EQ(fields[2 * i + 1], texts[i]) << i;
  }
}

TEST_F(FileTableTest, EndOfFileIsError62AndAFileEndingAfterAKeywordStopsThere) {
  int end = 0;
  EXPECT_EQ(ReadAll("\"Line\"\r\n", &end), std::vector<std::string>{"Line"});
  EXPECT_EQ(end, 62);
  end = 0;
  EXPECT_TRUE(ReadAll("", &end).empty());
  EXPECT_EQ(end, 62);
  end = 0;
  EXPECT_TRUE(ReadAll(" \r\n\r\n  ", &end).empty());
  EXPECT_EQ(end, 62);
}

TEST_F(FileTableTest, AtEndOnlyWhereNoFieldIsLeft) {
  WriteFile(Path("in"), " \r\n\"Line\"\r\n  \r\n\r\n");
  FileTable t;
  t.OpenInput(1, AT_FDCWD, Path("in"));
  EXPECT_FALSE(t.AtEnd(1));
  EXPECT_EQ(t.ReadField(1), "Line");
  EXPECT_TRUE(t.AtEnd(1));
  EXPECT_TRUE(t.AtEnd(1));
  EXPECT_THROW(t.ReadField(1), PlatformError);
  // Not an input file: the read itself reports why.
  EXPECT_FALSE(t.AtEnd(2));
  t.OpenOutput(3, AT_FDCWD, Path("out"));
  EXPECT_FALSE(t.AtEnd(3));
}

TEST_F(FileTableTest, UnquotedFieldsRunToTheNextCommaOrLineEndTrimmed) {
  EXPECT_EQ(ReadAll("  CurrentX  \r\n 1440 , 7\n\"q\" junk,next"),
            (std::vector<std::string>{"CurrentX", "1440", "7", "q", "next"}));
}

// Files far longer than one read: every field, quoted or not, with blanks before it and any of
// the delimiters after it, also where it straddles the end of what was read ahead.
TEST_F(FileTableTest, FieldsReadBackWholeAcrossReadAheadBoundaries) {
  const char* const delimiters[] = {",", "\r\n", "\n", "\r", " ,", "\r\n\r\n"};
  std::string bytes;
  std::vector<std::string> expected;
  for (int i = 0; bytes.size() < 300'000; ++i) {
    std::string field(static_cast<std::size_t>(1 + i % 37), static_cast<char>('a' + i % 26));
    field += std::to_string(i);
    bytes += std::string(static_cast<std::size_t>(i % 3), ' ');
    if (i % 4 == 0) {
      bytes += "\"" + field + "\"\"" + field + "\"";
      expected.push_back(field + "\"" + field);
    } else {
      bytes += field;
      expected.push_back(field);
    }
    bytes += delimiters[i % 6];
  }
  EXPECT_EQ(ReadAll(bytes), expected);
}

TEST_F(FileTableTest, OutputIsBufferedUntilClose) {
  FileTable t;
  t.OpenOutput(1, AT_FDCWD, Path("p"));
  t.WriteField(1, "CurrentX");
  t.WriteField(1, " 1440");
  EXPECT_EQ(ReadFile(Path("p")), "");
  t.CloseAll();
  EXPECT_EQ(ReadFile(Path("p")), "\"CurrentX\"\r\n\" 1440\"\r\n");
  EXPECT_EQ(t.OpenCount(), 0u);
}

// The bytes of a file written field by field are those of the fields one after the other: also
// where the buffer is written out between fields, where one field is longer than the whole
// buffer (quotes in it included), and where unwritten bytes are replaced by fewer or more.
TEST_F(FileTableTest, BufferedBytesSurviveLongFieldsWriteOutsAndReplacements) {
  std::string expected;
  auto field = [&expected](std::string_view text) {
    std::string f = "\"";
    for (char ch : text) f += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    f += "\"\r\n";
    expected += f;
  };
  FileTable t;
  t.OpenOutput(1, AT_FDCWD, Path("p"));
  std::string huge(200'000, 'x');
  for (std::size_t i = 0; i < huge.size(); i += 997) huge[i] = '"';
  for (int i = 0; i < 20'000; ++i) {
    const std::string text = i == 7'000 ? huge : "Line" + std::to_string(i);
    t.WriteField(1, text);
    field(text);
  }
  t.WriteField(1, "PageWidth");
  t.WriteField(1, " 12240");
  EXPECT_TRUE(t.ReplaceUnwritten(1, "\" 12240\"", "\" 1224000000\""));
  t.WriteField(1, "Text");
  t.WriteField(1, "tail");
  EXPECT_TRUE(t.ReplaceUnwritten(1, "\"tail\"", "\"t\""));
  EXPECT_FALSE(t.ReplaceUnwritten(1, "Line3\"", "none"));  // written out long ago
  t.Close(1);
  expected += "\"PageWidth\"\r\n\" 1224000000\"\r\n\"Text\"\r\n\"t\"\r\n";
  EXPECT_EQ(ReadFile(Path("p")), expected);
}

TEST_F(FileTableTest, HandlesAreNumberedFromOneAndReused) {
  FileTable t;
  EXPECT_EQ(t.FreeFile(), 1);
  t.OpenOutput(1, AT_FDCWD, Path("a"));
  EXPECT_EQ(t.FreeFile(), 2);
  t.OpenOutput(2, AT_FDCWD, Path("b"));
  t.Close(1);
  EXPECT_EQ(t.FreeFile(), 1);
  EXPECT_THROW(t.OpenOutput(2, AT_FDCWD, Path("c")), PlatformError);
}

TEST_F(FileTableTest, OutputFilesArePrivateAndLinksAreNotFollowed) {
  FileTable t;
  t.OpenOutput(1, AT_FDCWD, Path("p"));
  t.Close(1);
  struct stat st;
  ASSERT_EQ(::stat(Path("p").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  WriteFile(Path("target"), "keep");
  ASSERT_EQ(::symlink(Path("target").c_str(), Path("link").c_str()), 0);
  EXPECT_THROW(t.OpenOutput(1, AT_FDCWD, Path("link")), PlatformError);
  EXPECT_EQ(ReadFile(Path("target")), "keep");
}

TEST_F(FileTableTest, WritingToAHandleThatIsNotOpenFails) {
  FileTable t;
  try {
    t.WriteField(3, "x");
    FAIL();
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.number(), 52);
  }
  t.OpenOutput(1, AT_FDCWD, Path("p"));
  EXPECT_THROW(t.ReadField(1), PlatformError);
}

// Whatever has been put in place of a page file is refused as a file that cannot be opened, for
// reading and for writing, and nothing of it is read, written or waited on: a FIFO (whose open
// would wait for a writer or a reader to come), a directory, a link to a file.
TEST_F(FileTableTest, OnlyRegularFilesAreOpened) {
  WriteFile(Path("elsewhere"), "\"Line\"\r\n");
  struct Planted {
    const char* what;
    std::function<bool(const std::string&)> make;
  };
  const std::vector<Planted> planted = {
      {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }},
      {"link to a file",
       [this](const std::string& p) {
         return ::symlink(Path("elsewhere").c_str(), p.c_str()) == 0;
       }},
      {"link to a directory",
       [this](const std::string& p) { return ::symlink(tmp.path().c_str(), p.c_str()) == 0; }},
  };
  int n = 0;
  for (const bool output : {false, true}) {
    for (const Planted& kind : planted) {
      SCOPED_TRACE(std::string(kind.what) + (output ? ", for writing" : ", for reading"));
      const std::string name = Path("Page" + std::to_string(++n));
      ASSERT_TRUE(kind.make(name));
      FileTable t;
      try {
        if (output)
          t.OpenOutput(1, AT_FDCWD, name);
        else
          t.OpenInput(1, AT_FDCWD, name);
        ADD_FAILURE() << "opened";
      } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), 75) << e.description();
      }
      EXPECT_FALSE(t.IsOpen(1));
      EXPECT_EQ(t.FreeFile(), 1);
    }
  }
  EXPECT_EQ(ReadFile(Path("elsewhere")), "\"Line\"\r\n");

  for (const bool output : {false, true}) {
    SCOPED_TRACE(output ? "FIFO, for writing" : "FIFO, for reading");
    const std::string name = Path("Fifo" + std::to_string(output));
    FifoWatchdog fifo(name);
    ASSERT_TRUE(fifo.made());
    FileTable t;
    bool threw = false;
    try {
      if (output)
        t.OpenOutput(1, AT_FDCWD, name);
      else
        t.OpenInput(1, AT_FDCWD, name);
    } catch (const PlatformError&) {
      threw = true;
    }
    fifo.stop();
    EXPECT_FALSE(fifo.fired()) << "the open waited on the FIFO";
    EXPECT_TRUE(threw);
    EXPECT_FALSE(t.IsOpen(1));
  }
}

// A FIFO whose other side is open (someone reads or writes it) is refused all the same.
TEST_F(FileTableTest, AFifoWithSomebodyAtTheOtherEndIsRefused) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  const int other = ::open(Path("fifo").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(other, 0);
  FileTable t;
  for (const bool output : {false, true}) {
    try {
      if (output)
        t.OpenOutput(1, AT_FDCWD, Path("fifo"));
      else
        t.OpenInput(1, AT_FDCWD, Path("fifo"));
      ADD_FAILURE() << (output ? "opened for writing" : "opened for reading");
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.number(), 75);
    }
    EXPECT_FALSE(t.IsOpen(1));
  }
  ::close(other);
}

// Kept input: what a handle reads from a file of the store, read before and kept, against the
// file on disk now.
class KeptInputTest : public FileTableTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(Path("store").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(Path("other").c_str(), 0700), 0);
    dir = ::open(Path("store").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    otherDir = ::open(Path("other").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    ASSERT_GE(otherDir, 0);
  }
  void TearDown() override {
    ::close(dir);
    ::close(otherDir);
  }
  // The fields of `name` in `folder` read through a kept input of `table`.
  static std::vector<std::string> Read(FileTable& table, int folder, const std::string& name) {
    table.OpenKeptInput(1, folder, name);
    std::vector<std::string> fields;
    while (!table.AtEnd(1)) fields.push_back(table.ReadField(1));
    table.Close(1);
    return fields;
  }
  // Writes one field into `name` in place, behind the table's back (as another program would),
  // and waits for the file system's clock to move past the write: a file read in the tick it
  // was changed in is not kept.
  void Write(const std::string& folder, const std::string& name, const std::string& field) {
    const std::string path = Path(folder + "/" + name);
    const std::string bytes = "\"" + field + "\"\r\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    WaitPastChange(path);
  }
  static void WaitPastChange(const std::string& path) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    for (int i = 0; i < 1000; ++i) {
      struct timespec now {};
      ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
      if (now.tv_sec > st.st_ctim.tv_sec ||
          (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec))
        return;
      ::usleep(1000);
    }
  }
  int dir = -1;
  int otherDir = -1;
};

TEST_F(KeptInputTest, AFileReadAgainComesFromItsKeptBytesWhileItIsUnchangedOnDisk) {
  FileTable t;
  Write("store", "Page1", "first");
  EXPECT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"first"});
  EXPECT_EQ(t.KeptReads(), 0u);
  EXPECT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"first"});
  EXPECT_EQ(t.KeptReads(), 1u);
  // Changed on disk in place, with as many bytes: read from the disk again, then kept again.
  Write("store", "Page1", "secnd");
  EXPECT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"secnd"});
  EXPECT_EQ(t.KeptReads(), 1u);
  EXPECT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"secnd"});
  EXPECT_EQ(t.KeptReads(), 2u);
  // Replaced by another file.
  const std::string path = Path("store/Page1");
  WriteFile(Path("store/new"), "\"third\"\r\n");
  ASSERT_EQ(::rename(Path("store/new").c_str(), path.c_str()), 0);
  EXPECT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"third"});
  // The same name in another directory is another file.
  Write("other", "Page1", "elsewhere");
  EXPECT_EQ(Read(t, otherDir, "Page1"), std::vector<std::string>{"elsewhere"});
  // A new document drops everything kept.
  WaitPastChange(path);
  EXPECT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"third"});
  EXPECT_GT(t.KeptCount(), 0u);
  t.DropKept();
  EXPECT_EQ(t.KeptCount(), 0u);
  const std::size_t kept = t.KeptReads();
  EXPECT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"third"});
  EXPECT_EQ(t.KeptReads(), kept);
}

TEST_F(KeptInputTest, AKeptPageReplacedByAnythingButAFileIsRefusedAsAnyInputRefusesIt) {
  WriteFile(Path("elsewhere"), "\"planted\"\r\n");
  struct Planted {
    const char* what;
    std::function<bool(const std::string&)> make;
  };
  const std::vector<Planted> planted = {
      {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }},
      {"link to a file",
       [this](const std::string& p) {
         return ::symlink(Path("elsewhere").c_str(), p.c_str()) == 0;
       }},
  };
  for (const Planted& kind : planted) {
    SCOPED_TRACE(kind.what);
    FileTable t;
    Write("store", "Page1", "kept");
    ASSERT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"kept"});
    ASSERT_EQ(t.KeptCount(), 1u);
    ASSERT_EQ(::unlink(Path("store/Page1").c_str()), 0);
    ASSERT_TRUE(kind.make(Path("store/Page1")));
    try {
      t.OpenKeptInput(1, dir, "Page1");
      ADD_FAILURE() << "opened";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.number(), 75) << e.description();
    }
    EXPECT_FALSE(t.IsOpen(1));
    EXPECT_EQ(t.KeptCount(), 0u);
    if (std::string(kind.what) == "directory")
      ::rmdir(Path("store/Page1").c_str());
    else
      ::unlink(Path("store/Page1").c_str());
  }
}

TEST_F(KeptInputTest, WritingAFileOfTheNameDropsWhatIsKeptOfIt) {
  struct Case {
    const char* how;
    std::function<void(FileTable&)> write;  // writes "new" into store/Page1 through the table
  };
  const std::vector<Case> cases = {
      {"closed",
       [&](FileTable& t) {
         t.OpenOutput(2, dir, "Page1");
         t.WriteField(2, "new");
         t.Close(2);
       }},
      {"flushed and still open",
       [&](FileTable& t) {
         t.OpenOutput(2, dir, "Page1");
         t.WriteField(2, "new");
         t.Flush(2);
       }},
      {"written out by a long field",
       [&](FileTable& t) {
         t.OpenOutput(2, dir, "Page1");
         t.WriteField(2, "new");
         t.WriteField(2, std::string(100 * 1024, 'x'));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    FileTable t;
    Write("store", "Page1", "old");
    ASSERT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"old"});
    ASSERT_EQ(t.KeptCount(), 1u);
    c.write(t);
    EXPECT_EQ(t.KeptCount(), 0u);
    WaitPastChange(Path("store/Page1"));
    const std::vector<std::string> fields = Read(t, dir, "Page1");
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front(), "new");
    // A file open for output is not kept.
    if (t.IsOpen(2)) {
      EXPECT_EQ(t.KeptCount(), 0u);
      t.Close(2);
    }
  }
}

TEST_F(KeptInputTest, KeepsOnlyTheFilesReadLastWithinItsBounds) {
  FileTable t;
  const std::size_t files = FileTable::kKeptFiles + 1;
  for (std::size_t i = 1; i <= files; ++i) Write("store", "Page" + std::to_string(i), "page");
  for (std::size_t i = 1; i <= files; ++i)
    EXPECT_EQ(Read(t, dir, "Page" + std::to_string(i)), std::vector<std::string>{"page"});
  EXPECT_EQ(t.KeptCount(), FileTable::kKeptFiles);
  // The last one read is kept, the first one read was let go.
  EXPECT_EQ(Read(t, dir, "Page" + std::to_string(files)), std::vector<std::string>{"page"});
  EXPECT_EQ(t.KeptReads(), 1u);
  EXPECT_EQ(Read(t, dir, "Page1"), std::vector<std::string>{"page"});
  EXPECT_EQ(t.KeptReads(), 1u);
  // A file too large to keep is read from disk every time.
  const std::string large(FileTable::kKeptBytes / 2 + 1, 'y');
  Write("store", "Large", large);
  EXPECT_EQ(Read(t, dir, "Large"), std::vector<std::string>{large});
  EXPECT_EQ(Read(t, dir, "Large"), std::vector<std::string>{large});
  EXPECT_EQ(t.KeptReads(), 1u);
  // The kept bytes stay within their bound.
  const std::string big(FileTable::kKeptBytes / 2 - 16, 'z');
  for (int i = 0; i < 3; ++i) Write("store", "Big" + std::to_string(i), big);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Read(t, dir, "Big" + std::to_string(i)), std::vector<std::string>{big});
  EXPECT_LE(t.KeptCount(), 2u);
}

}  // namespace
}  // namespace folivex::pagefiles
