// Whole documents recorded through the control and printed onto a real printer: a queue of a
// private CUPS server, or PDF files. The host and the window are the logging fakes; the preview's
// print buttons are pressed from inside the preview loop, as the window would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/error_table.h"
#include "cups_fixture.h"
#include "folivex/preview_print.h"
#include "folivex/qt/qt_printer.h"
#include "qt_test_support.h"
#include "support/control_fixture.h"
#include "support/fakes.h"

namespace folivex::qt {
namespace {

using folivex::testing::CallLog;
using folivex::testing::FakeHost;
using folivex::testing::FakeScreen;
using folivex::testing::FakeWindow;
using folivex::testing::TempPath;
using testing::CupsTest;
using testing::pdfPages;
using testing::pdfWords;
using testing::PrivateCupsServer;

// One error as the control described it while its handler ran. The three values are copied out at
// that moment, so a later error cannot change an earlier entry.
struct Report {
  std::int32_t number;
  std::string source;
  std::string description;
};

// Shared setup for the tests that print whole documents. A derived fixture calls Attach from
// SetUp, a test records text and ends the document, and the results are then read from the
// reports, the job failures and the documents that came out.
class ControlPrinting : public ::testing::Test {
 protected:
  // The control on a printer that prints to the private server's queue, or to PDF files.
  void Attach(bool onQueue) {
    // Skipping or failing in here returns from Attach alone, with printer and control possibly
    // still null. That is enough because Attach is the whole of SetUp in the derived fixtures, and
    // GoogleTest does not run the test body after a skip or a fatal failure in SetUp.
    if (onQueue) {
      if (!cups.start()) {
        GTEST_SKIP() << "No private CUPS server on this machine (" << cups.failure()
                     << "); the tests that print through CUPS are skipped.";
      }
      ASSERT_TRUE(cups.addQueue(CupsTest::kQueue));
      printer = std::make_unique<QtPrinter>(
          PrinterDestination::systemPrinter(CupsTest::kQueue, cups.server()));
      ASSERT_TRUE(printer->available()) << printer->unavailableReason();
    } else {
      printer = std::make_unique<QtPrinter>(
          PrinterDestination::pdfFiles((tmp.path() / "out" / "job.pdf").string()));
    }
    onQueue_ = onQueue;
    printer->setJobFailedHandler([this](const std::string& m) { jobFailures.push_back(m); });
    // The control is built on the printer made above, so the printer has to exist first. It is
    // also declared before the control, which makes the control go first at teardown.
    control = std::make_unique<PreviewPrint>(Platform{host, window, *printer, screen});
    control->InitProperties();
    // The handler reads the error back from the control itself, so reports holds the errors in the
    // order they were raised.
    control->addPreviewErrorHandler([this] {
      reports.push_back(
          {control->ErrorNumber(), control->ErrorSource(), control->ErrorDescription()});
    });
  }

  // Positions are in twips, 1440 to the inch, so Text(1440, 1440, ...) starts one inch from the
  // left and from the top.
  void Text(float x, float y, const std::string& text) {
    control->setCurrentX(x);
    control->setCurrentY(y);
    control->PreviewText(text, false);
  }

  // Runs the preview with the given events inside its loop; the last one closes it.
  void Preview(std::vector<std::function<void()>> events) {
    // The closing event goes last, after whatever the test wants to do in the preview. The list is
    // handed to the host before EndDocument, because the preview loop runs inside that call.
    events.push_back([this] { folivex::testing::Internals(*control).store.ClosePreview(); });
    host.events.assign(events.begin(), events.end());
    control->setOutput(1);
    control->EndDocument();
  }
  // The page is chosen in one event and the button pressed in the next. As the tests below show,
  // button 0 prints the whole document and button 1 the page being shown.
  void ShowPageThenPress(std::int32_t page, std::int16_t button) {
    Preview(
        {[this, page] { folivex::testing::Internals(*control).s.Page = page; },
         [this, button] { folivex::testing::Internals(*control).session.Command1_Click(button); }});
  }

