// The printer on a system queue of a private CUPS server: what the printing system receives for
// every job, and how the printer behaves when the queue or the server is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cups_fixture.h"
#include "folivex/qt/qt_printer.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

using testing::countIn;
using testing::CupsTest;
using testing::pdfPages;
using testing::pdfWords;
using testing::PrivateCupsServer;
using testing::renderPdfPage;

// Environment variables of one test, put back as they were when it ends.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  // Restores each saved variable when the test's scope ends, including when an ASSERT returns from
  // it early. A saved nullopt means the variable did not exist before, so it is removed again
  // instead of being left behind as an empty value.
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  // Saving has to come before setenv, which overwrites the old value (its last argument, 1, asks
  // for that).
  void set(const std::string& name, const std::string& value) {
    save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) {
    save(name);
    ::unsetenv(name.c_str());
  }

 private:
  // Keeps just the first value seen for a name, the one from before the test. In the
  // CupsServerVariable case CUPS_SERVER is unset and then set: the second call returns at once, so
  // the destructor restores the original and not the state in between. The value is copied into a
  // string because the pointer from getenv may not outlive a later setenv.
  void save(const std::string& name) {
    if (saved_.count(name) != 0) return;
    const char* value = std::getenv(name.c_str());
    saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  // Variable name to its value before the first change, with nullopt for a variable that was not
  // set.
  std::map<std::string, std::optional<std::string>> saved_;
};

// A home folder with CUPS client files of its own (~/.cups/client.conf, ~/.cups/lpoptions).
QString homeWithCupsFiles(const QTemporaryDir& home, const std::map<QString, QByteArray>& files) {
  // Opening a QFile for writing creates the file but not its folder, so .cups has to exist first.
  // The function leaves HOME alone: the caller points it at the returned path, before or after
  // this call.
  QDir(home.path()).mkpath(QStringLiteral(".cups"));
  for (const auto& [name, text] : files) {
    QFile file(QDir(home.path()).filePath(QStringLiteral(".cups/") + name));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // QString. The file is flushed and closed when it goes out of scope at the end of each round.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size())
        << name.toStdString();
  }
  return home.path();
}

// Shared base of the plain and the parameterised tests below. CupsTest supplies the private server
// as cups and the queue name as kQueue; the helpers here make a printer on that queue, put one
// text on a page and read the words back from a spooled PDF.
class PrinterCups : public CupsTest {
 protected:
  // Names the server explicitly, so the printer does not depend on CUPS_SERVER or on a client.conf
  // of the user who runs the tests.
  QtPrinter queuePrinter() const {
    return QtPrinter(PrinterDestination::systemPrinter(kQueue, cups.server()));
  }
  // Sets both coordinates before printing, so the text starts an inch in and an inch down (1440
  // units to the inch) wherever the position was before.
  static void printText(QtPrinter& printer, const std::string& text) {
    printer.setCurrentX(1440);
    printer.setCurrentY(1440);
    printer.Print(text);
  }
  // Returns the words in the order pdfWords gives them. The tests that compare the result print
  // texts without spaces, such as "Job2Page1", so that one call of printText stands for one
  // expected word.
  static std::vector<std::string> wordsOf(const QString& file) {
    std::vector<std::string> words;
    for (const auto& w : pdfWords(file)) words.push_back(w.text.toStdString());
    return words;
  }
};

// One job as the playback sets it up, and what the server must have kept of it.
struct SectionJob {
  // Shown by SCOPED_TRACE, so that a failed check in the loop over the jobs says which job it
  // belongs to.
  const char* what;
  std::function<void(QtPrinter&)> setUp;
  int pages;
  // The sheet in PDF points, 72 to the inch, as it lies after the orientation is applied: Letter
  // is 8.5 x 72 = 612 by 11 x 72 = 792, and A4 landscape has the larger number as its width.
  double widthPoints, heightPoints;
  // The attributes that must be there with these values. Others that the server adds to the job
  // are not looked at.
  std::map<std::string, std::string> attributes;
};

