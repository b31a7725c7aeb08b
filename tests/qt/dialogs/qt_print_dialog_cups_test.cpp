// Qt's print dialog of the preview dialog, answered as a user answers it, printing to a queue of
// a private CUPS server: the pages chosen, the copies and their collation, two-sided printing and
// the colour mode reach the jobs, and each section is still a job of its own on its own paper.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "cups_fixture.h"
#include "folivex/qt/preview_print_dialog.h"
#include "page_setup_dialog_support.h"
#include "preview_script.h"
#include "qt_test_support.h"

namespace folivex::qt::testing {
namespace {

// CUPS_SERVER naming a server while it lives, and the client library of this thread told so
// (it keeps the server it found first): Qt's print dialog lists that server's queues. Back to
// what it was when it goes.
class CupsServerVariable {
 public:
  explicit CupsServerVariable(const std::string& server) {
    const char* before = std::getenv("CUPS_SERVER");
    had_ = before != nullptr;
    if (had_) before_ = before;
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(server.c_str());
  }
  ~CupsServerVariable() {
    if (had_)
      ::setenv("CUPS_SERVER", before_.c_str(), 1);
    else
      ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
  CupsServerVariable(const CupsServerVariable&) = delete;
  CupsServerVariable& operator=(const CupsServerVariable&) = delete;

 private:
  bool had_ = false;
  std::string before_;
};

class QtPrintDialogOnQueue : public CupsTest {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // Qt's CUPS printer support marks each queue's options in its PPD, and libcups's PPD cache
    // made for it is never freed (a printer of the system seen by Qt's printers, its dialog
    // among them). Its blocks are not our leaks; the printer's own runs onto a queue are
    // checked for leaks by the tests of the widget's print dialog.
    disabler_ = std::make_unique<__lsan::ScopedDisabler>();
#endif
    CupsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    server_ = std::make_unique<CupsServerVariable>(cups.server());
    tmp_ = std::make_unique<TemporaryFolder>(dir_.path());
    main_ = std::make_unique<QMainWindow>();
    main_->resize(640, 480);
    main_->show();
    dialog_ = new PreviewPrintDialog(main_.get(),
                                     PrinterDestination::systemPrinter(kQueue, cups.server()));
    dialog_->setSettings(&settings_);
    dialog_->widget().host().setMessageBoxHandler(
        [this](const std::string& t) { boxes_.push_back(t); });
  }
  void TearDown() override {
    main_.reset();
    tmp_.reset();
    server_.reset();
    CupsTest::TearDown();
#if defined(__SANITIZE_ADDRESS__)
    disabler_.reset();
#endif
  }

  static std::vector<std::string> WordsOf(const QString& file) {
    std::vector<std::string> words;
    for (const auto& w : pdfWords(file)) words.push_back(w.text.toStdString());
    return words;
  }

#if defined(__SANITIZE_ADDRESS__)
  std::unique_ptr<__lsan::ScopedDisabler> disabler_;
#endif
  QTemporaryDir dir_;
  std::unique_ptr<CupsServerVariable> server_;
  std::unique_ptr<TemporaryFolder> tmp_;
  QSettings settings_{dir_.filePath("settings.ini"), QSettings::IniFormat};
  std::unique_ptr<QMainWindow> main_;
  QPointer<PreviewPrintDialog> dialog_;
  std::vector<std::string> boxes_;
};

TEST_F(QtPrintDialogOnQueue, TheChoicesReachTheJobsOfEachSection) {
  // Pages 1 to 3 on Letter portrait, page 4 a section of its own on A4 landscape.
  QObject::connect(dialog_, &PreviewPrintDialog::paintRequested, [](PreviewPrint& c) {
    for (int p = 1; p <= 4; ++p) {
      if (p == 4) {
        c.NewSection();
        c.setPaperSize(9);
        c.setOrientation(2);
      } else if (p > 1) {
        c.NewPage();
      }
      c.setCurrentX(1440);
      c.setCurrentY(1440);
      c.PreviewText("Page" + std::to_string(p), false);
    }
  });
  PrintDialogAnswer answer;
  answer.queue = kQueue;
  answer.pages = QStringLiteral("1-2,4");
  answer.copies = 2;
  answer.collate = true;
  answer.duplexLong = true;
  answer.grayscale = true;
  bool answered = false;
  dialog_->setQtPrintDialogHandler(
      [&](QPrintDialog* d) { answered = AnswerPrintDialog(d, answer); });
  int runsEnded = 0;
  QObject::connect(dialog_, &PreviewPrintDialog::printingFinished, [&](bool) { ++runsEnded; });
  bool menuChosen = false;
  Script script({
      [&] {
        if (!dialog_->isVisible() || !dialog_->widget().picture().isEnabled()) return false;
        QTimer::singleShot(0, [&] {
          menuChosen = ChooseFromPictureMenu(&dialog_->widget().picture(), "QtPrint");
        });
        return true;
      },
      [&] {
        if (runsEnded < 2 || !dialog_->widget().picture().isEnabled()) return false;
        dialog_->closePreview();
        return true;
      },
  });
  script.onStuck = [&] { dialog_->closePreview(); };
  dialog_->exec();
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(menuChosen);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();

  // One run for pages 1 and 2 (section 0), one for page 4 (section 1): a job each.
  const auto jobs = cups.jobsOf(kQueue);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(WordsOf(cups.spooledDocument(jobs[0])), (std::vector<std::string>{"Page1", "Page2"}));
  EXPECT_EQ(WordsOf(cups.spooledDocument(jobs[1])), (std::vector<std::string>{"Page4"}));
  for (const std::string& job : jobs) {
    SCOPED_TRACE(job);
    const auto a = cups.jobAttributes(job);
    EXPECT_EQ(a.count("copies") ? a.at("copies") : "", "2");
    EXPECT_EQ(a.count("sides") ? a.at("sides") : "", "two-sided-long-edge");
    EXPECT_EQ(a.count("multiple-document-handling") ? a.at("multiple-document-handling") : "",
              "separate-documents-collated-copies");
    EXPECT_EQ(a.count("print-color-mode") ? a.at("print-color-mode") : "", "monochrome");
    // The pages are chosen by the runs; the queue is not told to pick pages of its own.
    EXPECT_EQ(a.count("page-ranges"), 0u);
  }
  const auto first = cups.jobAttributes(jobs[0]);
  const auto second = cups.jobAttributes(jobs[1]);
  EXPECT_EQ(first.count("media") ? first.at("media") : "", "na_letter_8.5x11in");
  EXPECT_EQ(second.count("media") ? second.at("media") : "", "iso_a4_210x297mm");
  EXPECT_EQ(second.count("orientation-requested") ? second.at("orientation-requested") : "",
            "landscape");
}

}  // namespace
}  // namespace folivex::qt::testing