  // The documents of the jobs that reached the destination, in order.
  std::vector<QString> JobDocuments() const {
    // Both destinations give a list of PDF files, so the same checks serve for both: the server's
    // spooled document for a job on the queue, or the files the printer wrote itself.
    std::vector<QString> documents;
    if (onQueue_) {
      for (const auto& id : cups.jobsOf(CupsTest::kQueue))
        documents.push_back(cups.spooledDocument(id));
    } else {
      for (const auto& file : printer->writtenFiles())
        documents.push_back(QString::fromStdString(file));
    }
    return documents;
  }
  // The tests that use this print texts without spaces, so one recorded text comes back as one
  // word, in page order.
  static std::vector<std::string> WordsOf(const QString& file) {
    std::vector<std::string> words;
    for (const auto& w : pdfWords(file)) words.push_back(w.text.toStdString());
    return words;
  }
  // Looks through the whole temporary tree, since the store's folder may sit at any depth under
  // it.
  bool StoreRemoved() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.path())) {
      if (entry.path().filename() == "PreviewTempDirectory$$") return false;
    }
    return true;
  }

  // Declared first so that it goes last: the store, the printer's spool and the PDF files live
  // under it.
  TempPath tmp;
  PrivateCupsServer cups;
  CallLog log;
  FakeHost host{log};
  FakeWindow window{log};
  FakeScreen screen{log};
  std::unique_ptr<QtPrinter> printer;
  std::unique_ptr<PreviewPrint> control;
  std::vector<Report> reports;
  std::vector<std::string> jobFailures;
  bool onQueue_ = false;
};

class ControlOnQueue : public ControlPrinting {
 protected:
  void SetUp() override { Attach(true); }
};

TEST_F(ControlOnQueue, ThreeSectionsArriveAsThreeJobsWithTheirOwnSetup) {
  control->setPaperSize(1);
  control->setOrientation(1);
  control->setCopies(1);
  Text(1440, 1440, "LetterPage");
  control->NewSection();
  control->setPaperSize(9);
  control->setOrientation(2);
  control->setCopies(2);
  control->setPaperBin(2);
  control->setColorMode(1);
  Text(1440, 1440, "A4First");
  control->NewPage();
  Text(1440, 2880, "A4Second");
  control->NewSection();
  control->setOrientation(1);
  control->setCopies(1);
  control->setPaperBin(1);
  control->setColorMode(2);
  // A page size of its own replaces the A4 chosen for the section before: 7200 / 1440 = 5 and
  // 10080 / 1440 = 7 inches, which gives the medium custom_5x7in_5x7in and pages of 360 x 504
  // points.
  control->setPageWidth(7200);  // 5 x 7 inches
  control->setPageHeight(10080);
  Text(720, 720, "OwnSize");
  control->setOutput(2);
  control->EndDocument();

  for (const auto& r : reports) ADD_FAILURE() << r.source << ": " << r.description;
  EXPECT_TRUE(StoreRemoved());
  const auto jobs = cups.jobsOf(CupsTest::kQueue);
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs, printer->sentJobs());

  // What one section's job must show. The attributes are a subset: others that the server reports
  // are not looked at. Two copies do not double the pages, since the count travels as a job
  // attribute and the document holds its two pages once.
  struct Expected {
    std::map<std::string, std::string> attributes;
    std::vector<std::pair<double, double>> pages;
    std::vector<std::string> words;
  };
  const Expected expected[] = {
      // A new control's bin is 1 (upper) and its colour mode 1 (monochrome).
      {{{"media", "na_letter_8.5x11in"},
        {"orientation-requested", "portrait"},
        {"copies", "1"},
        {"InputSlot", "Upper"},
        {"print-color-mode", "monochrome"}},
       {{612, 792}},
       {"LetterPage"}},
      {{{"media", "iso_a4_210x297mm"},
        {"orientation-requested", "landscape"},
        {"copies", "2"},
        {"InputSlot", "Lower"},
        {"print-color-mode", "monochrome"}},
       {{842, 595}, {842, 595}},
       {"A4First", "A4Second"}},
      {{{"media", "custom_5x7in_5x7in"},
        {"orientation-requested", "portrait"},
        {"copies", "1"},
        {"InputSlot", "Upper"},
        {"print-color-mode", "color"}},
       {{360, 504}},
       {"OwnSize"}},
  };
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    SCOPED_TRACE("section " + std::to_string(j));
    const auto attributes = cups.jobAttributes(jobs[j]);
    for (const auto& [name, value] : expected[j].attributes) {
      const auto found = attributes.find(name);
      // Has to be fatal: the next line reads through the iterator, which must not be the end.
      ASSERT_NE(found, attributes.end()) << name;
      EXPECT_EQ(found->second, value) << name;
    }
    const QString document = cups.spooledDocument(jobs[j]);
    const auto pages = pdfPages(document);
    ASSERT_EQ(pages.size(), expected[j].pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // A point of tolerance, because A4 is not a whole number of points: 297 mm is about 841.89
      // and 210 mm about 595.28.
      EXPECT_NEAR(pages[p].widthPoints, expected[j].pages[p].first, 1);
      EXPECT_NEAR(pages[p].heightPoints, expected[j].pages[p].second, 1);
    }
    EXPECT_EQ(WordsOf(document), expected[j].words);
  }
}

