// The printer on a system queue of a private CUPS server: what the printing system receives for
// every job, and how the printer behaves when the queue or the server is gone.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cups_fixture.h"
#include "folivex/qt/qt_printer.h"
#include "qt_test_support.h"

namespace folivex::qt {
namespace {

using testing::CupsTest;
using testing::pdfPages;
using testing::pdfWords;

// Prints through a QtPrinter to a queue of the private server and compares what the printer
// reports with what the server kept. Text starts a job, EndDoc hands it over, and the job is then
// looked up by its id for its attributes and its spooled PDF. The tests go from jobs that arrive,
// through empty, refused and lost ones, to the choice of queue and the fonts. Settings belong
// before a job's first text, since the same printer object goes on to the next job with them.
class PrinterCups : public CupsTest {
 protected:
  QtPrinter queuePrinter() const {
    return QtPrinter(PrinterDestination::systemPrinter(kQueue, cups.server()));
  }
  static void printText(QtPrinter& printer, const std::string& text) {
    printer.setCurrentX(1440);
    printer.setCurrentY(1440);
    printer.Print(text);
  }
  static std::vector<std::string> wordsOf(const QString& file) {
    std::vector<std::string> words;
    for (const auto& w : pdfWords(file)) words.push_back(w.text.toStdString());
    return words;
  }
};

// One job as the playback sets it up, and what the server must have kept of it.
struct SectionJob {
  const char* what;
  std::function<void(QtPrinter&)> setUp;
  int pages;
  // In points, 72 to the inch, as the page lies after turning: Letter is 8.5 x 72 = 612 by 11 x 72
  // = 792, and A4 landscape has the larger number first.
  double widthPoints, heightPoints;
  // Only the attributes listed here are compared; the job may carry others.
  std::map<std::string, std::string> attributes;
};

TEST_F(PrinterCups, EverySectionArrivesAsAJobWithItsOwnOptionsAndPages) {
  const std::vector<SectionJob> jobs = {
      {"Letter portrait",
       [](QtPrinter& p) {
         // Bin 7 is expected to arrive as "Auto", quality -4 as "high" and colour mode 2 as
         // "color". Each job sets these again, so that no expectation rests on what the job before
         // it left behind.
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
         // Here bin 2 stands for "Lower", quality -1 for "draft" and colour mode 1 for
         // "monochrome"; size 9 with orientation 2 gives A4 landscape.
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
         // No paper size number is set for this job; width and height alone define the sheet. They
         // are in twips, 1440 to the inch: 7200 / 1440 = 5 inches = 360 points, and 14400 / 1440 =
         // 10 inches = 720 points.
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
    // The previous job is ended before the next one's settings are made, so they cannot fall into
    // a job that already has pages. The last job is ended after the loop.
    if (j > 0) printer.EndDoc();
    jobs[j].setUp(printer);
    for (int page = 1; page <= jobs[j].pages; ++page) {
      if (page > 1) printer.NewPage();
      printText(printer, "Job" + std::to_string(j + 1) + "Page" + std::to_string(page));
    }
  }
  printer.EndDoc();

  const std::vector<std::string> sent = printer.sentJobs();
  // The printer's list must match the server's in order as well as in content, which lets index j
  // below pair each job with its expectations.
  ASSERT_EQ(sent, cups.jobsOf(kQueue));
  ASSERT_EQ(sent.size(), jobs.size());
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    SCOPED_TRACE(jobs[j].what);
    const auto attributes = cups.jobAttributes(sent[j]);
    for (const auto& [name, value] : jobs[j].attributes) {
      const auto found = attributes.find(name);
      ASSERT_NE(found, attributes.end()) << name;
      EXPECT_EQ(found->second, value) << name;
    }
    const QString document = cups.spooledDocument(sent[j]);
    const auto pages = pdfPages(document);
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(jobs[j].pages));
    std::vector<std::string> expectedWords;
    for (int page = 1; page <= jobs[j].pages; ++page) {
      // One point of tolerance covers the rounding of the expected sizes: A4 is about 841.9 by
      // 595.3 points, written above as 842 by 595.
      EXPECT_NEAR(pages[page - 1].widthPoints, jobs[j].widthPoints, 1);
      EXPECT_NEAR(pages[page - 1].heightPoints, jobs[j].heightPoints, 1);
      // The printed text has no spaces, so each page yields exactly one word, such as "Job2Page1",
      // and the comparison shows both the pages' order and that none is repeated.
      expectedWords.push_back("Job" + std::to_string(j + 1) + "Page" + std::to_string(page));
    }
    EXPECT_EQ(wordsOf(document), expectedWords);
  }
}

TEST_F(PrinterCups, SendsNoEmptyJobAndNoBlankSheet) {
  QtPrinter printer = queuePrinter();
  printer.NewPage();
  printer.EndDoc();
  // Checked on both sides: the server received nothing, and the printer does not claim a job
  // either.
  EXPECT_TRUE(cups.jobsOf(kQueue).empty());
  EXPECT_TRUE(printer.sentJobs().empty());

  printer.NewPage();  // the job's first sheet is the next one anyway
  printText(printer, "Only");
  printer.NewPage();
  // A second NewPage on a sheet that is still blank adds nothing, and neither does the one before
  // EndDoc. Four calls in this job therefore leave two sheets.
  printer.NewPage();
  printText(printer, "Second");
  printer.NewPage();
  printer.EndDoc();
  const auto jobs = cups.jobsOf(kQueue);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(pdfPages(cups.spooledDocument(jobs[0])).size(), 2u);
  EXPECT_EQ(wordsOf(cups.spooledDocument(jobs[0])), (std::vector<std::string>{"Only", "Second"}));
}

TEST_F(PrinterCups, ARefusedJobIsReportedWithThePrintingSystemsMessage) {
  QtPrinter printer = queuePrinter();
  std::vector<std::string> told;
  printer.setJobFailedHandler([&](const std::string& message) { told.push_back(message); });
  // The queue refuses jobs before any text is printed, yet printing still works: the refusal
  // surfaces only in EndDoc, when the job is handed over.
  ASSERT_TRUE(cups.rejectJobs(kQueue, "Out of paper"));
  printText(printer, "Refused");
  try {
    printer.EndDoc();
    ADD_FAILURE() << "EndDoc did not fail";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.number(), 482);
    EXPECT_NE(e.description().find("not accepting jobs"), std::string::npos) << e.description();
    // An assertion rather than an expectation, because told[0] is read next. The handler must get
    // the same text as the exception carries.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], e.description());
  }
  // The refused job is dropped, not kept for another attempt, so the text "Refused" is not part of
  // the next job.
  EXPECT_FALSE(printer.jobActive());
  // The queue is still there: the printer is, and the next job goes once the queue takes jobs.
  EXPECT_TRUE(printer.available());
  ASSERT_TRUE(cups.acceptJobs(kQueue));
  printText(printer, "Accepted");
  printer.EndDoc();
  ASSERT_EQ(printer.sentJobs().size(), 1u);
  EXPECT_EQ(cups.jobsOf(kQueue), printer.sentJobs());
  // The accepted job must not call the failure handler again.
  EXPECT_EQ(told.size(), 1u);
}

// Ways of losing the printing system between the page setup and the job.
struct LostQueue {
  const char* what;
  // Returns whether the queue or server was really lost; the test stops if not, since its later
  // checks would mean nothing.
  std::function<bool(testing::PrivateCupsServer&)> lose;
  // A part of the printing system's message, looked for in the exception, in what the handler was
  // told and in unavailableReason().
  const char* message;
};

class PrinterCupsLost : public PrinterCups, public ::testing::WithParamInterface<LostQueue> {};

TEST_P(PrinterCupsLost, MakesThePrinterAbsentWithThePrintingSystemsMessage) {
  QtPrinter printer = queuePrinter();
  ASSERT_TRUE(printer.available());
  std::vector<std::string> told;
  printer.setJobFailedHandler([&](const std::string& message) { told.push_back(message); });
  // Made while the queue still exists, so the loss falls after the page setup and before the first
  // output.
  printer.setPaperSize(9);
  ASSERT_TRUE(GetParam().lose(cups));

  // Runs one call and requires the error with the expected message; the call's name goes into each
  // failure, as several calls share these checks.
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
  // The first output has to start a job, and that is where the loss is noticed. From then on the
  // printer counts as unavailable.
  expect482("Print", [&] { printText(printer, "Lost"); });
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(GetParam().message), std::string::npos) << told[0];
  EXPECT_FALSE(printer.available());
  EXPECT_NE(printer.unavailableReason().find(GetParam().message), std::string::npos);
  expect482("Line", [&] { printer.Line(0, 0, 100, 100, 0, LineKind::Line); });
  // Even a mere setting fails now, with the same message as output does.
  expect482("setCopies", [&] { printer.setCopies(2); });
  expect482("EndDoc", [&] { printer.EndDoc(); });
  EXPECT_TRUE(printer.sentJobs().empty());
  EXPECT_EQ(told.size(), 1u);  // told once, when the job could not start

