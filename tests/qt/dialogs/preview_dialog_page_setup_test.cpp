// The preview dialog that records its document when asked: page setup through Qt's page setup
// dialog records it again on the paper chosen, updatePreview() records it again, and a host that
// ends its document itself keeps the preview as it was. Qt's print dialog, answered as a user
// answers it, prints the choice into a PDF file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "folivex/qt/preview_print_dialog.h"
#include "page_setup_dialog_support.h"
#include "paper/paper_sizes.h"
#include "preview_script.h"
#include "qt_test_support.h"

namespace folivex::qt::testing {
namespace {

class DialogRecordingWhenAsked : public ::testing::Test {
 protected:
  DialogRecordingWhenAsked() {
    oldTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    QDir().mkpath(dir_.filePath("tmp"));
    ::setenv("TMPDIR", dir_.filePath("tmp").toLocal8Bit().constData(), 1);
    main_ = new QMainWindow;
    main_->resize(640, 480);
    main_->show();
    dialog_ = new PreviewPrintDialog(
        main_, PrinterDestination::pdfFiles(dir_.filePath("print.pdf").toStdString()));
    dialog_->setSettings(&settings_);
    dialog_->widget().host().setMessageBoxHandler(
        [this](const std::string& t) { boxes_.push_back(t); });
    dialog_->widget().setPdfSavedMessageEnabled(false);
  }
  ~DialogRecordingWhenAsked() override {
    delete main_;
    ::setenv("TMPDIR", oldTmp_.c_str(), 1);
  }

  PreviewPrint& control() { return dialog_->control(); }
  QString pages() { return qobject_cast<QLineEdit*>(dialog_->widget().child("Pages"))->text(); }
  // Page n of last is on the picture and waits for the user.
  bool shows(int page, int last) {
    return dialog_->isVisible() && dialog_->widget().picture().isEnabled() &&
           pages() == QStringLiteral("%1/%2").arg(page, 2).arg(last, 2);
  }
  void click(const char* name) {
    qobject_cast<QAbstractButton*>(dialog_->widget().child(name))->click();
  }

  // "Page n" on each page, from the top left corner.
  void RecordPages(PreviewPrint& c, int n, const std::string& prefix = "Page") {
    for (int p = 1; p <= n; ++p) {
      if (p > 1) c.NewPage();
      c.setCurrentX(1440);
      c.setCurrentY(1440);
      c.PreviewText(prefix + std::to_string(p), false);
    }
  }

  // Runs exec() while the steps run from a timer; a script that gets stuck closes the preview.
  int RunExec(std::vector<std::function<bool()>> steps) {
    Script script(std::move(steps));
    script.onStuck = [this] {
      if (dialog_) dialog_->closePreview();
    };
    const int answer = dialog_->exec();
    EXPECT_TRUE(script.finished());
    return answer;
  }

  QTemporaryDir dir_;
  std::string oldTmp_;
  QSettings settings_{dir_.filePath("settings.ini"), QSettings::IniFormat};
  QPointer<QMainWindow> main_;
  QPointer<PreviewPrintDialog> dialog_;
  std::vector<std::string> boxes_;
};

// Page setup chosen in Qt's dialog from the picture's menu: the host's slot records the document
// again on A4 landscape, the preview stays open on the page it showed, and the PDF saved from it
// follows the new paper. Both with and without the slot's own EndDocument.
TEST_F(DialogRecordingWhenAsked, PageSetupRecordsAgainOnTheChosenPaperAndThePdfFollows) {
  for (const bool ownEndDocument : {false, true}) {
    SCOPED_TRACE(ownEndDocument ? "the slot ends its document" : "the dialog ends it");
    struct Start {
      std::int32_t paperSize, orientation;
    };
    std::vector<Start> starts;
    QObject::disconnect(dialog_, &PreviewPrintDialog::paintRequested, nullptr, nullptr);
    QObject::connect(dialog_, &PreviewPrintDialog::paintRequested, [&](PreviewPrint& c) {
      starts.push_back({c.PaperSize(), c.Orientation()});
      // The first recording on Letter portrait; the ones after on what page setup chose.
      if (starts.size() == 1) {
        c.setPaperSize(1);
        c.setOrientation(1);
      }
      RecordPages(c, 3);
      if (ownEndDocument) c.EndDocument();
    });
    QSignalSpy changed(dialog_, &PreviewPrintDialog::previewChanged);
    QSignalSpy finished(dialog_, &QDialog::finished);
    bool setupAnswered = false;
    dialog_->setPageSetupDialogHandler(
        [&](QPageSetupDialog* setup) { setupAnswered = ChooseA4Landscape(setup); });
    const std::string pdf = dir_.filePath(ownEndDocument ? "own.pdf" : "asked.pdf").toStdString();
    float widthBefore = 0, heightBefore = 0;
    QSize pictureBefore;
    bool menuChosen = false;
    const int answer = RunExec({
        [&] {
          if (!shows(1, 3) || changed.count() < 1) return false;
          widthBefore = control().windowEvents().pageWidth();
          heightBefore = control().windowEvents().pageHeight();
          pictureBefore = dialog_->widget().picture().size();
          click("Next1");
          return true;
        },
        [&] {
          if (!shows(2, 3)) return false;
          // The entry waits in the menu's own loop: chosen from the event loop.
          QTimer::singleShot(0, [&] {
            menuChosen = ChooseFromPictureMenu(&dialog_->widget().picture(), "PageSetup");
          });
          return true;
        },
        [&] {
          if (starts.size() < 2 || !shows(2, 3) || changed.count() < 2) return false;
          EXPECT_TRUE(dialog_->widget().saveAsPdf(QString::fromStdString(pdf)));
          dialog_->closePreview();
          return true;
        },
    });
    EXPECT_EQ(answer, QDialog::Accepted);
    EXPECT_TRUE(menuChosen);
    EXPECT_TRUE(setupAnswered);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].paperSize, 9) << "the recording again starts on A4";
    EXPECT_EQ(starts[1].orientation, 2) << "in landscape";
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(finished.count(), 1) << "the dialog closed only at the end";
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(boxes_.empty());
    // Letter portrait at first; A4 turned to landscape after.
    EXPECT_EQ(widthBefore, paper::kLetterTwips.width);
    EXPECT_EQ(heightBefore, paper::kLetterTwips.height);
    EXPECT_LT(pictureBefore.width(), pictureBefore.height());