TEST_F(ControlOnQueue, AStoppedServerIsReportedWithItsMessageAndTheStoreStillGoes) {
  Text(1440, 1440, "Never");
  control->NewPage();
  Text(1440, 1440, "Printed");
  control->NewSection();
  Text(1440, 1440, "Either");
  // The server goes away after recording and before printing, so the failure arises in EndDocument
  // with two sections waiting.
  cups.stop();
  control->setOutput(2);
  control->EndDocument();  // returns

  EXPECT_TRUE(StoreRemoved());
  EXPECT_TRUE(printer->sentJobs().empty());
  ASSERT_FALSE(reports.empty());
  bool toldTheMessage = false;
  for (const auto& r : reports) {
    if (r.description.find("scheduler is not running") != std::string::npos) toldTheMessage = true;
  }
  EXPECT_TRUE(toldTheMessage);
  // The general print error comes last. The printing system's own words are in a report too, which
  // is why the loop above searches them all.
  EXPECT_EQ(reports.back().number, errors::kPrintFailed);
  EXPECT_EQ(reports.back().description, errors::kTextPrintFailed);
  EXPECT_EQ(reports.back().source, "PrintDocument - System Error 482");
  ASSERT_FALSE(jobFailures.empty());
  EXPECT_EQ(jobFailures.front(), "scheduler is not running");
}

TEST_F(ControlOnQueue, AfterAFailedPrintTheNextDocumentIsRecordedAndNoFontIsMissing) {
  Text(1440, 1440, "First");
  cups.stop();
  control->setOutput(2);
  control->EndDocument();  // the printing system is gone: this print fails
  ASSERT_FALSE(reports.empty());
  // Forgets the failed print, so that the check for no reports further down covers the new
  // recording alone.
  reports.clear();

  // The next document is recorded with Output still 2: its text is measured with the fonts of
  // the printer's PDF, which need no printing system.
  ASSERT_EQ(control->Output(), 2);
  control->setFontName("Courier New");
  control->setFontSize(12);
  control->setCurrentX(1440);
  control->setCurrentY(1440);
  control->PreviewText("Total due", true);
  // This second printer serves as a ruler: it is given the same font and asked for sizes, and no
  // document is ended on it. Recording with true moves CurrentY down by one text height, from
  // 1440.
  QtPrinter pdf(PrinterDestination::pdfFiles((tmp.path() / "unused.pdf").string()));
  pdf.setFontName("Courier New");
  pdf.setFontSize(12);
  EXPECT_FLOAT_EQ(control->CurrentY(), 1440 + pdf.TextHeight("Total due"));
  EXPECT_FLOAT_EQ(control->PreviewTextWidth("Total due"), pdf.TextWidth("Total due"));
  EXPECT_TRUE(reports.empty());

  // Printed, it is reported as not reaching the printing system, never as a missing font.
  control->EndDocument();
  ASSERT_FALSE(reports.empty());
  bool toldTheMessage = false;
  for (const auto& r : reports) {
    EXPECT_EQ(r.description.find(errors::kTextFontNotSupported), std::string::npos)
        << r.source << ": " << r.description;
    if (r.description.find("scheduler is not running") != std::string::npos) toldTheMessage = true;
  }
  EXPECT_TRUE(toldTheMessage);
  EXPECT_TRUE(StoreRemoved());
}

