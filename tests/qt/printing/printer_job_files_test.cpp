// The files of the printer's jobs: how they are named and created, and what happens when they
// cannot be written. The failures are real ones, made in child processes: a full file system (a
// small tmpfs in a mount namespace of the child's own) and a file-size limit (RLIMIT_FSIZE with
// SIGXFSZ ignored, so that writes beyond it fail with EFBIG).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/error_table.h"
#include "cups_fixture.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_printer.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

namespace fs = std::filesystem;
using testing::pdfPages;

// What a child process sends back: named values, one a line ("name\tvalue").
using ChildValues = std::multimap<std::string, std::string>;

// Builds one record of what a child sends. RunInChild splits a record at its first tab, so a value
// may hold tabs but a name may not: Line("report", "a\nb") gives "report", a tab, "a|b" and the
// newline that ends the record.
std::string Line(const std::string& name, std::string value) {
  // A value of several lines (a report's description) travels as one, its line ends as "|".
  for (char& ch : value) {
    if (ch == '\n') ch = '|';
  }
  return name + "\t" + value + "\n";
}

// Runs body in a forked child and gives what it returned. The child ends with _exit, so none
// of the parent's objects are destroyed twice; a child that dies or does not end normally
// fails the test.
ChildValues RunInChild(const std::function<std::string()>& body) {
  // The child writes to ends[1] and the parent reads from ends[0]. Each closes the end it does not
  // use; the parent's read loop would not see the end of the data while its own copy of ends[1]
  // stayed open.
  int ends[2];
  if (::pipe(ends) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    std::string out;
    try {
      // An exception must not leave the child, or it would unwind into the parent's test code in a
      // second process. It travels as an "exception" line, which the tests assert to be absent.
      out = body();
    } catch (const std::exception& e) {
      out = Line("exception", e.what());
    }
    // A pipe may take less than it is offered, so the rest is written in further rounds until all
    // is sent or a write fails.
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(ends[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[4096];
  // The pipe is emptied before the child is waited for. A child with more to say than the pipe
  // holds would block in write, and a parent already in waitpid would then wait for good.
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  ChildValues values;
  std::size_t start = 0;
  // Cuts the text into lines and each line at its first tab. A last line without a newline is
  // still taken, as substr stops at the end of the text; a line without a tab is dropped.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) values.emplace(line.substr(0, tab), line.substr(tab + 1));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return values;
}

// Gives the values of a name in the order the child sent them, since a multimap keeps equal keys
// in insertion order. Tests that look at failed[0] and failed[1] rely on this.
std::vector<std::string> All(const ChildValues& values, const std::string& name) {
  std::vector<std::string> all;
  const auto [from, to] = values.equal_range(name);
  for (auto it = from; it != to; ++it) all.push_back(it->second);
  return all;
}

// For a name that should come exactly once. Any other count gives a text such as "<0 values>" or
// "<2 values>", so a comparison fails with a message that tells the count instead of reading past
// an empty list.
std::string One(const ChildValues& values, const std::string& name) {
  const auto all = All(values, name);
  return all.size() == 1 ? all[0] : std::string("<" + std::to_string(all.size()) + " values>");
}

// The names of the entries of a folder, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that does not exist or cannot be opened gives an empty list
  // instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  // The order in which a folder is iterated is unspecified; sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Gives the child a mount namespace of its own (through a user namespace where the process
// may not make one directly) and mounts a small tmpfs at folder, filled to the last byte.
// Empty when done, else why it could not be.
std::string MountFullFileSystem(const std::string& folder) {
  if (::unshare(CLONE_NEWNS) != 0) {
    // Taken before the user namespace is entered: inside it, until the maps are written, these
    // calls give the overflow id instead of the real one.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("no mount namespace: ") + std::strerror(errno);
    auto put = [](const char* file, const std::string& text) {
      QFile f(QString::fromLatin1(file));
      return f.open(QIODevice::WriteOnly) && f.write(text.c_str()) == qint64(text.size());
    };
    // Must come before gid_map, which the kernel does not let an unprivileged process write while
    // setgroups is still allowed.
    put("/proc/self/setgroups", "deny");
    // Each map has one entry: "0 1000 1" makes the outer id 1000 appear as 0 inside, for a range
    // of one id.
    if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return "no identity in a user namespace";
    }
  }
  // Where mounts are shared, a new namespace still passes its mounts on to the others. Making the
  // whole tree private first keeps the tmpfs below out of the parent's view.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("mounts cannot be made private: ") + std::strerror(errno);
  if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
    return std::string("no tmpfs: ") + std::strerror(errno);
  const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("no filler: ") + std::strerror(errno);
  const std::vector<char> block(4096, 'x');
  // Whole blocks until one is refused, then single bytes, so that no remainder smaller than a
  // block is left for the printer to write into.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  // Saved before close, which may change errno.
  const int error = errno;
  ::close(fd);
  // Only ENOSPC proves the disk is full. After any other error the printer might fail for another
  // reason, so the caller is told and skips its test.
  if (error != ENOSPC) return std::string("the tmpfs did not fill up: ") + std::strerror(error);
  return {};
}

// A control on a printer of PDF files whose reports, written files and failures are collected
// as lines for the parent.
class Collected {
 public:
  // The handlers hold this and a reference to the control, so a Collected must stay where it was
  // made, and must be made in the process whose events it is to collect.
  explicit Collected(const std::string& pdfPath)
      : widget_(nullptr, PrinterDestination::pdfFiles(pdfPath)) {
    PreviewPrint& c = widget_.control();
    c.addPreviewErrorHandler([this, &c] {
      ++reports_;
      // All reports are counted but only the first five are kept in words, so a job that reported
      // every drawing call would show in the count without flooding the output.
      if (firstReports_.size() < 5) {
        firstReports_.push_back(std::to_string(c.ErrorNumber()) + " | " + c.ErrorSource() + " | " +
                                c.ErrorDescription());
      }
    });
    // The names told here are kept apart from the printer's own writtenFiles(), so a test can
    // check both ways of learning that a file was written.
    widget_.printer().setJobWrittenHandler([this](const std::string& f) { told_.push_back(f); });
    widget_.printer().setJobFailedHandler([this](const std::string& m) { failed_.push_back(m); });
  }
  PreviewPrint& control() { return widget_.control(); }
  QtPrinter& printer() { return widget_.printer(); }

  void Text(float x, float y, const std::string& text) {
    control().setCurrentX(x);
    control().setCurrentY(y);
    control().PreviewText(text, false);
  }

  // Has to be called in the child after the printing is over: the parent sees nothing of the
  // child's objects, only the text made from them.
  std::string Lines() {
    std::string out = Line("reports", std::to_string(reports_));
    for (const auto& r : firstReports_) out += Line("report", r);
    for (const auto& f : printer().writtenFiles()) out += Line("written", f);
    for (const auto& f : told_) out += Line("told", f);
    for (const auto& m : failed_) out += Line("failed", m);
    return out;
  }

 private:
  PreviewPrintWidget widget_;
  int reports_ = 0;
  std::vector<std::string> firstReports_;
  std::vector<std::string> told_;
  std::vector<std::string> failed_;
};

class PrinterJobFiles : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests may take the folder
  // for granted.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  fs::path path(const char* name) const { return fs::path(dir.path().toStdString()) / name; }

  QTemporaryDir dir;
};

// --- Failures ---------------------------------------------------------------------------------

TEST_F(PrinterJobFiles, ATwoSectionDocumentOntoAFullFileSystemFailsAtEachEndDocAndLeavesNothing) {
  // Made by the parent as the mount point. The tmpfs exists only in the child's namespace, so the
  // parent goes on seeing an empty folder here, which the temporary directory can remove.
  const fs::path disk = path("disk");
  fs::create_directory(disk);
  const ChildValues child = RunInChild([&] {
    const std::string mounted = MountFullFileSystem(disk.string());
    // A skip declared in the child would not reach the parent's test run, so it is sent as a value
    // and the parent skips.
    if (!mounted.empty()) return Line("skip", mounted);
    Collected c((disk / "report.pdf").string());
    c.Text(1440, 1440, "First section");
    c.control().NewSection();
    c.Text(1440, 1440, "Second section");
    c.control().setOutput(2);
    c.control().EndDocument();
    std::string out = c.Lines();
    // Listed in the child, as only there does this path lead to the tmpfs.
    for (const auto& name : Entries(disk)) out += Line("left", name);
    return out;
  });
  if (child.count("skip") != 0u) {
    GTEST_SKIP() << "A full file system cannot be made here (" << One(child, "skip") << ").";
  }
  ASSERT_EQ(child.count("exception"), 0u) << One(child, "exception");

  // Each job's EndDoc failed once, with the file and the system's reason; nothing was announced
  // as written and no broken file is left.
  const auto failed = All(child, "failed");
  ASSERT_EQ(failed.size(), 2u);
  const std::string names[] = {"report-1.pdf", "report-2.pdf"};
  for (int job = 0; job < 2; ++job) {
    EXPECT_NE(failed[job].find((disk / names[job]).string()), std::string::npos) << failed[job];
    EXPECT_NE(failed[job].find("No space left on device"), std::string::npos) << failed[job];
  }
  EXPECT_EQ(One(child, "reports"), "2");
  const auto reports = All(child, "report");
  ASSERT_EQ(reports.size(), 2u);
  // The two reports differ: the first carries the message of the first failed job, the second is
  // PrintDocument's general one, compared as a whole.
  EXPECT_NE(reports[0].find(failed[0]), std::string::npos) << reports[0];
  EXPECT_EQ(reports[1], std::to_string(errors::kPrintFailed) +
                            " | PrintDocument - System Error 482 | " +
                            std::string(errors::kTextPrintFailed));
  EXPECT_TRUE(All(child, "written").empty());
  EXPECT_TRUE(All(child, "told").empty());
  // Only the file that filled the disk remains, so both jobs' partly written files were removed.
  EXPECT_EQ(All(child, "left"), std::vector<std::string>{"filler"});
}

// A report of many pages, each a few lines of text.
void RecordLongReport(Collected& c, int pages) {
  // NewPage comes between pages and not after the last, so 200 pages asked for are 200 printed.
  // The eight lines of a page stand at heights 1440 to 3960, 360 apart.
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) c.control().NewPage();
    for (int line = 0; line < 8; ++line) {
      c.Text(1440, 1440.0f + line * 360.0f,
             "Page " + std::to_string(page) + " line " + std::to_string(line) +
                 ": quarterly figures of the northern region");
    }
  }
}

