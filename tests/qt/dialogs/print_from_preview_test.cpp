// Printing from a running preview: the signals of a print run, the print dialog's choice (Save as
// PDF, Cancel), and the progress dialog whose Cancel ends a long run at a page boundary.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#include "dialog_harness.h"
#include "folivex/qt/preview_print_widget.h"
#include "pagefiles/store_handles.h"
#include "preview_script.h"
#include "print_choice_support.h"
#include "qt/dialogs/print_progress.h"
#include "qt_test_support.h"
#include "test_folder.h"

namespace folivex::qt::testing {
namespace {

class PrintFromPreview : public ::testing::Test, public TestFolder {
 protected:
  PrintFromPreview() { made("out"); }
  ~PrintFromPreview() override { window_.reset(); }

  // A host window with the widget; its own printer writes PDF files into out/.
  PreviewPrintWidget& Open() {
    window_ = std::make_unique<QMainWindow>();
    widget_ = &ShowWidgetIn(
        *window_, PrinterDestination::pdfFiles(dir_.filePath("out/own.pdf").toStdString()));
    widget_->host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
    QObject::connect(widget_, &PreviewPrintWidget::previewError, [this] { ++errors_; });
    return *widget_;
  }

  PreviewPrint& control() { return widget_->control(); }
  QString pages() { return qobject_cast<QLineEdit*>(widget_->child("Pages"))->text(); }
  bool shows(const char* text) {
    return pages() == text && widget_->child("Command1(0)")->isEnabled();
  }

  void Page(const std::string& text) {
    control().setCurrentX(1440);
    control().setCurrentY(1440);
    control().PreviewText(text, false);
  }
  // Pages 1 and 2 on Legal paper, page 3 on A4 landscape, page 4 on Letter.
  void RecordSections() {
    control().setPaperSize(5);
    Page("Page1");
    control().NewPage();
    Page("Page2");
    control().NewSection();
    control().setPaperSize(9);
    control().setOrientation(2);
    Page("Page3");
    control().NewSection();
    control().setPaperSize(1);
    control().setOrientation(1);
    Page("Page4");
  }

  void RunPreview(std::vector<std::function<bool()>> steps) {
    Script script(std::move(steps));
    script.onStuck = [this] { widget_->closePreview(); };
    control().EndDocument();
    EXPECT_TRUE(script.finished());
  }

  QStringList OutFiles() {
    return QDir(dir_.filePath("out")).entryList(QDir::Files | QDir::Hidden);
  }

  // The text of each page of a PDF.
  static std::vector<std::string> PageTexts(const QString& file) {
    std::vector<std::string> texts;
    const auto n = pdfPages(file).size();
    for (std::size_t p = 1; p <= n; ++p) {
      const QString page = QString::number(p);
      texts.push_back(
          runTool(QStringLiteral(FOLIVEX_PDFTOTEXT), {"-f", page, "-l", page, file, "-"})
              .simplified()
              .toStdString());
    }
    return texts;
  }

  std::unique_ptr<QMainWindow> window_;
  PreviewPrintWidget* widget_ = nullptr;
  std::vector<std::string> boxes_;
  int errors_ = 0;
};

// Without the print dialog the slots print as the buttons do, to the widget's own printer, and a
// run tells its pages.
TEST_F(PrintFromPreview, APrintRunTellsItsStartItsPagesAndItsEnd) {
  Open();
  Page("Page1");
  control().NewPage();
  Page("Page2");
  control().NewPage();
  Page("Page3");
  QSignalSpy started(widget_, &PreviewPrintWidget::printingStarted);
  QSignalSpy progress(widget_, &PreviewPrintWidget::printProgress);
  QSignalSpy finished(widget_, &PreviewPrintWidget::printingFinished);
  RunPreview({[&] {
                if (!shows(" 1/ 3")) return false;
                widget_->nextPage();
                return true;
              },
              [&] {
                if (!shows(" 2/ 3")) return false;
                widget_->printDocument();
                widget_->printPage();
                widget_->closePreview();
                return true;
              }});
  ASSERT_EQ(started.size(), 2);
  EXPECT_EQ(started[0][0].toInt(), 3);
  EXPECT_EQ(started[1][0].toInt(), 1);
  std::vector<std::pair<int, int>> seen;
  for (const auto& args : progress) seen.emplace_back(args[0].toInt(), args[1].toInt());
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}, {1, 1}}));
  ASSERT_EQ(finished.size(), 2);
  EXPECT_TRUE(finished[0][0].toBool());
  EXPECT_TRUE(finished[1][0].toBool());
  const auto& files = widget_->printer().writtenFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(PageTexts(QString::fromStdString(files[0])),
            (std::vector<std::string>{"Page1", "Page2", "Page3"}));
  EXPECT_EQ(PageTexts(QString::fromStdString(files[1])), (std::vector<std::string>{"Page2"}));
  EXPECT_TRUE(boxes_.empty());
}