TEST_F(ControlOnQueue, ARefusedJobIsToldToTheUserWithThePrintingSystemsMessage) {
  Text(1440, 1440, "Refused");
  std::vector<std::string> boxes;
  // The handler writes to a local list, which the preview fills before ShowPageThenPress returns.
  host.onMsgBox = [&](const std::string& text) { boxes.push_back(text); };
  ASSERT_TRUE(cups.rejectJobs(CupsTest::kQueue, "Out of paper"));
  ShowPageThenPress(1, 1);

  // One refusal gives one failure and one message box, and the box repeats the failure's text
  // after its own prefix.
  ASSERT_EQ(jobFailures.size(), 1u);
  EXPECT_NE(jobFailures[0].find("not accepting jobs"), std::string::npos) << jobFailures[0];
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Printing Error Index = 1 482 " + jobFailures[0]);
  EXPECT_TRUE(cups.jobsOf(CupsTest::kQueue).empty());
  EXPECT_TRUE(StoreRemoved());
}

// The print buttons on the queue and on PDF files alike.
class PrintButtons : public ControlPrinting, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { Attach(GetParam()); }
};

TEST_P(PrintButtons, PrintPageOnALaterPageSendsThatPageAloneWithNoBlankSheet) {
  for (int page = 1; page <= 3; ++page) {
    // The document already has its first page, so a new one is started for pages 2 and 3 alone.
    if (page > 1) control->NewPage();
    Text(1440, 1440, "Page" + std::to_string(page));
  }
  ShowPageThenPress(2, 1);

  for (const auto& r : reports) ADD_FAILURE() << r.source << ": " << r.description;
  const auto documents = JobDocuments();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(pdfPages(documents[0]).size(), 1u);
  EXPECT_EQ(WordsOf(documents[0]), (std::vector<std::string>{"Page2"}));
  // Printing from the preview leaves the output on preview, the value Preview set.
  EXPECT_EQ(control->Output(), 1);
}

TEST_P(PrintButtons, PrintDocumentFromALaterSectionGivesOneJobPerSection) {
  Text(1440, 1440, "S0P1");
  control->NewPage();
  Text(1440, 1440, "S0P2");
  control->NewSection();
  control->setPaperSize(9);
  Text(1440, 1440, "S1P1");
  control->NewPage();
  Text(1440, 1440, "S1P2");
  // Page numbers run on across sections: S0P1 is 1, S0P2 is 2, S1P1 is 3 and S1P2 is 4. The button
  // is therefore pressed in the second section, and the first must still be printed.
  ShowPageThenPress(4, 0);

  for (const auto& r : reports) ADD_FAILURE() << r.source << ": " << r.description;
  const auto documents = JobDocuments();
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(WordsOf(documents[0]), (std::vector<std::string>{"S0P1", "S0P2"}));
  EXPECT_EQ(WordsOf(documents[1]), (std::vector<std::string>{"S1P1", "S1P2"}));
  const auto a4 = pdfPages(documents[1]);
  ASSERT_EQ(a4.size(), 2u);
  // The paper chosen after NewSection belongs to the second job: A4 is 595 points wide, while the
  // first section stays at 612, which is 8.5 inches.
  EXPECT_NEAR(a4[0].widthPoints, 595, 1);
  EXPECT_EQ(pdfPages(documents[0]).size(), 2u);
  EXPECT_NEAR(pdfPages(documents[0])[0].widthPoints, 612, 1);
}

// True is the queue and false the PDF files. Without a private server the queue's half is skipped
// and the PDF half still runs.
INSTANTIATE_TEST_SUITE_P(Destinations, PrintButtons, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "CupsQueue" : "PdfFiles"; });

}  // namespace
}  // namespace folivex::qt