TEST_F(PrinterJobFiles, AJobThatReachesTheFileSizeLimitMidWayFailsOnceAtEndDoc) {
  constexpr int kPages = 200;
  // The whole job's size, from the same document printed without a limit.
  std::uintmax_t fullSize = 0;
  {
    Collected c(path("full/report.pdf").string());
    RecordLongReport(c, kPages);
    c.control().setOutput(2);
    c.control().EndDocument();
    ASSERT_EQ(c.printer().writtenFiles().size(), 1u) << c.Lines();
    fullSize = fs::file_size(c.printer().writtenFiles()[0]);
    // Makes sure the size measured is that of the complete document, since the limit is derived
    // from it.
    ASSERT_EQ(pdfPages(QString::fromStdString(c.printer().writtenFiles()[0])).size(),
              std::size_t{kPages});
  }

  const fs::path out = path("limited");
  const ChildValues child = RunInChild([&] {
    Collected c((out / "report.pdf").string());
    RecordLongReport(c, kPages);
    // The document is recorded: from here on no file may grow beyond half the job's size.
    ::signal(SIGXFSZ, SIG_IGN);
    // Half the size lets the job begin and fail on the way: a job of 500000 bytes gets a limit of
    // 250000. The limit holds for this child alone and for files, not pipes, so the results still
    // get through.
    const rlim_t limit = fullSize / 2;
    const rlimit half{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &half) != 0) return Line("exception", "setrlimit");
    c.control().setOutput(2);
    c.control().EndDocument();
    std::string result = c.Lines();
    for (const auto& name : Entries(out)) result += Line("left", name);
    return result;
  });
  ASSERT_EQ(child.count("exception"), 0u) << One(child, "exception");

  // One report, PrintDocument's, for the one failed EndDoc; the drawing after the failure was
  // skipped without a report of its own.
  EXPECT_EQ(One(child, "reports"), "1");
  EXPECT_EQ(One(child, "report"), std::to_string(errors::kPrintFailed) +
                                      " | PrintDocument - System Error 482 | " +
                                      std::string(errors::kTextPrintFailed));
  const auto failed = All(child, "failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_NE(failed[0].find((out / "report-1.pdf").string()), std::string::npos) << failed[0];
  EXPECT_NE(failed[0].find("File too large"), std::string::npos) << failed[0];
  EXPECT_TRUE(All(child, "written").empty());
  EXPECT_TRUE(All(child, "told").empty());
  EXPECT_TRUE(All(child, "left").empty());
}