// Sends three jobs of different setups through one printer, then compares what the server holds
// with the table: the job attributes, the number and size of the PDF pages, and the words on them
// in order.
TEST_F(PrinterCups, EverySectionArrivesAsAJobWithItsOwnOptionsAndPages) {
  const std::vector<SectionJob> jobs = {
      {"Letter portrait",
       [](QtPrinter& p) {
         p.setPaperBin(7);
         p.setPrintQuality(-4);
         p.setColorMode(2);
         p.setCopies(1);
         p.setPaperSize(1);
         p.setOrientation(1);
       },
       1,
       612,
       792,
       {{"media", "na_letter_8.5x11in"},
        {"orientation-requested", "portrait"},
        {"copies", "1"},
        {"InputSlot", "Auto"},
        {"print-color-mode", "color"},
        {"print-quality", "high"},
        {"job-name", "Quarterly report"}}},
      {"A4 landscape, two copies, lower bin, monochrome",
       [](QtPrinter& p) {
         // The numbers are told apart by what the server must receive: bin 2 becomes InputSlot
         // Lower, quality -1 becomes draft, colour mode 1 becomes monochrome, paper 9 becomes
         // iso_a4_210x297mm. The media name stays the portrait one in landscape; the turn shows in
         // orientation-requested and in the 842 x 595 page.
         p.setPaperBin(2);
         p.setPrintQuality(-1);
         p.setColorMode(1);
         p.setCopies(2);
         p.setPaperSize(9);
         p.setOrientation(2);
       },
       2,
       842,
       595,
       {{"media", "iso_a4_210x297mm"},
        {"orientation-requested", "landscape"},
        {"copies", "2"},
        {"InputSlot", "Lower"},
        {"print-color-mode", "monochrome"},
        {"print-quality", "draft"}}},
      {"a size of its own",
       [](QtPrinter& p) {
         p.setPaperBin(1);
         p.setPrintQuality(-3);
         p.setColorMode(2);
         p.setCopies(1);
         p.setOrientation(1);
         // Width and height take the place of a paper number. 7200 / 1440 = 5 inches = 360 points
         // and 14400 / 1440 = 10 inches = 720 points, which the server must see as
         // custom_5x10in_5x10in.
         p.setWidth(7200);  // 5 x 10 inches
         p.setHeight(14400);
       },
       1,
       360,
       720,
       {{"media", "custom_5x10in_5x10in"},
        {"orientation-requested", "portrait"},
        {"copies", "1"},
        {"InputSlot", "Upper"},
        {"print-color-mode", "color"},
        {"print-quality", "normal"}}},
  };

  QtPrinter printer = queuePrinter();
  ASSERT_TRUE(printer.available()) << printer.unavailableReason();
  printer.setDocumentName("Quarterly report");
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    // Ends the job before the next setup, so that the new settings belong to the next job. The
    // first round has no job to end, and the last job is ended after the loop: three jobs, three
    // calls.
    if (j > 0) printer.EndDoc();
    jobs[j].setUp(printer);
    for (int page = 1; page <= jobs[j].pages; ++page) {
      if (page > 1) printer.NewPage();
      printText(printer, "Job" + std::to_string(j + 1) + "Page" + std::to_string(page));
    }
  }
  printer.EndDoc();

  const std::vector<std::string> sent = printer.sentJobs();
  // Compares the identifiers and their order with the server's own list. It is an ASSERT because
  // the loop below uses sent[j] to look up the job of jobs[j].
  ASSERT_EQ(sent, cups.jobsOf(kQueue));
  ASSERT_EQ(sent.size(), jobs.size());
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    SCOPED_TRACE(jobs[j].what);
    const auto attributes = cups.jobAttributes(sent[j]);
    for (const auto& [name, value] : jobs[j].attributes) {
      const auto found = attributes.find(name);
      // An ASSERT, since the next line reads through the iterator and must not do so at end().
      ASSERT_NE(found, attributes.end()) << name;
      EXPECT_EQ(found->second, value) << name;
    }
    const QString document = cups.spooledDocument(sent[j]);
    const auto pages = pdfPages(document);
    // The loop below indexes pages by number, so a document of the wrong length has to stop the
    // test here.
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(jobs[j].pages));
    std::vector<std::string> expectedWords;
    for (int page = 1; page <= jobs[j].pages; ++page) {
      // A tolerance of one point, because A4 is not a whole number of points: 210 x 297 mm is
      // about 595.28 x 841.89, against 595 and 842 in the table.
      EXPECT_NEAR(pages[page - 1].widthPoints, jobs[j].widthPoints, 1);
      EXPECT_NEAR(pages[page - 1].heightPoints, jobs[j].heightPoints, 1);
      expectedWords.push_back("Job" + std::to_string(j + 1) + "Page" + std::to_string(page));
    }
    EXPECT_EQ(wordsOf(document), expectedWords);
  }
}

// Shows that NewPage by itself makes neither a job nor a sheet. In the second half four calls of
// NewPage surround two texts and the result is two pages: the leading one, the doubled one and the
// trailing one add no blank sheet.
TEST_F(PrinterCups, SendsNoEmptyJobAndNoBlankSheet) {
  QtPrinter printer = queuePrinter();
  printer.NewPage();
  printer.EndDoc();
  EXPECT_TRUE(cups.jobsOf(kQueue).empty());
  EXPECT_TRUE(printer.sentJobs().empty());

  printer.NewPage();  // the job's first sheet is the next one anyway
  printText(printer, "Only");
  printer.NewPage();
  printer.NewPage();
  printText(printer, "Second");
  printer.NewPage();
  printer.EndDoc();
  const auto jobs = cups.jobsOf(kQueue);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(pdfPages(cups.spooledDocument(jobs[0])).size(), 2u);
  EXPECT_EQ(wordsOf(cups.spooledDocument(jobs[0])), (std::vector<std::string>{"Only", "Second"}));
}

