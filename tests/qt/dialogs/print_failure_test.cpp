// A print run from the preview window that cannot write its output: "Print Document", "Print
// Page" and "Save as PDF…" to a PDF that cannot be created (a folder that does not exist and
// cannot be made, a parent that is a file) or that cannot be written (a file size limit). The
// user is told in the "Printing Error" box, once per run, whichever button started it, and the
// preview goes on.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dialog_harness.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/preview_print_widget.h"
#include "pagefiles/store_handles.h"
#include "preview_script.h"
#include "print_choice_support.h"
#include "test_folder.h"

namespace folivex::qt::testing {
namespace {

constexpr const char* kBox = "Printing Error Index = ";

// Where the run writes and what stands in its way.
enum class Fault { CannotCreate, ParentIsAFile, FileSizeLimit };

// The process may write no file beyond a few bytes while it lives; a write past it fails (the
// signal it would raise is ignored meanwhile).
class FileSizeLimit {
 public:
  FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

class PrintFailure : public ::testing::Test, public TestFolder {
 protected:
  PrintFailure() {
    made("out");
    QFile file(dir_.filePath("afile"));
    file.open(QIODevice::WriteOnly);
    file.write("not a folder");
  }
  ~PrintFailure() override { window_.reset(); }

  std::string PathFor(Fault fault) {
    switch (fault) {
      case Fault::CannotCreate:
        return "/proc/self/x.pdf";
      case Fault::ParentIsAFile:
        return dir_.filePath("afile/x.pdf").toStdString();
      case Fault::FileSizeLimit:
        return dir_.filePath("out/x.pdf").toStdString();
    }
    return {};
  }

  // A host window with the widget printing to own (PDF files).
  PreviewPrintWidget& Open(const std::string& own) {
    window_ = std::make_unique<QMainWindow>();
    widget_ = &ShowWidgetIn(*window_, PrinterDestination::pdfFiles(own));
    widget_->host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
    QObject::connect(widget_, &PreviewPrintWidget::previewError, [this] { ++reports_; });
    return *widget_;
  }
  PreviewPrint& control() { return widget_->control(); }
  QString pages() { return qobject_cast<QLineEdit*>(widget_->child("Pages"))->text(); }
  bool shows(const char* text) {
    return pages() == text && widget_->child("Command1(0)")->isEnabled() &&
           widget_->child("Preview")->isEnabled();
  }
  void RecordPages(int n) {
    for (int p = 1; p <= n; ++p) {
      if (p > 1) control().NewPage();
      control().setCurrentX(1440);
      control().setCurrentY(1440);
      control().PreviewText("Page " + std::to_string(p), false);
    }
  }