class PrinterSpoolFile : public testing::CupsTest {};

TEST_F(PrinterSpoolFile, ASpoolFileThatCannotBeWrittenIsNotSent) {
  // The child makes this its TMPDIR before it creates the printer, so temporary files left there
  // can be found by walking one otherwise empty folder.
  QTemporaryDir spool;
  ASSERT_TRUE(spool.isValid());
  const std::string server = cups.server();
  const ChildValues child = RunInChild([&] {
    ::setenv("TMPDIR", spool.path().toLocal8Bit().constData(), 1);
    QtPrinter printer(PrinterDestination::systemPrinter(kQueue, server));
    if (!printer.available()) return Line("exception", printer.unavailableReason());
    std::string out;
    printer.setJobFailedHandler([&](const std::string& m) { out += Line("failed", m); });
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{2000, 2000};
    ::setrlimit(RLIMIT_FSIZE, &small);
    int thrown = 0;
    // Drawing and EndDoc are caught apart, because the error is expected from EndDoc alone; one
    // thrown while drawing is sent under a name of its own.
    try {
      for (int page = 1; page <= 20; ++page) {
        if (page > 1) printer.NewPage();
        printer.setCurrentX(1440);
        printer.setCurrentY(1440);
        printer.Print("Spooled page " + std::to_string(page));
        printer.Circle(4000, 4000, 1000, 0, 0, 6.283f, 1);
      }
    } catch (const PlatformError& e) {
      out += Line("drawing failed", e.description());
    }
    try {
      printer.EndDoc();
    } catch (const PlatformError& e) {
      ++thrown;
      out += Line("number", std::to_string(e.number()));
      out += Line("description", e.description());
    }
    out += Line("thrown", std::to_string(thrown));
    out += Line("sent", std::to_string(printer.sentJobs().size()));
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(spool.path().toStdString(), ec))
      if (entry.is_regular_file()) out += Line("left", entry.path().string());
    return out;
  });
  ASSERT_EQ(child.count("exception"), 0u) << One(child, "exception");
  EXPECT_EQ(child.count("drawing failed"), 0u) << One(child, "drawing failed");
  EXPECT_EQ(One(child, "thrown"), "1");
  EXPECT_EQ(One(child, "number"), "482");
  EXPECT_NE(One(child, "description").find("File too large"), std::string::npos)
      << One(child, "description");
  // The handler and the exception must give the same text. Comparing the lists also compares their
  // lengths, so the handler was called once, like the throw.
  EXPECT_EQ(All(child, "failed"), All(child, "description"));
  EXPECT_EQ(One(child, "sent"), "0");
  EXPECT_TRUE(All(child, "left").empty());
  // Asked of the server by the parent, independently of what the child's printer says it sent.
  EXPECT_TRUE(cups.jobsOf(kQueue).empty());
}