// Covers a queue that exists but takes no jobs. The failure must reach the caller twice with the
// same text, through the handler and through the exception, and must leave the printer usable.
TEST_F(PrinterCups, ARefusedJobIsReportedWithThePrintingSystemsMessage) {
  QtPrinter printer = queuePrinter();
  std::vector<std::string> told;
  printer.setJobFailedHandler([&](const std::string& message) { told.push_back(message); });
  ASSERT_TRUE(cups.rejectJobs(kQueue, "Out of paper"));
  // Stands outside the try block: drawing succeeds on a queue that refuses jobs, and the refusal
  // comes out in EndDoc.
  printText(printer, "Refused");
  try {
    printer.EndDoc();
    ADD_FAILURE() << "EndDoc did not fail";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.number(), 482);
    EXPECT_NE(e.description().find("not accepting jobs"), std::string::npos) << e.description();
    // The handler has already run when the exception arrives here, and just once.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], e.description());
  }
  // The refused job is closed, not kept for another attempt. What is printed next starts a new
  // job, so the server ends up with one job and not two.
  EXPECT_FALSE(printer.jobActive());
  // The queue is still there: the printer is, and the next job goes once the queue takes jobs.
  EXPECT_TRUE(printer.available());
  ASSERT_TRUE(cups.acceptJobs(kQueue));
  printText(printer, "Accepted");
  printer.EndDoc();
  ASSERT_EQ(printer.sentJobs().size(), 1u);
  EXPECT_EQ(cups.jobsOf(kQueue), printer.sentJobs());
  // Still the one message from the refusal: a job that goes through does not call the failure
  // handler.
  EXPECT_EQ(told.size(), 1u);
}

// Ways of losing the printing system between the page setup and the job.
struct LostQueue {
  // Used as the suffix of the test's name, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* what;
  // Returns whether the loss could be brought about. The test asserts it, so that it does not go
  // on with a working queue.
  std::function<bool(testing::PrivateCupsServer&)> lose;
  // A part of the printing system's message, looked for inside the longer text of the exception,
  // the handler's message and the reason.
  const char* message;
};

class PrinterCupsLost : public PrinterCups, public ::testing::WithParamInterface<LostQueue> {};

