// The preview window's print buttons pressed by a user, printing to a queue of a private CUPS
// server.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cups_fixture.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_host.h"
#include "qt_test_support.h"

namespace folivex::qt::testing {
namespace {

// Presses the preview's print buttons against a real queue and checks what the CUPS server
// spooled. SetUp puts the widget in a shown main window with TMPDIR pointing at a folder of the
// test's own. A test records pages through control() and hands RunPreview a list of steps, which a
// timer plays while EndDocument waits in its loop. Afterwards the jobs are read back from the
// server by content and attributes, and the folder is searched for a leftover page store.
class PreviewWindowOnQueue : public CupsTest {
 protected:
  void SetUp() override {
    CupsTest::SetUp();
    // CupsTest::SetUp may skip or fail fatally, which does not stop this method by itself.
    // Returning here leaves window_ null, and TearDown takes that as the sign that TMPDIR was not
    // changed.
    if (IsSkipped() || HasFatalFailure()) return;
    oldTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", dir_.path().toLocal8Bit().constData(), 1);
    window_ = std::make_unique<QMainWindow>();
    // The window owns the widget, so widget_ is a plain pointer that dangles once window_ is
    // reset.
    widget_ = new PreviewPrintWidget(window_.get(),
                                     PrinterDestination::systemPrinter(kQueue, cups.server()));
    window_->setCentralWidget(widget_);
    window_->resize(900, 700);
    window_->show();
    widget_->host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
  }
  void TearDown() override {
    if (window_) {
      // Destroyed while TMPDIR still names the test's folder and before CupsTest::TearDown runs.
      window_.reset();
      ::setenv("TMPDIR", oldTmp_.c_str(), 1);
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
  // The timer must be running before EndDocument, which returns only when the preview is over; the
  // clicks happen inside that call.
  void RunPreview(const std::vector<Step>& steps) {
    std::size_t next = 0;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      // The page text must match exactly, padding included, as in " 1/ 4". Waiting for the button
      // to be enabled also keeps two steps on the same page apart.
      if (next < steps.size() && pages() == steps[next].pages && enabled("Command1(0)")) {
        for (const char* name : steps[next].clicks) click(name);
        ++next;
      }
      // 1500 ticks of 20 ms are 30 seconds. Setting next to the end stops further steps and a
      // second report; the failure is already recorded.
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
  std::string oldTmp_;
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
  // The new section gets its own paper, orientation and copies, so the document cannot go out as
  // one job: pages 1 to 3 make one and page 4 another.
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
  // One job from "Print Page" and two from "Print Document", one for each section.
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(WordsOf(cups.spooledDocument(jobs[0])), (std::vector<std::string>{"Page2"}));
  EXPECT_EQ(WordsOf(cups.spooledDocument(jobs[1])),
            (std::vector<std::string>{"Page1", "Page2", "Page3"}));
  EXPECT_EQ(WordsOf(cups.spooledDocument(jobs[2])), (std::vector<std::string>{"Page4"}));
  // The first section keeps Letter although the second section's A4 was set before anything was
  // printed.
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

}  // namespace
}  // namespace folivex::qt::testing