  // The fonts and the text measures are those of the job's PDF: they need no printing system,
  // and they are the ones a PDF printer has.
  QtPrinter pdf(PrinterDestination::pdfFiles(QDir::temp().filePath("unused.pdf").toStdString()));
  // Without this, two empty font lists would compare equal and the loop would check nothing.
  ASSERT_GT(pdf.FontCount(), 0);
  ASSERT_EQ(printer.FontCount(), pdf.FontCount());
  for (std::int16_t i = 0; i < pdf.FontCount(); ++i) EXPECT_EQ(printer.Fonts(i), pdf.Fonts(i));
  // Both printers get the same font, size and weight, so that the text measures compared below can
  // be equal.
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

// The text in what becomes part of the test's name, so it must consist of letters, digits and
// underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Ways, PrinterCupsLost,
                         ::testing::Values(LostQueue{"ServerStopped",
                                                     [](testing::PrivateCupsServer& s) {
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

TEST_F(PrinterCups, ListsTheServersQueuesAndPrintsToItsDefault) {
  ASSERT_TRUE(cups.addQueue("folivex-second"));
  auto queues = QtPrinter::systemPrinters(cups.server());
  // The server's order is not relied on; the expected list is written in sorted order.
  std::sort(queues.begin(), queues.end());
  EXPECT_EQ(queues, (std::vector<std::string>{"folivex-second", kQueue}));

  // Adding queues does not make one of them the default.
  EXPECT_EQ(QtPrinter::defaultSystemPrinter(cups.server()), "");
  // Constructing the printer does not throw; the problem shows in available() and in the reason it
  // keeps.
  QtPrinter noDefault(PrinterDestination::systemPrinter("", cups.server()));
  EXPECT_FALSE(noDefault.available());
  EXPECT_NE(noDefault.unavailableReason().find("no system default destination"), std::string::npos)
      << noDefault.unavailableReason();

  ASSERT_TRUE(cups.setDefaultQueue("folivex-second"));
  EXPECT_EQ(QtPrinter::defaultSystemPrinter(cups.server()), "folivex-second");
  QtPrinter printer(PrinterDestination::systemPrinter("", cups.server()));
  ASSERT_TRUE(printer.available()) << printer.unavailableReason();
  // The printer reports the queue that the server's default led to, and the job must land there
  // and not on kQueue.
  EXPECT_EQ(printer.queueName(), "folivex-second");
  printText(printer, "Default");
  printer.EndDoc();
  EXPECT_EQ(cups.jobsOf("folivex-second"), printer.sentJobs());
  EXPECT_TRUE(cups.jobsOf(kQueue).empty());

  cups.stop();
  // With the server stopped, both queries come back empty instead of throwing.
  EXPECT_TRUE(QtPrinter::systemPrinters(cups.server()).empty());
  EXPECT_EQ(QtPrinter::defaultSystemPrinter(cups.server()), "");
}

TEST_F(PrinterCups, OffersTheSameFontsAsForPdf) {
  QtPrinter printer = queuePrinter();
  QtPrinter pdf(PrinterDestination::pdfFiles(QDir::temp().filePath("unused.pdf").toStdString()));
  ASSERT_GT(printer.FontCount(), 0);
  ASSERT_EQ(printer.FontCount(), pdf.FontCount());
  // Compared index by index, so the order of the fonts has to agree too, not just the set of
  // names.
  for (std::int16_t i = 0; i < printer.FontCount(); ++i) EXPECT_EQ(printer.Fonts(i), pdf.Fonts(i));
  // The printable area is the PDF's too: the queue receives the same document.
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), pdf.ScaleWidth());
  EXPECT_FLOAT_EQ(printer.ScaleHeight(), pdf.ScaleHeight());
}

}  // namespace
}  // namespace folivex::qt