// Takes the queue or the server away after the printer was found available. Unlike a refused job,
// this must turn the printer absent at the first Print, make later printer calls fail with the
// same words, and still leave fonts and text measures working.
TEST_P(PrinterCupsLost, MakesThePrinterAbsentWithThePrintingSystemsMessage) {
  QtPrinter printer = queuePrinter();
  ASSERT_TRUE(printer.available());
  std::vector<std::string> told;
  printer.setJobFailedHandler([&](const std::string& message) { told.push_back(message); });
  printer.setPaperSize(9);
  ASSERT_TRUE(GetParam().lose(cups));

  // Runs one call and expects error 482 with the words of this loss. An exception of another type
  // is not caught here and fails the test through GoogleTest.
  auto expect482 = [&](const char* call, const std::function<void()>& f) {
    try {
      f();
      ADD_FAILURE() << call << " did not fail";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.number(), 482) << call;
      EXPECT_NE(e.description().find(GetParam().message), std::string::npos)
          << call << ": " << e.description();
    }
  };
  expect482("Print", [&] { printText(printer, "Lost"); });
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(GetParam().message), std::string::npos) << told[0];
  EXPECT_FALSE(printer.available());
  EXPECT_NE(printer.unavailableReason().find(GetParam().message), std::string::npos);
  // The printer is already absent here. These calls must fail again with the same message, but
  // without telling the handler again, which the count further down checks.
  expect482("Line", [&] { printer.Line(0, 0, 100, 100, 0, LineKind::Line); });
  expect482("setCopies", [&] { printer.setCopies(2); });
  expect482("EndDoc", [&] { printer.EndDoc(); });
  EXPECT_TRUE(printer.sentJobs().empty());
  EXPECT_EQ(told.size(), 1u);  // told once, when the job could not start

  // The fonts and the text measures are those of the job's PDF: they need no printing system,
  // and they are the ones a PDF printer has.
  QtPrinter pdf(PrinterDestination::pdfFiles(QDir::temp().filePath("unused.pdf").toStdString()));
  // Keeps the comparison from passing on two empty font lists.
  ASSERT_GT(pdf.FontCount(), 0);
  ASSERT_EQ(printer.FontCount(), pdf.FontCount());
  for (std::int16_t i = 0; i < pdf.FontCount(); ++i) EXPECT_EQ(printer.Fonts(i), pdf.Fonts(i));
  // Gives both printers the same font, so that the measures compared below can differ just by the
  // kind of destination.
  for (QtPrinter* p : {&printer, &pdf}) {
    p->setFontName("Courier New");
    p->setFontSize(14);
    p->setFontBold(true);
  }
  EXPECT_EQ(printer.FontName(), "Courier New");
  EXPECT_GT(printer.TextWidth("Total due"), 0);
  EXPECT_FLOAT_EQ(printer.TextWidth("Total due"), pdf.TextWidth("Total due"));
  EXPECT_FLOAT_EQ(printer.TextHeight("Total due"), pdf.TextHeight("Total due"));
  EXPECT_EQ(told.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, PrinterCupsLost,
                         ::testing::Values(LostQueue{"ServerStopped",
                                                     [](testing::PrivateCupsServer& s) {
                                                       // stop() is followed by a plain true, because the
                                                       // test asserts the result of lose.
                                                       s.stop();
                                                       return true;
                                                     },
                                                     "scheduler is not running"},
                                           LostQueue{"QueueRemoved",
                                                     [](testing::PrivateCupsServer& s) {
                                                       return s.removeQueue(CupsTest::kQueue);
                                                     },
                                                     "Invalid destination name"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Follows the default queue through three states: none set, one set, and the server gone. An empty
// queue name in the destination asks for the default.
TEST_F(PrinterCups, ListsTheServersQueuesAndPrintsToItsDefault) {
  ASSERT_TRUE(cups.addQueue("folivex-second"));
  auto queues = QtPrinter::systemPrinters(cups.server());
  // Sorted so that the test does not depend on the order in which the server lists its queues. The
  // expected list is written in sorted order too.
  std::sort(queues.begin(), queues.end());
  EXPECT_EQ(queues, (std::vector<std::string>{"folivex-second", kQueue}));

  EXPECT_EQ(QtPrinter::defaultSystemPrinter(cups.server()), "");
  QtPrinter noDefault(PrinterDestination::systemPrinter("", cups.server()));
  EXPECT_FALSE(noDefault.available());
  EXPECT_NE(noDefault.unavailableReason().find("no system default destination"), std::string::npos)
      << noDefault.unavailableReason();

  ASSERT_TRUE(cups.setDefaultQueue("folivex-second"));
  EXPECT_EQ(QtPrinter::defaultSystemPrinter(cups.server()), "folivex-second");
  // A new printer, made after the default was set; the one above was made while there was none.
  QtPrinter printer(PrinterDestination::systemPrinter("", cups.server()));
  ASSERT_TRUE(printer.available()) << printer.unavailableReason();
  EXPECT_EQ(printer.queueName(), "folivex-second");
  printText(printer, "Default");
  printer.EndDoc();
  // The job must be on the default queue, and the next line makes sure that the fixture's own
  // queue got nothing.
  EXPECT_EQ(cups.jobsOf("folivex-second"), printer.sentJobs());
  EXPECT_TRUE(cups.jobsOf(kQueue).empty());

  cups.stop();
  // With the server stopped both queries answer with something empty and do not throw.
  EXPECT_TRUE(QtPrinter::systemPrinters(cups.server()).empty());
  EXPECT_EQ(QtPrinter::defaultSystemPrinter(cups.server()), "");
}

// A section as the playback sets it up on a queue of a given kind, what the server must have
// kept of its job, and what the printer must have warned of.
struct CheckedSection {
  const char* what;
  // Chooses the queue: Plain gets a queue that the test adds itself, Full uses the fixture's
  // kQueue.
  PrivateCupsServer::Model model;
  std::function<void(QtPrinter&)> setUp;
  // Can differ from what setUp asked for: in ColourOnAMonochromePrinter the setup asks for 2 and
  // ColorMode() answers 1.
  std::int16_t colorModeAnswered;                 // what ColorMode() answers after the setup
  std::map<std::string, std::string> attributes;  // of the job, as the server keeps them
  std::vector<std::string> absent;                // attributes the job must not have
  // Compared in order and in number, so an unexpected warning fails the test as a missing one
  // does. The message is not taken from here but searched for the names it must contain.
  std::vector<JobWarning> warnings;               // option, asked and sent of each
  bool grey;                                      // the job's PDF has no colour
};

// GoogleTest finds this overload by the argument's type and prints the case's name; without it a
// failure would show the bytes of the struct.
void PrintTo(const CheckedSection& c, std::ostream* os) {
  *os << c.what;
}

class PrinterCupsChecked : public PrinterCups,
                           public ::testing::WithParamInterface<CheckedSection> {};

// Prints a red box and a word with one setup, then checks the outcome from three sides: the
// attributes the server kept, the warnings given on the way, and the colours of the rendered PDF
// page.
TEST_P(PrinterCupsChecked, SendsWhatThePrinterCanPrintAndWarnsOfEveryChange) {
  const CheckedSection& c = GetParam();
  const std::string queue =
      c.model == PrivateCupsServer::Model::Plain ? "folivex-plain" : std::string(kQueue);
  if (c.model == PrivateCupsServer::Model::Plain) {
    ASSERT_TRUE(cups.addQueue(queue, PrivateCupsServer::Model::Plain));
  }
  QtPrinter printer(PrinterDestination::systemPrinter(queue, cups.server()));
  ASSERT_TRUE(printer.available()) << printer.unavailableReason();
  std::vector<JobWarning> warnings;
  std::vector<std::string> failures;
  // The handlers are in place before the setup runs, so a warning given that early would be caught
  // too, and would fail the check for an active job.
  printer.setJobWarningHandler([&](const JobWarning& w) {
    EXPECT_TRUE(printer.jobActive()) << "warned outside the job";
    warnings.push_back(w);
  });
  printer.setJobFailedHandler([&](const std::string& m) { failures.push_back(m); });
  c.setUp(printer);
  EXPECT_EQ(printer.ColorMode(), c.colorModeAnswered);
  printer.Line(1440, 1440, 4320, 4320, 0x0000FF, LineKind::FilledBox);  // a red box
  printText(printer, "Checked");
  printer.EndDoc();

  // failures.front() is evaluated just when the check fails, which is when the vector has an
  // element.
  EXPECT_TRUE(failures.empty()) << failures.front();
  ASSERT_EQ(printer.sentJobs().size(), 1u);
  const auto attributes = cups.jobAttributes(printer.sentJobs()[0]);
  for (const auto& [name, value] : c.attributes) {
    const auto found = attributes.find(name);
    ASSERT_NE(found, attributes.end()) << name;
    EXPECT_EQ(found->second, value) << name;
  }
  for (const std::string& name : c.absent) EXPECT_EQ(attributes.count(name), 0u) << name;

  // The loop below uses one index for both lists, so their lengths must agree first.
  ASSERT_EQ(warnings.size(), c.warnings.size());
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    EXPECT_EQ(warnings[i].option, c.warnings[i].option);
    EXPECT_EQ(warnings[i].asked, c.warnings[i].asked);
    EXPECT_EQ(warnings[i].sent, c.warnings[i].sent);
    // The sentence names the printer, what was asked and what is sent instead.
    for (const std::string& part : {queue, warnings[i].asked, warnings[i].sent}) {
      EXPECT_NE(warnings[i].message.find(part), std::string::npos)
          << warnings[i].message << " does not name " << part;
    }
  }

  // The box is red in colour and grey in a monochrome job.
  const QImage page = renderPdfPage(cups.spooledDocument(printer.sentJobs()[0]), 1, 36);
  // Loose limits that leave room for pixels altered by rendering: strong red, with little green
  // and blue.
  auto red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100; };
  // Darker than 200, which leaves out the white paper, and with the three channels less than 8
  // apart, which leaves out red.
  auto greyInk = [](QRgb p) {
    return qRed(p) < 200 && std::abs(qRed(p) - qGreen(p)) < 8 && std::abs(qRed(p) - qBlue(p)) < 8;
  };
  // Inside the box: from an inch to three inches in from the printable area's corner, which lies
  // a quarter inch in from the sheet's (36 pixels an inch).
  const QRect box(9 + 36 + 6, 9 + 36 + 6, 60, 60);
  // The drawn box runs from 9 + 36 = 45 to 9 + 108 = 117 pixels; the tested square runs from 51 to
  // 111, six pixels inside on each side, so blurred edges do not count. For a grey job red is
  // searched on the whole page and not just in the box.
  if (c.grey) {
    EXPECT_EQ(countIn(page, page.rect(), red), 0);
    EXPECT_GT(countIn(page, box, greyInk), 100);
  } else {
    EXPECT_GT(countIn(page, box, red), 100);
  }
}

// Holds quality, copies and orientation fixed at values that must cause no warning, so that the
// warnings of a case come from its paper, colour or bin.
void plainSetup(QtPrinter& p, std::int16_t paper, std::int16_t colour, std::int16_t bin) {
  p.setPaperBin(bin);
  p.setPrintQuality(-3);
  p.setColorMode(colour);
  p.setCopies(1);
  p.setOrientation(1);
  p.setPaperSize(paper);
}

// Each case varies what is asked against what the queue has. On the Plain queue, paper 9 is
// replaced by Letter and colour 2 by monochrome, with one warning each; bin 8 gives a warning and
// no InputSlot at all; paper 5 with bin 4 goes through unchanged as Legal and Manual. On the Full
// queue, paper 16 goes as a custom 10 x 14 inch size without a warning, because a size the printer
// can take is not a change.
INSTANTIATE_TEST_SUITE_P(
    Sections, PrinterCupsChecked,
    ::testing::Values(CheckedSection{"A4OnAPrinterWithoutA4",
                                     PrivateCupsServer::Model::Plain,
                                     [](QtPrinter& p) { plainSetup(p, 9, 1, 7); },
                                     1,
                                     {{"media", "na_letter_8.5x11in"},
                                      {"print-color-mode", "monochrome"}},
                                     {},
                                     {{"media", "iso_a4_210x297mm", "na_letter_8.5x11in", {}}},
                                     true},
                      CheckedSection{"ColourOnAMonochromePrinter",
                                     PrivateCupsServer::Model::Plain,
                                     [](QtPrinter& p) { plainSetup(p, 1, 2, 7); },
                                     1,
                                     {{"media", "na_letter_8.5x11in"},
                                      {"print-color-mode", "monochrome"},
                                      {"InputSlot", "Auto"}},
                                     {},
                                     {{"print-color-mode", "color", "monochrome", {}}},
                                     true},
                      CheckedSection{"APaperSourceThePrinterLacks",
                                     PrivateCupsServer::Model::Plain,
                                     [](QtPrinter& p) { plainSetup(p, 1, 1, 8); },
                                     1,
                                     {{"media", "na_letter_8.5x11in"}},
                                     {"InputSlot"},
                                     {{"InputSlot", "Tractor", "", {}}},
                                     true},
                      CheckedSection{"WhatThePlainPrinterHas",
                                     PrivateCupsServer::Model::Plain,
                                     [](QtPrinter& p) { plainSetup(p, 5, 1, 4); },
                                     1,
                                     {{"media", "na_legal_8.5x14in"},
                                      {"InputSlot", "Manual"},
                                      {"print-color-mode", "monochrome"},
                                      {"print-quality", "normal"}},
                                     {},
                                     {},
                                     true},
                      CheckedSection{"ARegisteredSizeWithinThePrintersOwnSizes",
                                     PrivateCupsServer::Model::Full,
                                     [](QtPrinter& p) { plainSetup(p, 16, 2, 1); },
                                     2,
                                     {{"media", "custom_10x14in_10x14in"},
                                      {"InputSlot", "Upper"},
                                      {"print-color-mode", "color"}},
                                     {},
                                     {},
                                     false},
                      CheckedSection{"ColourAndA4WhereThePrinterHasThem",
                                     PrivateCupsServer::Model::Full,
                                     [](QtPrinter& p) { plainSetup(p, 9, 2, 7); },
                                     2,
                                     {{"media", "iso_a4_210x297mm"}, {"print-color-mode", "color"}},
                                     {},
                                     {},
                                     false}),
    [](const auto& info) { return std::string(info.param.what); });

// Here the server accepts the job and the failure comes afterwards. EndDoc must therefore learn
// the job's fate after handing it over, and report an abort like a refusal: one message to the
// handler and the same text in the exception.
TEST_F(PrinterCups, AJobTheQueueAcceptsAndThenAbortsIsAFailureInCupssWords) {
  ASSERT_TRUE(cups.addFailingQueue("folivex-fail"));
  QtPrinter printer(PrinterDestination::systemPrinter("folivex-fail", cups.server()));
  ASSERT_TRUE(printer.available()) << printer.unavailableReason();
  std::vector<std::string> told;
  std::vector<std::string> sent;
  printer.setJobFailedHandler([&](const std::string& message) { told.push_back(message); });
  printer.setJobSentHandler([&](const std::string& id) { sent.push_back(id); });
  printText(printer, "Jammed");
  try {
    printer.EndDoc();
    ADD_FAILURE() << "EndDoc did not fail";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.number(), 482);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], e.description());
  }
  // The server took the job, and aborted it with the backend's words.
  const auto jobs = cups.jobsOf("folivex-fail");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(cups.jobAttributes(jobs[0]).at("job-state"), "aborted");
  ASSERT_EQ(told.size(), 1u);
  // Compared as a whole: the printer's own sentence with the job's identifier, followed by the
  // backend's message word for word.
  EXPECT_EQ(told[0], "The printing system aborted the job " + jobs[0] + ": " +
                         PrivateCupsServer::kFailingBackendMessage);
  // A failed job is not announced as sent; the queue is still there.
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(printer.sentJobs().empty());
  EXPECT_FALSE(printer.jobActive());
  EXPECT_TRUE(printer.available());
}