// --- Names and modes --------------------------------------------------------------------------

// What may lie at the first job's name already, and must be left as it is.
struct TakenName {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* what;
  std::function<void(const fs::path& name, const fs::path& elsewhere)> make;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from PrinterJobFiles.
class PrinterTakenName : public PrinterJobFiles, public ::testing::WithParamInterface<TakenName> {};

TEST_P(PrinterTakenName, IsLeftAloneAndTheJobTakesTheNextNumber) {
  const fs::path taken = path("p-1.pdf");
  const fs::path elsewhere = path("elsewhere.pdf");
  GetParam().make(taken, elsewhere);
  // Writing through the link would show here: a dangling link's target would come into being, and
  // an existing target of 14 bytes would change its size.
  const bool elsewhereExisted = fs::exists(elsewhere);
  const auto elsewhereSize = elsewhereExisted ? fs::file_size(elsewhere) : 0;

  QtPrinter printer(PrinterDestination::pdfFiles(path("p.pdf").string()));
  printer.PSet(100, 100, 0);
  printer.EndDoc();

  ASSERT_EQ(printer.writtenFiles(), std::vector<std::string>{path("p-2.pdf").string()});
  EXPECT_EQ(pdfPages(QString::fromStdString(printer.writtenFiles()[0])).size(), 1u);
  // is_symlink looks at the link itself, whereas exists would follow it and be false for the
  // dangling one.
  ASSERT_TRUE(fs::is_symlink(taken));
  EXPECT_EQ(fs::read_symlink(taken), elsewhere);
  EXPECT_EQ(fs::exists(elsewhere), elsewhereExisted);
  if (elsewhereExisted) {
    EXPECT_EQ(fs::file_size(elsewhere), elsewhereSize);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, PrinterTakenName,
    ::testing::Values(TakenName{"DanglingSymlink",
                                [](const fs::path& name, const fs::path& elsewhere) {
                                  // The target is not created, so the name is taken although
                                  // exists(name) says false.
                                  fs::create_symlink(elsewhere, name);
                                }},
                      TakenName{"SymlinkToAFile",
                                [](const fs::path& name, const fs::path& elsewhere) {
                                  QFile f(QString::fromStdString(elsewhere.string()));
                                  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                  f.write("someone else's");
                                  f.close();
                                  fs::create_symlink(elsewhere, name);
                                }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PrinterJobFiles, ProcessesPrintingToTheSameNameAtOnceGetAFileForEveryJob) {
  constexpr int kProcesses = 6;
  constexpr int kJobs = 5;
  const std::string base = path("shared.pdf").string();
  // Every job has a sheet width of its own (in whole points), so that each file tells which job
  // wrote it.
  auto widthOf = [](int process, int job) { return 200 + 10 * process + job; };
  // Nothing is written to this pipe. The children's reads return once every copy of its write end
  // is closed, which is why each child closes its own and the parent closes its copy after the
  // last fork.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  std::vector<int> results;
  for (int p = 0; p < kProcesses; ++p) {
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      ::close(result[0]);
      QtPrinter printer(PrinterDestination::pdfFiles(base));
      char byte;
      while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
      }  // all processes start together, when the gate closes
      std::string out;
      for (int job = 0; job < kJobs; ++job) {
        // The size is set in twentieths of a point: a width of 200 points is passed as 4000. The
        // check at the end reads it back in points.
        printer.setWidth(static_cast<float>(widthOf(p, job) * 20));
        printer.setHeight(6000);
        printer.PSet(100, 100, 0);
        printer.EndDoc();
        out += printer.writtenFiles().back() + "\t" + std::to_string(widthOf(p, job)) + "\n";
      }
      if (::write(result[1], out.data(), out.size()) < 0) ::_exit(1);
      ::_exit(0);
    }
    ::close(result[1]);
    children.push_back(pid);
    results.push_back(result[0]);
  }
  ::close(gate[0]);
  ::close(gate[1]);

  std::map<std::string, std::vector<int>> widthsByFile;
  for (int p = 0; p < kProcesses; ++p) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(results[p], buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    ::close(results[p]);
    int status = 0;
    ::waitpid(children[p], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << p;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      const std::size_t tab = line.find('\t');
      // A name given to two jobs would collect two widths here, which the check below reports.
      widthsByFile[line.substr(0, tab)].push_back(std::stoi(line.substr(tab + 1)));
      start = end + 1;
    }
  }

  // As many distinct files as jobs, each holding the job that was told its name.
  EXPECT_EQ(widthsByFile.size(), std::size_t{kProcesses * kJobs});
  // The folder itself must hold 30 entries too, so no temporary or abandoned file lies beside the
  // jobs' files.
  EXPECT_EQ(Entries(dir.path().toStdString()).size(), std::size_t{kProcesses * kJobs});
  for (const auto& [file, widths] : widthsByFile) {
    ASSERT_EQ(widths.size(), 1u) << file << " was given to " << widths.size() << " jobs";
    const auto pages = pdfPages(QString::fromStdString(file));
    ASSERT_EQ(pages.size(), 1u) << file;
    // Neighbouring jobs differ by a whole point, so the tolerance cannot hide a file overwritten
    // by another job.
    EXPECT_NEAR(pages[0].widthPoints, widths[0], 0.01) << file;
  }
}

// Where the jobs go, and the mode their files must have.
struct ModeCase {
  const char* what;
  bool documentsFolder;
  mode_t mode;
};

class PrinterFileMode : public PrinterJobFiles, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PrinterFileMode, IsPrivateOutsideTheDocumentsFolder) {
  // A home of the test's own, whose documents folder is $HOME/Documents.
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied, because setenv may invalidate what getenv returned. Afterwards oldConfig serves only
  // to tell whether the variable was set at all.
  const std::string oldConfigValue = oldConfig ? oldConfig : "";
  ::setenv("HOME", dir.path().toLocal8Bit().constData(), 1);
  ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
  // With this mask a file created as 0666 ends up 0644, so the 0600 case shows that the printer
  // itself asks for a narrower mode.
  const mode_t oldMask = ::umask(022);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const fs::path folder =
      GetParam().documentsFolder ? fs::path(documents.toStdString()) : path("shared");

  // Printing is done and the environment and mask are put back before the first assertion, since a
  // failed ASSERT returns at once and would leave them changed for later tests.
  QtPrinter printer(PrinterDestination::pdfFiles((folder / "report.pdf").string()));
  printer.PSet(100, 100, 0);
  printer.EndDoc();

  ::umask(oldMask);
  ::setenv("HOME", oldHome.c_str(), 1);
  if (oldConfig)
    ::setenv("XDG_CONFIG_HOME", oldConfigValue.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  // If Qt placed the documents elsewhere, the two cases would not test the folders they are named
  // for.
  ASSERT_EQ(documents.toStdString(), path("Documents").string());
  ASSERT_EQ(printer.writtenFiles(), std::vector<std::string>{(folder / "report-1.pdf").string()});
  struct stat st {};
  ASSERT_EQ(::stat(printer.writtenFiles()[0].c_str(), &st), 0);
  // Keeps the permission and set-id bits and drops the file type, which st_mode holds as well.
  EXPECT_EQ(st.st_mode & 07777, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Folders, PrinterFileMode,
                         ::testing::Values(ModeCase{"AnyFolder", false, 0600},
                                           ModeCase{"DocumentsFolder", true, 0644}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace folivex::qt
