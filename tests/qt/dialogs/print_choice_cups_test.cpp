// The print dialog of a preview choosing a queue of a private CUPS server: every section of the
// choice is a job of its own with the section's options, and a cancelled run sends nothing of the
// job it was drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cups_fixture.h"
#include "folivex/qt/preview_print_widget.h"
#include "pagefiles/store_handles.h"
#include "preview_script.h"
#include "print_choice_support.h"

namespace folivex::qt::testing {
namespace {

class PrintChoiceOnQueue : public CupsTest {
 protected:
  static constexpr const char* kOther = "folivex-other";

  void SetUp() override {
    CupsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(cups.addQueue(kOther));
    ASSERT_TRUE(cups.setDefaultQueue(kQueue));
    tmp_.emplace(dir_.path());
  }
  void TearDown() override {
    if (window_) {
      window_.reset();
      pagefiles::WaitForStoreDeletions();
      tmp_.reset();
    }
    CupsTest::TearDown();
  }

  // The widget's own printer is the server's default queue; the dialog offers the server's queues.
  void Open() {
    window_ = std::make_unique<QMainWindow>();
    widget_ =
        new PreviewPrintWidget(window_.get(), PrinterDestination::systemPrinter("", cups.server()));
    widget_->setPrintDialogEnabled(true);
    window_->setCentralWidget(widget_);
    window_->resize(900, 700);
    window_->show();
    widget_->host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
  }
  PreviewPrint& control() { return widget_->control(); }
  bool shows(const QString& text) {
    return qobject_cast<QLineEdit*>(widget_->child("Pages"))->text() == text &&
           widget_->child("Command1(0)")->isEnabled();
  }
  void Page(const std::string& text) {
    control().setCurrentX(1440);
    control().setCurrentY(1440);
    control().PreviewText(text, false);
  }
  // Pages 1 and 2 on Letter; from page 3 on, A4 landscape in two copies.
  void Record(int pagesOfSecondSection) {
    Page("Page1");
    control().NewPage();
    Page("Page2");
    control().NewSection();
    control().setPaperSize(9);
    control().setOrientation(2);
    control().setCopies(2);
    for (int p = 3; p < 3 + pagesOfSecondSection; ++p) {
      if (p > 3) control().NewPage();
      Page("Page" + std::to_string(p));
    }
  }
  // Runs the preview: on page 1 the user presses "Print Document" and answers the dialog.
  void PrintDocumentWith(const Answer& answer, const QString& firstPage) {
    std::unique_ptr<ChoiceAnswerer> answerer;
    Script script({[&] {
                     if (!shows(firstPage)) return false;
                     answerer = std::make_unique<ChoiceAnswerer>(answer);
                     widget_->printDocument();
                     return true;
                   },
                   [&] {
                     if (!shows(firstPage)) return false;
                     widget_->closePreview();
                     return true;
                   }});
    script.onStuck = [this] { widget_->closePreview(); };
    control().EndDocument();
    EXPECT_TRUE(script.finished());
    ASSERT_TRUE(answerer && answerer->seen());
    offered_ = answerer->offered;
    selectedAtFirst_ = answerer->selectedAtFirst;
  }

  QTemporaryDir dir_;
  std::optional<TemporaryFolder> tmp_;
  std::unique_ptr<QMainWindow> window_;
  PreviewPrintWidget* widget_ = nullptr;
  std::vector<std::string> boxes_;
  QStringList offered_;
  QString selectedAtFirst_;
};

TEST_F(PrintChoiceOnQueue, TheChosenQueueGetsEverySectionAsAJobWithItsOptions) {
  struct Case {
    int copies;  // 0: as recorded
    const char* letterCopies;
    const char* a4Copies;
  };
  int jobsBefore = 0;
  for (const Case& k : {Case{0, "1", "2"}, Case{3, "3", "3"}}) {
    SCOPED_TRACE(k.copies);
    Open();
    Record(1);
    PrintDocumentWith(Answer{kQueue, {}, k.copies, 0, 0, true}, " 1/ 3");
    EXPECT_EQ(offered_, (QStringList{kOther, kQueue, kSaveAsPdf}))
        << offered_.join(", ").toStdString();
    EXPECT_EQ(selectedAtFirst_, kQueue) << "the server's default queue";
    const auto jobs = cups.jobsOf(kQueue);
    ASSERT_EQ(static_cast<int>(jobs.size()), jobsBefore + 2);
    const auto letter = cups.jobAttributes(jobs[jobsBefore]);
    const auto a4 = cups.jobAttributes(jobs[jobsBefore + 1]);
    EXPECT_EQ(letter.at("media"), "na_letter_8.5x11in");
    EXPECT_EQ(letter.at("copies"), k.letterCopies);
    EXPECT_EQ(a4.at("media"), "iso_a4_210x297mm");
    EXPECT_EQ(a4.at("orientation-requested"), "landscape");
    EXPECT_EQ(a4.at("copies"), k.a4Copies);
    EXPECT_TRUE(cups.jobsOf(kOther).empty());
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    jobsBefore += 2;
  }
}

// Cancelled in the second section: the first section's job has been sent whole, nothing of the
// second reaches the queue, and nothing is reported.
TEST_F(PrintChoiceOnQueue, ACancelledRunSendsNothingOfTheJobItWasDrawing) {
  Open();
  widget_->setPrintProgressEnabled(true);
  Record(400);
  int errors = 0;
  QObject::connect(widget_, &PreviewPrintWidget::previewError, [&] { ++errors; });
  QObject::connect(widget_, &PreviewPrintWidget::printProgress, [&](int page, int) {
    if (page == 200) widget_->cancelPrinting();
  });
  QSignalSpy finished(widget_, &PreviewPrintWidget::printingFinished);
  PrintDocumentWith(Answer{kQueue, {}, 0, 0, 0, true}, " 1/ 402");
  ASSERT_EQ(finished.size(), 1);
  EXPECT_FALSE(finished[0][0].toBool());
  const auto jobs = cups.jobsOf(kQueue);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(cups.jobAttributes(jobs[0]).at("media"), "na_letter_8.5x11in");
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

}  // namespace
}  // namespace folivex::qt::testing