// "Save as PDF…" writes one file for the whole choice, each page on its section's paper.
TEST_F(PrintFromPreview, SaveAsPdfWritesOneFileWithEveryPageOnItsSectionsPaper) {
  struct Case {
    const char* button;
    int firstPage, lastPage;
    std::vector<std::string> texts;
    std::vector<std::pair<int, int>> sizes;  // points
  };
  const std::pair<int, int> legal{612, 1008}, a4Landscape{842, 595}, letter{612, 792};
  const std::vector<Case> cases = {
      {"Command1(0)",
       0,
       0,
       {"Page1", "Page2", "Page3", "Page4"},
       {legal, legal, a4Landscape, letter}},
      {"Command1(0)", 2, 3, {"Page2", "Page3"}, {legal, a4Landscape}},
      // "Print Page" on a later page of its section: the page on its section's paper.
      {"Command1(1)", 0, 0, {"Page2"}, {legal}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.button) + " " + std::to_string(k.firstPage));
    Open().setPrintDialogEnabled(true);
    boxes_.clear();
    RecordSections();
    const QString file = dir_.filePath("out/report.pdf");
    QFile::remove(file);
    QSignalSpy saved(widget_, &PreviewPrintWidget::pdfSaved);
    std::unique_ptr<ChoiceAnswerer> answerer;
    RunPreview({[&] {
                  if (!shows(" 1/ 4")) return false;
                  widget_->nextPage();
                  return true;
                },
                [&] {
                  if (!shows(" 2/ 4")) return false;
                  answerer = std::make_unique<ChoiceAnswerer>(
                      Answer{kSaveAsPdf, file, 0, k.firstPage, k.lastPage, true});
                  qobject_cast<QAbstractButton*>(widget_->child(k.button))->click();
                  return true;
                },
                [&] {
                  if (!shows(" 2/ 4")) return false;
                  widget_->closePreview();
                  return true;
                }});
    ASSERT_TRUE(answerer && answerer->seen());
    EXPECT_EQ(OutFiles(), QStringList{"report.pdf"}) << "one file, under the name chosen";
    EXPECT_EQ(PageTexts(file), k.texts);
    std::vector<std::pair<int, int>> sizes;
    for (const PdfPage& p : pdfPages(file))
      sizes.emplace_back(static_cast<int>(std::lround(p.widthPoints)),
                         static_cast<int>(std::lround(p.heightPoints)));
    EXPECT_EQ(sizes, k.sizes);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0][0].toString(), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(widget_->lastSavedPdf(), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(boxes_, (std::vector<std::string>{"The document was saved as " +
                                                QFileInfo(file).absoluteFilePath().toStdString()}));
    EXPECT_TRUE(widget_->printer().writtenFiles().empty()) << "the widget's own printer printed";
    EXPECT_EQ(errors_, 0);
  }
}

TEST_F(PrintFromPreview, CancelInThePrintDialogPrintsNothing) {
  Open().setPrintDialogEnabled(true);
  RecordSections();
  QSignalSpy started(widget_, &PreviewPrintWidget::printingStarted);
  std::unique_ptr<ChoiceAnswerer> answerer;
  RunPreview({[&] {
                if (!shows(" 1/ 4")) return false;
                answerer = std::make_unique<ChoiceAnswerer>(
                    Answer{kSaveAsPdf, dir_.filePath("out/report.pdf"), 2, 0, 0, false});
                widget_->printDocument();
                return true;
              },
              [&] {
                if (!shows(" 1/ 4")) return false;
                answerer = std::make_unique<ChoiceAnswerer>(Answer{kSaveAsPdf, {}, 0, 0, 0, false});
                widget_->printPage();
                widget_->closePreview();
                return true;
              }});
  ASSERT_TRUE(answerer && answerer->seen());
  // The dialog offers the PDF file the widget's printer is set to.
  EXPECT_TRUE(answerer->offered.contains(kSaveAsPdf));
  EXPECT_EQ(started.size(), 0);
  EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(", ").toStdString();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(control().Output(), 1);
}