    const paper::PaperDimensions a4 = paper::PaperSizeTwips(9);
    const auto sheets = pdfPages(QString::fromStdString(pdf));
    ASSERT_EQ(sheets.size(), 3u);
    for (const PdfPage& sheet : sheets) {
      EXPECT_NEAR(sheet.widthPoints, a4.height / 20, 0.5);
      EXPECT_NEAR(sheet.heightPoints, a4.width / 20, 0.5);
    }
    starts.clear();
  }
}

// The preview shown after a recording again is on the page shown before, or the last page when
// the new document is shorter; updatePreview() asks the host again each time.
TEST_F(DialogRecordingWhenAsked, UpdatePreviewRecordsAgainAndStaysAsNearThePageAsItCan) {
  struct Case {
    int pagesAfter;
    int shownAfter;
  };
  const std::vector<Case> cases = {{4, 3}, {2, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pagesAfter);
    int asked = 0;
    QObject::disconnect(dialog_, &PreviewPrintDialog::paintRequested, nullptr, nullptr);
    QObject::connect(dialog_, &PreviewPrintDialog::paintRequested, [&](PreviewPrint& c) {
      ++asked;
      RecordPages(c, asked == 1 ? 4 : k.pagesAfter, asked == 1 ? "First" : "Again");
    });
    QSignalSpy changed(dialog_, &PreviewPrintDialog::previewChanged);
    QSignalSpy pagesSeen(dialog_, &PreviewPrintDialog::currentPageChanged);
    std::vector<QString> texts;
    RunExec({
        [&] {
          if (!shows(1, 4)) return false;
          click("Next1");
          return true;
        },
        [&] {
          if (!shows(2, 4)) return false;
          click("Next1");
          return true;
        },
        [&] {
          if (!shows(3, 4) || changed.count() < 1) return false;
          dialog_->updatePreview();
          return true;
        },
        [&] {
          if (asked < 2 || changed.count() < 2 || !shows(k.shownAfter, k.pagesAfter)) return false;
          control().windowEvents().pageTexts(
              k.shownAfter, [&](const RenderedText& t) { texts.push_back(t.text.c_str()); });
          dialog_->closePreview();
          return true;
        },
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(texts, std::vector<QString>{QStringLiteral("Again%1").arg(k.shownAfter)});
    ASSERT_FALSE(pagesSeen.isEmpty());
    EXPECT_EQ(pagesSeen.last().at(0).toInt(), k.shownAfter);
    EXPECT_FALSE(dialog_->isVisible());
  }
}

// The host that records and calls EndDocument itself gets the dialog as before: it opens and
// closes with the preview, its menu is the menu it always had, and page setup and updatePreview()
// do nothing (there is no slot to record again); Qt's print dialog is there through print().
TEST_F(DialogRecordingWhenAsked, AnEndDocumentOfTheHostsOwnHasNoPageSetup) {
  int asked = 0;
  QObject::connect(dialog_, &PreviewPrintDialog::paintRequested, [&](PreviewPrint&) { ++asked; });
  QSignalSpy finished(dialog_, &QDialog::finished);
  QSignalSpy started(dialog_, &PreviewPrintDialog::previewStarted);
  RecordPages(control(), 2);
  MenuEntries entries;
  bool setupOpened = false;
  dialog_->setPageSetupDialogHandler([&](QPageSetupDialog* setup) {
    setupOpened = true;
    setup->reject();
  });
  bool printOpened = false;
  dialog_->setQtPrintDialogHandler([&](QPrintDialog* print) {
    printOpened = true;
    print->reject();
  });
  RunScripted(control(),
              {[&] {
                 if (!shows(1, 2)) return false;
                 QTimer::singleShot(
                     0, [&] { entries = PictureMenuEntries(&dialog_->widget().picture()); });
                 return true;
               },
               [&] {
                 if (entries.empty()) return false;
                 dialog_->pageSetup();
                 dialog_->updatePreview();
                 dialog_->print();
                 return true;
               },
               [&] {
                 if (!shows(1, 2)) return false;
                 dialog_->closePreview();
                 return true;
               }},
              [this] { dialog_->closePreview(); });
  EXPECT_FALSE(entries.count("PageSetup"));
  EXPECT_FALSE(entries.count("QtPrint"));
  EXPECT_FALSE(setupOpened);
  EXPECT_TRUE(printOpened);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(started.count(), 1) << "no preview again";
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(dialog_->isVisible());

  // The bare widget's menu has neither entry.
  PreviewPrintWidget bare(main_);
  bare.resize(600, 500);
  bare.show();
  bare.control().setCurrentX(1440);
  bare.control().PreviewText("Bare", false);
  MenuEntries bareEntries;
  RunScripted(bare.control(),
              {[&] {
                 if (!bare.picture().isEnabled()) return false;
                 QTimer::singleShot(0, [&] { bareEntries = PictureMenuEntries(&bare.picture()); });
                 return true;
               },
               [&] {
                 if (bareEntries.empty()) return false;
                 bare.closePreview();
                 return true;
               }},
              [&] { bare.closePreview(); });
  EXPECT_FALSE(bareEntries.count("PageSetup"));
  EXPECT_FALSE(bareEntries.count("QtPrint"));
}

// Qt's print dialog chosen from the menu, answered "Print to File (PDF)" with the pages
// "1-2,4": one file with those pages, each on its section's paper.
TEST_F(DialogRecordingWhenAsked, QtsPrintDialogPrintsThePagesChosenIntoOneFile) {
  QObject::connect(dialog_, &PreviewPrintDialog::paintRequested, [&](PreviewPrint& c) {
    RecordPages(c, 3);
    c.NewSection();
    c.setPaperSize(9);
    c.setOrientation(2);
    c.setCurrentX(1440);
    c.setCurrentY(1440);
    c.PreviewText("Page4", false);
  });
  QSignalSpy saved(dialog_, &PreviewPrintDialog::pdfSaved);
  const QString file = dir_.filePath("chosen.pdf");
  PrintDialogAnswer answer;
  answer.file = file;
  answer.pages = QStringLiteral("1-2,4");
  answer.copies = 2;
  answer.collate = true;
  bool answered = false;
  dialog_->setQtPrintDialogHandler(
      [&](QPrintDialog* d) { answered = AnswerPrintDialog(d, answer); });
  bool menuChosen = false;
  RunExec({
      [&] {
        if (!shows(1, 4)) return false;
        QTimer::singleShot(0, [&] {
          menuChosen = ChooseFromPictureMenu(&dialog_->widget().picture(), "QtPrint");
        });
        return true;
      },
      [&] {
        if (saved.isEmpty() || !shows(1, 4)) return false;
        dialog_->closePreview();
        return true;
      },
  });
  EXPECT_TRUE(menuChosen);
  EXPECT_TRUE(answered);
  ASSERT_EQ(saved.count(), 1);
  EXPECT_EQ(saved.first().at(0).toString(), QFileInfo(file).absoluteFilePath());
  std::vector<QString> words;
  for (const PdfWord& w : pdfWords(file)) words.push_back(w.text);
  EXPECT_EQ(words, (std::vector<QString>{"Page1", "Page2", "Page4"}));
  const auto sheets = pdfPages(file);
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_LT(sheets[0].widthPoints, sheets[0].heightPoints);
  EXPECT_GT(sheets[2].widthPoints, sheets[2].heightPoints) << "page 4 on A4 landscape";
  EXPECT_NEAR(sheets[2].widthPoints, paper::PaperSizeTwips(9).height / 20, 0.5);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(QDir(dir_.path()).entryList({"chosen*"}, QDir::Files).size(), 1)
      << "no other file of the choice";
}

}  // namespace
}  // namespace folivex::qt::testing