// The ways of naming the server: given to the destination, or left to the user's configuration.
struct ServerNaming {
  const char* what;
  // Gives the destination's server, after preparing the environment for it.
  std::function<std::string(const PrivateCupsServer&, ScopedEnvironment&, const QTemporaryDir&)>
      name;
};

void PrintTo(const ServerNaming& n, std::ostream* os) {
  *os << n.what;
}

class PrinterCupsServer : public PrinterCups, public ::testing::WithParamInterface<ServerNaming> {};

// Reaches the same server in four ways. The environment is first cleared of other namings, then
// the case's name function prepares its own, and just then is the printer pointed at the result.
TEST_P(PrinterCupsServer, FindsTheQueuesAndPrintsThroughIt) {
  // The printer is made before the environment names the private server. Qt's own CUPS plugin
  // asks the GUI thread's CUPS server whenever a QPrinter is made, and libcups keeps that server
  // per thread: it stays the one the process started with (and Qt's plugin never reads this
  // server's PPDs, which libcups does not free). The printer's conversations, each on a thread
  // of its own, read the environment as it is when they start.
  QtPrinter printer(PrinterDestination::systemPrinter(kQueue));
  ScopedEnvironment environment;
  QTemporaryDir home;
  // CUPS_SERVER takes precedence over client.conf, so a value left from outside would hide the
  // file that the ClientConf case writes.
  environment.unset("CUPS_SERVER");
  // An empty home folder keeps the client.conf and lpoptions of the user running the tests out of
  // the way.
  environment.set("HOME", home.path().toStdString());
  const std::string server = GetParam().name(cups, environment, home);

  // The exact list shows that the private server answered and not another one on the machine.
  EXPECT_EQ(QtPrinter::systemPrinters(server), std::vector<std::string>{kQueue});
  printer.setDestination(PrinterDestination::systemPrinter(kQueue, server));
  ASSERT_TRUE(printer.available()) << printer.unavailableReason();
  printText(printer, "Reached");
  printer.EndDoc();
  ASSERT_EQ(printer.sentJobs().size(), 1u);
  EXPECT_EQ(printer.sentJobs(), cups.jobsOf(kQueue));
  EXPECT_EQ(wordsOf(cups.spooledDocument(printer.sentJobs()[0])),
            std::vector<std::string>{"Reached"});
}