  std::unique_ptr<QMainWindow> window_;
  PreviewPrintWidget* widget_ = nullptr;
  std::vector<std::string> boxes_;
  int reports_ = 0;
};

TEST_F(PrintFailure, EveryPrintButtonTellsAFailedRunInThePrintingErrorBoxOnce) {
  struct Case {
    const char* button;
    int index;
    bool choice;  // through the print dialog's "Save as PDF…"
    Fault fault;
  };
  const std::vector<Case> cases = {
      {"Command1(0)", 0, false, Fault::CannotCreate},
      {"Command1(0)", 0, false, Fault::ParentIsAFile},
      {"Command1(0)", 0, false, Fault::FileSizeLimit},
      {"Command1(1)", 1, false, Fault::CannotCreate},
      {"Command1(1)", 1, false, Fault::FileSizeLimit},
      {"Command1(0)", 0, true, Fault::CannotCreate},
      {"Command1(0)", 0, true, Fault::ParentIsAFile},
      {"Command1(0)", 0, true, Fault::FileSizeLimit},
      {"Command1(1)", 1, true, Fault::ParentIsAFile},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.button) + (k.choice ? " save as PDF" : "") + " fault " +
                 std::to_string(static_cast<int>(k.fault)));
    const std::string target = PathFor(k.fault);
    Open(k.choice ? dir_.filePath("out/own.pdf").toStdString() : target);
    widget_->setPrintDialogEnabled(k.choice);
    boxes_.clear();
    reports_ = 0;
    RecordPages(3);
    QSignalSpy finished(widget_, &PreviewPrintWidget::printingFinished);
    QSignalSpy saved(widget_, &PreviewPrintWidget::pdfSaved);
    std::unique_ptr<ChoiceAnswerer> answerer;
    Script script({[&] {
                     if (!shows(" 1/ 3")) return false;
                     widget_->nextPage();
                     return true;
                   },
                   [&] {
                     if (!shows(" 2/ 3")) return false;
                     if (k.choice)
                       answerer = std::make_unique<ChoiceAnswerer>(
                           Answer{kSaveAsPdf, QString::fromStdString(target), 0, 0, 0, true});
                     std::unique_ptr<FileSizeLimit> limit;
                     if (k.fault == Fault::FileSizeLimit) limit = std::make_unique<FileSizeLimit>();
                     qobject_cast<QAbstractButton*>(widget_->child(k.button))->click();
                     return true;
                   },
                   [&] {
                     // The run is over and the page it started from is on the picture again,
                     // the controls enabled.
                     if (!shows(" 2/ 3")) return false;
                     widget_->closePreview();
                     return true;
                   }});
    script.onStuck = [this] { widget_->closePreview(); };
    control().EndDocument();
    EXPECT_TRUE(script.finished());
    if (k.choice) {
      EXPECT_TRUE(answerer && answerer->seen());
    }
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.size() == 1 && !finished[0][0].toBool()) << "the run told success";
    EXPECT_EQ(boxes_.size(), 1u) << (boxes_.empty() ? std::string("no box") : boxes_.back());
    if (!boxes_.empty()) {
      // The button's box with the printer's own words, as "Print Page" has always shown it (a
      // run of the print dialog prints its pages as "Print Document" does).
      const int index = k.choice ? 0 : k.index;
      EXPECT_EQ(boxes_[0].rfind(kBox + std::to_string(index) + " 482 ", 0), 0u) << boxes_[0];
      const std::string folder = QFileInfo(QString::fromStdString(target)).path().toStdString();
      EXPECT_NE(boxes_[0].find(folder), std::string::npos) << boxes_[0];
    }
    EXPECT_EQ(saved.size(), 0) << "a PDF reported saved";
    // "Print Document" reports the failed job as well; "Print Page" has only its box.
    EXPECT_EQ(reports_, k.index == 0 || k.choice ? 1 : 0);
    window_.reset();
  }
}

// In the preview dialog, where the print dialog comes first: the user clicks "Print Document" and
// then "Print Page", saving each as a PDF where none can be made, and reads one box each time.
TEST_F(PrintFailure, InThePreviewDialogEachFailedSaveAsPdfShowsOneBox) {
  auto* main = new QMainWindow;
  window_.reset(main);
  main->resize(640, 480);
  main->show();
  auto* dialog = new PreviewPrintDialog(
      main, PrinterDestination::pdfFiles(dir_.filePath("out/own.pdf").toStdString()));
  QSettings settings(dir_.filePath("settings.ini"), QSettings::IniFormat);
  dialog->setSettings(&settings);
  PreviewPrintWidget& w = dialog->widget();
  widget_ = &w;
  w.host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
  RecordPages(2);
  QSignalSpy finished(&w, &PreviewPrintWidget::printingFinished);
  const QString target = QString::fromStdString(PathFor(Fault::ParentIsAFile));
  std::unique_ptr<ChoiceAnswerer> answerer;
  std::size_t boxesBefore = 0;
  auto press = [&](const char* button) {
    answerer = std::make_unique<ChoiceAnswerer>(Answer{kSaveAsPdf, target, 0, 0, 0, true});
    QTest::mouseClick(w.child(button), Qt::LeftButton);
  };
  Script script({[&] {
                   if (!shows(" 1/ 2")) return false;
                   press("Command1(0)");
                   return true;
                 },
                 [&] {
                   if (!shows(" 1/ 2") || finished.size() < 1) return false;
                   EXPECT_TRUE(answerer->seen());
                   EXPECT_EQ(boxes_.size(), 1u);
                   boxesBefore = boxes_.size();
                   press("Command1(1)");
                   return true;
                 },
                 [&] {
                   if (!shows(" 1/ 2") || finished.size() < 2) return false;
                   EXPECT_TRUE(answerer->seen());
                   EXPECT_EQ(boxes_.size(), boxesBefore + 1);
                   dialog->closePreview();
                   return true;
                 }});
  script.onStuck = [dialog] { dialog->closePreview(); };
  control().EndDocument();
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(boxes_.size(), 2u);
  for (const std::string& box : boxes_) {
    EXPECT_EQ(box.rfind(std::string(kBox) + "0 482 ", 0), 0u) << box;
    EXPECT_NE(box.find("Not a directory"), std::string::npos) << box;
  }
  ASSERT_EQ(finished.size(), 2);
  EXPECT_FALSE(finished[0][0].toBool());
  EXPECT_FALSE(finished[1][0].toBool());
}

}  // namespace
}  // namespace folivex::qt::testing
