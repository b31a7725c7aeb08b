// The preview dialog over a page store that others tamper with or that holds more than usual: a
// page file deleted after it was recorded (as a cleaner of temporary files deletes it), and one
// page far larger than the others. The window must go on answering the user.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "folivex/qt/preview_print_dialog.h"
#include "pagefiles/store_handles.h"
#include "preview_script.h"

namespace folivex::qt::testing {
namespace {

struct Report {
  std::int32_t number;
  std::string description;
  std::string source;
};

class HostileStore : public ::testing::Test {
 protected:
  HostileStore() {
    oldTmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    QDir().mkpath(dir_.filePath("tmp"));
    ::setenv("TMPDIR", dir_.filePath("tmp").toLocal8Bit().constData(), 1);
    main_ = new QMainWindow;
    main_->resize(640, 480);
    main_->show();
    dialog_ = new PreviewPrintDialog(
        main_, PrinterDestination::pdfFiles(dir_.filePath("print.pdf").toStdString()));
    dialog_->setSettings(&settings_);
    widget().host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
    QObject::connect(&widget(), &PreviewPrintWidget::previewError, [this] {
      reports_.push_back(
          {control().ErrorNumber(), control().ErrorDescription(), control().ErrorSource()});
    });
  }
  ~HostileStore() override {
    delete main_;
    pagefiles::WaitForStoreDeletions();
    ::setenv("TMPDIR", oldTmp_.c_str(), 1);
  }

  PreviewPrintWidget& widget() { return dialog_->widget(); }
  PreviewPrint& control() { return dialog_->control(); }
  QWidget* child(const char* name) { return widget().child(name); }
  QString pages() { return qobject_cast<QLineEdit*>(child("Pages"))->text(); }
  // The page is on the picture and the window waits for the user.
  bool shows(const char* text) {
    return dialog_->isVisible() && pages() == text && child("Next1")->isEnabled() &&
           child("Preview")->isEnabled();
  }
  // A click of the user on a control of the window.
  void Click(const char* name) { QTest::mouseClick(child(name), Qt::LeftButton); }

  void RecordPages(int n) {
    for (int p = 1; p <= n; ++p) {
      if (p > 1) control().NewPage();
      control().setCurrentX(1440);
      control().setCurrentY(1440);
      control().PreviewText("Page " + std::to_string(p), false);
    }
  }
  // The file of a recorded page in the document's store.
  std::filesystem::path PageFile(int page) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(dir_.filePath("tmp").toStdString()))
      if (entry.path().filename() == "Page" + std::to_string(page) &&
          entry.path().parent_path().filename() == "PreviewTempDirectory$$")
        return entry.path();
    return {};
  }

  void RunPreview(std::vector<std::function<bool()>> steps) {
    RunScripted(control(), std::move(steps), [this] {
      if (dialog_) dialog_->closePreview();
    });
  }

  QTemporaryDir dir_;
  std::string oldTmp_;
  QSettings settings_{dir_.filePath("settings.ini"), QSettings::IniFormat};
  QPointer<QMainWindow> main_;
  QPointer<PreviewPrintDialog> dialog_;
  std::vector<std::string> boxes_;
  std::vector<Report> reports_;
};

// The page that cannot be opened is reported once and shown empty under its number; the user
// goes on from it with the buttons and the keys, and comes back to it the same way.
TEST_F(HostileStore, APageWhoseFileIsGoneIsReportedAndTheUserGoesOn) {
  RecordPages(5);
  int waited = 0;
  RunPreview({
      [&] {
        if (!shows(" 1/ 5")) return false;
        const std::filesystem::path page3 = PageFile(3);
        EXPECT_FALSE(page3.empty());
        std::filesystem::remove(page3);
        Click("Next1");
        return true;
      },
      [&] {
        if (!shows(" 2/ 5")) return false;
        Click("Next1");
        return true;
      },
      [&] {
        // Reported at once; the window is then given back to the user (a few passes of the
        // event loop at most, not the script's whole patience).
        if (reports_.empty() && ++waited < 20) return false;
        if (!shows(" 3/ 5") && ++waited < 20) return false;
        EXPECT_TRUE(shows(" 3/ 5"))
            << pages().toStdString() << " Next enabled " << child("Next1")->isEnabled();
        EXPECT_EQ(control().windowEvents().page(), 3);
        for (const char* name : {"First", "Previous", "Next1", "Last", "ZoomList", "Command1(0)",
                                 "Command1(1)", "Preview", "NextPage", "Pages", "Command2"})
          EXPECT_TRUE(child(name)->isEnabled()) << name;
        Click("Next1");
        return true;
      },
      [&] {
        if (!shows(" 4/ 5")) return false;
        child("Preview")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(child("Preview"), Qt::Key_PageUp);
        return true;
      },
      [&] {
        if (!shows(" 3/ 5")) return false;
        QTest::keyClick(child("Preview"), Qt::Key_PageUp);
        return true;
      },
      [&] {
        if (!shows(" 2/ 5")) return false;
        dialog_->closePreview();
        return true;
      },
  });
  // Each visit to the page is one report of its own, and nothing else was reported.
  ASSERT_EQ(reports_.size(), 2u);
  for (const Report& r : reports_) {
    EXPECT_EQ(static_cast<std::uint32_t>(r.number), 0x80040266u);
    EXPECT_EQ(r.description, "Cannot open temporary data storage");
    EXPECT_EQ(r.source, "ShowPage - Page 3");
  }
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace folivex::qt::testing