INSTANTIATE_TEST_SUITE_P(
    Namings, PrinterCupsServer,
    ::testing::Values(
        ServerNaming{"HostAndPort", [](const PrivateCupsServer& s, ScopedEnvironment&,
                                       const QTemporaryDir&) { return s.server(); }},
        ServerNaming{"SocketPath", [](const PrivateCupsServer& s, ScopedEnvironment&,
                                      const QTemporaryDir&) { return s.socketPath(); }},
        ServerNaming{"CupsServerVariable",
                     [](const PrivateCupsServer& s, ScopedEnvironment& env, const QTemporaryDir&) {
                       // The test has already unset this variable, so its original value is saved
                       // and this change does not replace it.
                       env.set("CUPS_SERVER", s.server());
                       return std::string();
                     }},
        ServerNaming{"ClientConf",
                     [](const PrivateCupsServer& s, ScopedEnvironment&, const QTemporaryDir& home) {
                       // HOME already points at this folder, so writing the file is enough and the
                       // returned path is not needed.
                       homeWithCupsFiles(home,
                                         {{QStringLiteral("client.conf"),
                                           QByteArray("ServerName ") + s.server().c_str() + "\n"}});
                       return std::string();
                     }}),
    [](const auto& info) { return std::string(info.param.what); });

// An instance is a queue name with a set of options of its own, written queue/instance. The test
// checks that it is listed, can be the default, adds its options to its jobs, and leaves jobs sent
// to the bare queue untouched.
TEST_F(PrinterCups, InstancesAndDefaultsOfTheUsersLpoptionsApply) {
  ScopedEnvironment environment;
  QTemporaryDir home;
  environment.set("HOME", homeWithCupsFiles(home, {{QStringLiteral("lpoptions"),
                                                    "Dest folivex-test/urgent job-priority=80\n"
                                                    "Default folivex-test/urgent\n"}})
                              .toStdString());
  EXPECT_EQ(QtPrinter::systemPrinters(cups.server()),
            (std::vector<std::string>{kQueue, "folivex-test/urgent"}));
  EXPECT_EQ(QtPrinter::defaultSystemPrinter(cups.server()), "folivex-test/urgent");

  // The default is the instance; its job gets the instance's options besides its own.
  QtPrinter instance(PrinterDestination::systemPrinter("", cups.server()));
  ASSERT_TRUE(instance.available()) << instance.unavailableReason();
  EXPECT_EQ(instance.queueName(), "folivex-test/urgent");
  instance.setCopies(2);
  printText(instance, "Urgent");
  instance.EndDoc();
  // Names the queue without the instance, although the user's default is the instance, so
  // job-priority=80 must not reach this job.
  QtPrinter queue = queuePrinter();
  printText(queue, "Plain");
  queue.EndDoc();

  const auto jobs = cups.jobsOf(kQueue);
  // Both jobs are on the same queue, since an instance has none of its own. The first is the
  // instance's and the second the bare queue's, in the order they were sent.
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(instance.sentJobs(), std::vector<std::string>{jobs[0]});
  EXPECT_EQ(queue.sentJobs(), std::vector<std::string>{jobs[1]});
  const auto urgent = cups.jobAttributes(jobs[0]);
  // The priority comes from lpoptions and the copies from setCopies: the two sources are merged
  // into one job.
  EXPECT_EQ(urgent.at("job-priority"), "80");
  EXPECT_EQ(urgent.at("copies"), "2");
  EXPECT_EQ(cups.jobAttributes(jobs[1]).at("job-priority"), "50");
  EXPECT_EQ(wordsOf(cups.spooledDocument(jobs[0])), std::vector<std::string>{"Urgent"});

  // An instance that does not exist makes the printer unavailable, even though its queue exists;
  // it does not fall back to the bare queue.
  QtPrinter missing(PrinterDestination::systemPrinter("folivex-test/none", cups.server()));
  EXPECT_FALSE(missing.available());
  EXPECT_NE(missing.unavailableReason().find("folivex-test/none"), std::string::npos)
      << missing.unavailableReason();
}

