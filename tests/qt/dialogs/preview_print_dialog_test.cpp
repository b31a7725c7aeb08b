// The preview in a dialog of its own, opened over a host's main window, and the signals and
// slots of the widget and the dialog.
#include "folivex/qt/preview_print_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "dialog_harness.h"
#include "preview_script.h"

namespace folivex::qt::testing {
namespace {

class PreviewDialog : public ::testing::Test, public DialogHarness {
 protected:
  // A host's main window, shown, and a preview dialog over it.
  PreviewPrintDialog& OpenDialog(bool deleteOnClose) {
    DialogHarness::OpenDialog();
    main_->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    return *dialog_;
  }

  QString pages() { return child<QLineEdit>("Pages")->text(); }
  bool shows(const char* text) {
    return dialog_->isVisible() && pages() == text && child("Next1")->isEnabled();
  }
  void click(const char* name) { child<QAbstractButton>(name)->click(); }

  void RunPreview(std::vector<std::function<bool()>> steps) {
    RunScripted(control(), std::move(steps), [this] {
      if (dialog_) click("Command2");
    });
  }

  // The store lives under TMPDIR while a document is recorded.
  QStringList TempEntries() { return FolderEntries(dir_.filePath("tmp")); }
};

// However the user closes the preview, the dialog closes and the host's window stays, also a
// window that is deleted when it closes.
TEST_F(PreviewDialog, ClosingThePreviewClosesTheDialogOnlyAndEndDocumentReturns) {
  struct Case {
    const char* how;
    bool deleteOnClose;
    std::function<void(PreviewPrintDialog&)> close;
  };
  const std::vector<Case> cases = {
      {"Close button", false, [](PreviewPrintDialog& d) { d.closePreview(); }},
      {"Close button", true,
       [](PreviewPrintDialog& d) {
         qobject_cast<QAbstractButton*>(d.widget().child("Command2"))->click();
       }},
      {"title bar", true, [](PreviewPrintDialog& d) { d.close(); }},
      {"Escape", false, [](PreviewPrintDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.how) + (k.deleteOnClose ? ", deleted on close" : ""));
    OpenDialog(k.deleteOnClose);
    RecordTextPages(control(), 3);
    EXPECT_FALSE(TempEntries().isEmpty()) << "the document's store";
    bool wasOpen = false;
    RunPreview({[&] {
      if (!shows(" 1/ 3")) return false;
      wasOpen = dialog_->isVisible() && main_->isVisible();
      k.close(*dialog_);
      return true;
    }});
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wasOpen);
    ASSERT_TRUE(main_) << "the host's window was deleted";
    EXPECT_TRUE(main_->isVisible()) << "the host's window was closed";
    ASSERT_TRUE(dialog_);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(control().Page(), 0);
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
    EXPECT_TRUE(boxes_.empty());
    delete main_;
  }
}

TEST_F(PreviewDialog, OpensAtAWholePageOnTheScreenAndThenAtTheSizeItWasLeftAt) {
  OpenDialog(false);
  const QRect area = dialog_->screen()->availableGeometry();
  RecordTextPages(control(), 1);
  QSize opened;
  QRect frame;
  RunPreview({[&] {
    if (!shows(" 1/ 1")) return false;
    opened = dialog_->size();
    frame = dialog_->widget().child("Frame2")->geometry();
    dialog_->resize(500, 420);
    dialog_->move(40, 30);
    dialog_->closePreview();
    return true;
  }});
  EXPECT_EQ(opened, dialog_->initialSize());
  EXPECT_LE(opened.height(), area.height());
  EXPECT_LE(opened.width(), area.width());
  // The picture's frame, less its scroll bars (12 pixels each at 96 dpi), has the page's shape:
  // the whole Letter page fits it at one zoom.
  const double shown = double(frame.width() - 12) / (frame.height() - 12);
  EXPECT_NEAR(shown, 8.5 / 11, 0.02);
  EXPECT_LT(frame.height(), 1056) << "a Letter page at 100% would not fit the screen";

  // A new dialog on the same settings opens where the last one was left.
  delete main_;
  OpenDialog(false);
  RecordTextPages(control(), 1);
  QRect reopened;
  RunPreview({[&] {
    if (!shows(" 1/ 1")) return false;
    reopened = dialog_->geometry();
    dialog_->closePreview();
    return true;
  }});
  EXPECT_EQ(reopened.size(), QSize(500, 420));
}

TEST_F(PreviewDialog, APageLargerThanTheScreenAt100PercentStartsAtFitPageZoom) {
  OpenDialog(false);
  control().setPageHeight(3 * 15840);  // 33 inches: more than any screen at 100%
  RecordTextPages(control(), 1);
  int zoom = 0;
  QSize page, frameSize;
  QPoint at(-1, -1);
  bool barsHidden = false;
  RunPreview({[&] {
    if (!shows(" 1/ 1") || dialog_->widget().zoomPercent() == 100) return false;
    zoom = dialog_->widget().zoomPercent();
    page = dialog_->widget().picture().size();
    at = dialog_->widget().picture().pos();
    frameSize = dialog_->widget().child("Frame2")->size();
    barsHidden = dialog_->widget().child("VScroll1")->isHidden() &&
                 dialog_->widget().child("HScroll1")->isHidden();
    dialog_->closePreview();
    return true;
  }});
  EXPECT_GT(zoom, 0);
  EXPECT_LT(zoom, 100);
  // The whole page is in view: within the frame, from its top left corner, no bar over it.
  EXPECT_LE(page.width(), frameSize.width());
  EXPECT_LE(page.height(), frameSize.height());
  EXPECT_EQ(at, QPoint(0, 0));
  EXPECT_TRUE(barsHidden);
  // And as large as it fits: a percentage more is taller than the frame (12240 × 47520 twips at
  // 15 twips a pixel).
  EXPECT_GT(std::lround(47520.0 * (zoom + 1) / 100 / 15), frameSize.height());
}

// The slots drive the window as its buttons do, and the signals tell what it shows.
TEST_F(PreviewDialog, SlotsPageAndZoomAsTheButtonsDoAndTheSignalsFollow) {
  OpenDialog(false);
  RecordTextPages(control(), 3);
  QSignalSpy started(dialog_, &PreviewPrintDialog::previewStarted);
  QSignalSpy closed(dialog_, &PreviewPrintDialog::previewClosed);
  QSignalSpy pagesSeen(dialog_, &PreviewPrintDialog::currentPageChanged);
  QSignalSpy zooms(dialog_, &PreviewPrintDialog::zoomChanged);
  std::vector<std::string> order;
  QObject::connect(dialog_, &PreviewPrintDialog::previewStarted,
                   [&] { order.push_back("started"); });
  QObject::connect(dialog_, &PreviewPrintDialog::currentPageChanged, [&](int p, int n) {
    order.push_back(std::to_string(p) + "/" + std::to_string(n));
  });
  QObject::connect(dialog_, &PreviewPrintDialog::previewClosed, [&] { order.push_back("closed"); });
  // Before the preview the buttons are disabled, and so are their slots.
  dialog_->nextPage();
  EXPECT_EQ(control().Page(), 3);
  RunPreview({
      [&] {
        if (!shows(" 1/ 3")) return false;
        dialog_->previousPage();  // nothing before page 1
        dialog_->nextPage();
        return true;
      },
      [&] {
        if (!shows(" 2/ 3")) return false;
        dialog_->lastPage();
        return true;
      },
      [&] {
        if (!shows(" 3/ 3")) return false;
        dialog_->setCurrentPage(9);  // no such page: nothing
        dialog_->setCurrentPage(2);
        return true;
      },
      [&] {
        if (!shows(" 2/ 3")) return false;
        dialog_->firstPage();
        return true;
      },
      [&] {
        if (!shows(" 1/ 3")) return false;
        auto* zoom = qobject_cast<QComboBox*>(dialog_->widget().child("ZoomList"));
        zoom->setCurrentIndex(1);  // "50%", chosen by the user
        emit zoom->activated(1);
        return true;
      },
      [&] {
        if (zooms.isEmpty() || zooms.last()[0].toInt() != 50) return false;
        dialog_->closePreview();
        return true;
      },
  });
  EXPECT_EQ(order,
            (std::vector<std::string>{"started", "1/3", "2/3", "3/3", "2/3", "1/3", "closed"}));
  EXPECT_EQ(started.size(), 1);
  EXPECT_EQ(closed.size(), 1);
  // 100% as every preview starts, fit-page when a Letter page does not fit this screen at 100%,
  // then the user's 50%.
  ASSERT_GE(zooms.size(), 2);
  ASSERT_LE(zooms.size(), 3);
  EXPECT_EQ(zooms.first()[0].toInt(), 100);
  if (zooms.size() == 3) {
    EXPECT_LT(zooms[1][0].toInt(), 100);
  }
  EXPECT_EQ(zooms.last()[0].toInt(), 50);
  EXPECT_EQ(pagesSeen.size(), 5);
}

}  // namespace
}  // namespace folivex::qt::testing
