// The preview window's print buttons pressed by a user, printing to a queue of a private CUPS
// server.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/error_table.h"
#include "cups_fixture.h"
#include "dialog_harness.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_host.h"
#include "qt_test_support.h"

namespace folivex::qt::testing {
namespace {

class PreviewWindowOnQueue : public CupsTest {
 protected:
  void SetUp() override {
    CupsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    tmp_.emplace(dir_.path());
    window_ = std::make_unique<QMainWindow>();
    widget_ = &ShowWidgetIn(*window_, PrinterDestination::systemPrinter(kQueue, cups.server()));
    widget_->host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
  }
  void TearDown() override {
    if (window_) {
      window_.reset();
      tmp_.reset();
    }
    CupsTest::TearDown();
  }

  PreviewPrint& control() { return widget_->control(); }
  QString pages() const { return qobject_cast<QLineEdit*>(widget_->child("Pages"))->text(); }
  void click(const char* name) { qobject_cast<QAbstractButton*>(widget_->child(name))->click(); }
  bool enabled(const char* name) const { return widget_->child(name)->isEnabled(); }

  void Text(const std::string& text) {
    control().setCurrentX(1440);
    control().setCurrentY(1440);
    control().PreviewText(text, false);
  }

  // Runs the preview; every step waits until the window shows the page it names, then clicks.
  struct Step {
    const char* pages;
    std::vector<const char*> clicks;
  };
  void RunPreview(const std::vector<Step>& steps) {
    std::size_t next = 0;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (next < steps.size() && pages() == steps[next].pages && enabled("Command1(0)")) {
        for (const char* name : steps[next].clicks) click(name);
        ++next;
      }
      if (++ticks > 1500 && next < steps.size()) {  // the window never showed the page
        ADD_FAILURE() << "stuck at step " << next << " showing " << pages().toStdString();
        next = steps.size();
        click("Command2");
      }
    });
    timer.start(20);
    control().EndDocument();
    EXPECT_EQ(next, steps.size());
  }

  static std::vector<std::string> WordsOf(const QString& file) {
    std::vector<std::string> words;
    for (const auto& w : pdfWords(file)) words.push_back(w.text.toStdString());
    return words;
  }

  QTemporaryDir dir_;
  std::optional<TemporaryFolder> tmp_;
  std::unique_ptr<QMainWindow> window_;
  PreviewPrintWidget* widget_ = nullptr;
  std::vector<std::string> boxes_;
};

TEST_F(PreviewWindowOnQueue, PrintPageThenPrintDocumentFromTheLastSection) {
  Text("Page1");
  control().NewPage();
  Text("Page2");
  control().NewPage();
  Text("Page3");
  control().NewSection();
  control().setPaperSize(9);
  control().setOrientation(2);
  control().setCopies(2);
  Text("Page4");
  RunPreview({{" 1/ 4", {"Next1"}},
              {" 2/ 4", {"Command1(1)", "Last"}},  // "Print Page" on page 2
              {" 4/ 4", {"Command1(0)"}},          // "Print Document" from section 1
              {" 4/ 4", {"Command2"}}});

  EXPECT_TRUE(boxes_.empty());
  const auto jobs = cups.jobsOf(kQueue);
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(WordsOf(cups.spooledDocument(jobs[0])), (std::vector<std::string>{"Page2"}));
  EXPECT_EQ(WordsOf(cups.spooledDocument(jobs[1])),
            (std::vector<std::string>{"Page1", "Page2", "Page3"}));
  EXPECT_EQ(WordsOf(cups.spooledDocument(jobs[2])), (std::vector<std::string>{"Page4"}));
  EXPECT_EQ(cups.jobAttributes(jobs[1]).at("media"), "na_letter_8.5x11in");
  const auto a4 = cups.jobAttributes(jobs[2]);
  EXPECT_EQ(a4.at("media"), "iso_a4_210x297mm");
  EXPECT_EQ(a4.at("orientation-requested"), "landscape");
  EXPECT_EQ(a4.at("copies"), "2");
  // The page store is gone once the preview is closed.
  for (const QString& entry : QDir(dir_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    EXPECT_FALSE(QDir(dir_.filePath(entry)).exists("PreviewTempDirectory$$"))
        << entry.toStdString();
  }
}

// The widget printing straight away (Output 2) on a queue that accepts every job and then aborts
// it: the job-failed handler hears CUPS's words, and PrintDocument reports the failed job.
TEST_F(PreviewWindowOnQueue, AJobTheQueueAbortsIsReportedThroughPrintDocument) {
  ASSERT_TRUE(cups.addFailingQueue("folivex-fail"));
  widget_->printer().setDestination(
      PrinterDestination::systemPrinter("folivex-fail", cups.server()));
  ASSERT_TRUE(widget_->printer().available()) << widget_->printer().unavailableReason();
  std::vector<std::string> failures;
  widget_->printer().setJobFailedHandler([&](const std::string& m) { failures.push_back(m); });
  struct Report {
    std::int32_t number;
    std::string source;
  };
  std::vector<Report> reports;
  QObject::connect(widget_, &PreviewPrintWidget::previewError, [&] {
    reports.push_back({control().ErrorNumber(), control().ErrorSource()});
  });
  Text("Jammed");
  control().setOutput(2);
  control().EndDocument();

  const auto jobs = cups.jobsOf("folivex-fail");
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "The printing system aborted the job " + jobs[0] + ": " +
                             PrivateCupsServer::kFailingBackendMessage);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].number, errors::kPrintFailed);
  EXPECT_EQ(static_cast<std::uint32_t>(reports[0].number), 0x8004026Du);
  EXPECT_EQ(reports[0].source, "PrintDocument - System Error 482");
  EXPECT_TRUE(widget_->printer().sentJobs().empty());
  EXPECT_TRUE(boxes_.empty());
}

// A window closed while its control's job is being sent (a timer of the host's fires while
// EndDoc waits, and the window is deleted on close) goes only once the job has been handed on:
// the printer and the control that are sending it outlive the wait, and the job arrives.
TEST_F(PreviewWindowOnQueue, AWindowClosedWhileAJobIsSentGoesOnceTheJobIsSent) {
  QPointer<QMainWindow> window = new QMainWindow;
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* widget =
      new PreviewPrintWidget(window, PrinterDestination::systemPrinter(kQueue, cups.server()));
  window->setCentralWidget(widget);
  window->show();
  std::vector<std::string> sent;
  widget->printer().setJobSentHandler([&](const std::string& id) { sent.push_back(id); });
  for (int page = 1; page <= 20; ++page) {
    if (page > 1) widget->control().NewPage();
    widget->control().setCurrentX(1440);
    widget->control().setCurrentY(1440);
    widget->control().PreviewText("Page" + std::to_string(page), false);
  }
  // The only events processed while the document prints are those of EndDoc's wait.
  int closes = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (window && window->isVisible()) {
      ++closes;
      window->close();
    }
  });
  closer.start(0);
  widget->control().setOutput(2);
  widget->control().EndDocument();
  closer.stop();

  EXPECT_EQ(closes, 1);
  ASSERT_FALSE(window.isNull()) << "the window went while its job was being sent";
  EXPECT_EQ(sent, cups.jobsOf(kQueue));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(pdfPages(cups.spooledDocument(sent[0])).size(), 20u);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull()) << "the window closed during the job was never deleted";
}

}  // namespace
}  // namespace folivex::qt::testing