// A widget that counts how often it is painted.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(PrinterCups, ALongJobIsSentWhileTheGuiThreadGoesOnPainting) {
  // Enough pages to keep EndDoc busy while a timer of one millisecond fires many times.
  constexpr int kPages = 500;
  QtPrinter printer = queuePrinter();
  for (int page = 1; page <= kPages; ++page) {
    if (page > 1) printer.NewPage();
    printText(printer, "Page" + std::to_string(page));
    printer.Line(1440, 2880, 10000, 12000, 0, LineKind::Box);
  }
  // Drawing processes no events: whatever the timer counts from here on happens inside EndDoc.
  PaintCounter window;
  window.resize(200, 100);
  window.show();
  // Lets the window's first paint happen now, so that after the reset below the count holds just
  // what is painted later.
  QCoreApplication::processEvents();
  window.paints = 0;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    // update() merely requests a paint, which Qt carries out when events are processed and may
    // merge with others. Counting paints besides ticks shows that the window is really redrawn.
    window.update();
  });
  timer.start(1);
  printer.EndDoc();
  // The counts are copied right after EndDoc returns, before anything else can process events and
  // raise them.
  const int ticksDuringEndDoc = ticks;
  const int paintsDuringEndDoc = window.paints;
  timer.stop();

  // If EndDoc blocked the GUI thread, both counts would be 0. Ten is a low bar, chosen against the
  // timer's one millisecond, so the test does not hang on the machine's speed.
  EXPECT_GE(ticksDuringEndDoc, 10);
  EXPECT_GE(paintsDuringEndDoc, 10);
  ASSERT_EQ(printer.sentJobs().size(), 1u);
  const QString document = cups.spooledDocument(printer.sentJobs()[0]);
  EXPECT_EQ(pdfPages(document).size(), static_cast<std::size_t>(kPages));
  const auto words = wordsOf(document);
  ASSERT_EQ(words.size(), static_cast<std::size_t>(kPages));
  EXPECT_EQ(words.front(), "Page1");
  EXPECT_EQ(words.back(), "Page" + std::to_string(kPages));
}

// Compares the fonts and the printable area of a queue printer with those of a PDF printer, so
// that a layout measured for one fits the other. Nothing is printed here.
TEST_F(PrinterCups, OffersTheSameFontsAsForPdf) {
  QtPrinter printer = queuePrinter();
  QtPrinter pdf(PrinterDestination::pdfFiles(QDir::temp().filePath("unused.pdf").toStdString()));
  ASSERT_GT(printer.FontCount(), 0);
  ASSERT_EQ(printer.FontCount(), pdf.FontCount());
  for (std::int16_t i = 0; i < printer.FontCount(); ++i) EXPECT_EQ(printer.Fonts(i), pdf.Fonts(i));
  // The printable area is the PDF's too: the queue receives the same document.
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), pdf.ScaleWidth());
  EXPECT_FLOAT_EQ(printer.ScaleHeight(), pdf.ScaleHeight());
}

}  // namespace
}  // namespace folivex::qt