// A long run shows its progress; Cancel ends it at the next page boundary and leaves nothing of
// the job being drawn, reports nothing, and the preview goes on. While the run plays its pages
// only paint events and the progress dialog are served: a click on a host's button and a timer
// wait for the run to end.
TEST_F(PrintFromPreview, CancellingALongRunLeavesNoFileAndNoErrorAndThePreviewGoesOn) {
  constexpr int kPages = 1500;
  struct Case {
    const char* how;
    bool choosePdf;
    bool byButton;  // the progress dialog's Cancel button, else the cancelPrinting slot
  };
  for (const Case& k : {Case{"own printer, Cancel button", false, true},
                        Case{"Save as PDF, Cancel button", true, true},
                        Case{"own printer, cancelPrinting", false, false}}) {
    SCOPED_TRACE(k.how);
    Open().setPrintProgressEnabled(true);
    widget_->setPrintDialogEnabled(k.choosePdf);
    widget_->setPrintProgressDelay(0);
    boxes_.clear();
    errors_ = 0;
    for (int p = 1; p <= kPages; ++p) {
      if (p > 1) control().NewPage();
      Page("Page" + std::to_string(p));
    }
    QPushButton hostButton("Host");
    hostButton.show();
    int hostClicks = 0;
    QObject::connect(&hostButton, &QPushButton::clicked, [&] { ++hostClicks; });
    bool timerFired = false;
    bool timerFiredDuringRun = false;
    int clicksDuringRun = -1;
    int lastPage = 0;
    bool progressShown = false;
    QString label;
    QObject::connect(widget_, &PreviewPrintWidget::printProgress, [&](int page, int pages) {
      lastPage = page;
      auto post = [](QWidget* target) {
        const QPointF at = QRectF(target->rect()).center();
        QCoreApplication::postEvent(
            target, new QMouseEvent(QEvent::MouseButtonPress, at, target->mapToGlobal(at),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            target, new QMouseEvent(QEvent::MouseButtonRelease, at, target->mapToGlobal(at),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
      };
      // Early in the run a host's timer starts and its button is clicked: hundreds of pages
      // (and many passes of the run's event processing) go by before the run is cancelled.
      if (page == 10) {
        QTimer::singleShot(5, [&] { timerFired = true; });
        post(&hostButton);
      }
      if (page != 500) return;
      auto* progress = widget_->window()->findChild<QProgressDialog*>("PrintProgress");
      progressShown = progress && progress->isVisible();
      if (progress) label = progress->labelText();
      EXPECT_EQ(pages, kPages);
      if (!k.byButton) {
        widget_->cancelPrinting();
      } else if (progress) {
        post(progress->findChild<QPushButton*>());
      }
    });
    QSignalSpy finished(widget_, &PreviewPrintWidget::printingFinished);
    QObject::connect(widget_, &PreviewPrintWidget::printingFinished, [&] {
      timerFiredDuringRun = timerFired;
      clicksDuringRun = hostClicks;
    });
    std::unique_ptr<ChoiceAnswerer> answerer;
    RunPreview({[&] {
                  if (!shows(" 1/ 1,500") && !shows(" 1/ 1500")) return false;
                  if (k.choosePdf)
                    answerer = std::make_unique<ChoiceAnswerer>(
                        Answer{kSaveAsPdf, dir_.filePath("out/long.pdf"), 0, 0, 0, true});
                  widget_->printDocument();
                  return true;
                },
                [&] {
                  if (!shows(" 1/ 1,500") && !shows(" 1/ 1500")) return false;
                  // The preview goes on: it pages as before.
                  widget_->nextPage();
                  return true;
                },
                [&] {
                  if (!shows(" 2/ 1,500") && !shows(" 2/ 1500")) return false;
                  widget_->closePreview();
                  return true;
                }});
    EXPECT_TRUE(progressShown);
    // The label follows the pages a few times a second.
    EXPECT_TRUE(label.startsWith("Printing page ") && label.endsWith(" of 1,500"))
        << label.toStdString();
    EXPECT_EQ(PrintProgress::label(412, 1500), "Printing page 412 of 1,500");
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_GE(lastPage, 500);
    EXPECT_LT(lastPage, kPages) << "the run was not cancelled";
    if (!k.byButton) {
      EXPECT_EQ(lastPage, 500);
    }
    EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(", ").toStdString();
    EXPECT_TRUE(widget_->printer().writtenFiles().empty());
    EXPECT_EQ(errors_, 0);
    EXPECT_EQ(control().ErrorNumber(), 0);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    EXPECT_FALSE(timerFiredDuringRun);
    EXPECT_TRUE(timerFired);
    EXPECT_EQ(clicksDuringRun, 0);
    // The long document's store goes on a worker thread.
    pagefiles::WaitForStoreDeletions();
    EXPECT_TRUE(QDir(dir_.filePath("tmp")).isEmpty());
  }
}

}  // namespace
}  // namespace folivex::qt::testing
