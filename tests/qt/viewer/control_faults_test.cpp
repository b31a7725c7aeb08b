// The control attacked through its public API on the real Qt realisation: windows destroyed
// while a preview waits, output records of an earlier choice, pages and values beyond what a
// page can carry, and page sizes set at the start of a section.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>

#include "dialog_harness.h"
#include "folivex/control_error.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_host.h"
#include "preview_script.h"
#include "qt_test_support.h"
#include "test_folder.h"

namespace folivex::qt::testing {
namespace {

class ControlFaults : public ::testing::Test, public TestFolder {
 protected:
  ControlFaults() {
    window_ = new QMainWindow;
    widget_ = &ShowWidgetIn(*window_, PrinterDestination::pdfFiles(pdfBase()));
    widget_->host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
    widget_->control().addPreviewErrorHandler([this] { ++reports_; });
  }
  ~ControlFaults() override {
    delete window_;  // a QPointer: nothing when the window deleted itself
  }

  std::string pdfBase() { return dir_.filePath("print.pdf").toStdString(); }
  PreviewPrint& control() { return widget_->control(); }
  template <class T>
  T* child(const char* name) {
    return qobject_cast<T*>(widget_->child(name));
  }
  QString pages() { return child<QLineEdit>("Pages")->text(); }
  void click(const char* name) { child<QAbstractButton>(name)->click(); }
  QStringList TempEntries() { return FolderEntries(dir_.filePath("tmp")); }
  void RecordPages(int n) {
    for (int p = 1; p <= n; ++p) {
      if (p > 1) control().NewPage();
      control().PreviewLine(1440, 1440, 4320, 2880, 0, "BF");
      control().setCurrentX(1440);
      control().setCurrentY(5000);
      control().PreviewText("Page " + std::to_string(p), true);
    }
  }
  void RunPreview(std::vector<std::function<bool()>> steps) {
    RunScripted(control(), std::move(steps), [this] {
      if (widget_) click("Command2");
    });
  }

  QPointer<QMainWindow> window_;
  QPointer<PreviewPrintWidget> widget_;
  std::vector<std::string> boxes_;
  int reports_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The window or the widget destroyed while EndDocument waits in the preview.

TEST_F(ControlFaults, AWindowDeletedOnCloseEndsThePreviewAndEndDocumentReturns) {
  window_->setAttribute(Qt::WA_DeleteOnClose);
  RecordPages(2);
  PreviewPrint& c = control();
  bool deleted = false;
  QObject::connect(widget_, &QObject::destroyed, [&] { deleted = true; });
  Script script({[&] {
    if (pages() != " 1/ 2") return false;
    window_->close();  // the title bar's close button, say
    return true;
  }});
  c.EndDocument();
  // The window went while EndDocument was still on the stack, and it returned all the same.
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
}

TEST_F(ControlFaults, TheWidgetDeletedLaterEndsThePreviewAndDeletesTheStore) {
  RecordPages(3);
  PreviewPrint& c = control();
  bool deleted = false;
  QObject::connect(widget_, &QObject::destroyed, [&] { deleted = true; });
  Script script({[&] {
    if (pages() != " 1/ 3") return false;
    widget_->deleteLater();
    return true;
  }});
  c.EndDocument();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
  // The window that held the widget stays: only the widget went.
  EXPECT_FALSE(window_.isNull());
}

// ---------------------------------------------------------------------------------------------
// Where a page goes is chosen by whoever plays it, never by an "Output" record on the page.

TEST_F(ControlFaults, AnOutputChosenForTheNextDocumentDoesNotStopPrintingFromThePreview) {
  // A first document printed, then the host goes back to the preview for the next one: that
  // "Output" record is the first record of the next document's page 1.
  control().setOutput(2);
  RecordPages(1);
  control().EndDocument();
  ASSERT_EQ(widget_->printer().writtenFiles().size(), 1u);
  control().setOutput(1);
  RecordPages(2);
  RunPreview({[&] {
                if (pages() != " 1/ 2" || !child<QAbstractButton>("Command1(0)")->isEnabled())
                  return false;
                click("Command1(0)");  // "Print Document"
                return true;
              },
              [&] {
                if (pages() != " 1/ 2") return false;
                click("Command2");
                return true;
              }});
  const auto& files = widget_->printer().writtenFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(pdfPages(QString::fromStdString(files[1])).size(), 2u);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ControlFaults, AnOutputSetWhileRecordingDoesNotRedirectThePreview) {
  RecordPages(1);
  control().setOutput(2);  // changed the host's mind half-way
  control().setCurrentY(6000);
  control().PreviewLine(1440, 7000, 9000, 8000, 0, "BF");
  control().setOutput(1);
  bool boxShown = false;
  RunPreview({[&] {
    if (pages() != " 1/ 1") return false;
    // The second box (1440..9000 x 7000..8000 twips) is on the picture, not on paper.
    const QImage& img = widget_->picture().image();
    boxShown = isDark(img.pixel(300, 500));
    click("Command2");
    return true;
  }});
  EXPECT_TRUE(boxShown);
  EXPECT_TRUE(widget_->printer().writtenFiles().empty());
}

// ---------------------------------------------------------------------------------------------
// Values a page file cannot carry, and pages larger than any paper.

TEST_F(ControlFaults, NonFiniteValuesAreRefusedAtTheCallAndNothingIsRecorded) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(PreviewPrint&)> call;
    std::int32_t number;
  };
  const std::int32_t methodFailure = static_cast<std::int32_t>(0x800402C8);
  const std::int32_t rejected = static_cast<std::int32_t>(0x80040265);
  const std::vector<Case> cases = {
      {"PreviewLine", [&](PreviewPrint& p) { p.PreviewLine(0, nan, 10, 10); }, methodFailure},
      {"PreviewLine", [&](PreviewPrint& p) { p.PreviewLine(0, 0, inf, 10); }, methodFailure},
      {"PreviewCircle", [&](PreviewPrint& p) { p.PreviewCircle(nan, 0, 10); }, methodFailure},
      {"PreviewCircle", [&](PreviewPrint& p) { p.PreviewCircle(0, 0, -inf); }, methodFailure},
      {"PreviewCircle",
       [&](PreviewPrint& p) {
         p.PreviewCircle(0, 0, 10, 0, AnyValue(0.0),
                         AnyValue(std::numeric_limits<double>::infinity()));
       },
       methodFailure},
      {"PreviewPSet", [&](PreviewPrint& p) { p.PreviewPSet(inf, 0, 1); }, methodFailure},
      {"CurrentX", [&](PreviewPrint& p) { p.setCurrentX(nan); }, rejected},
      {"CurrentY", [&](PreviewPrint& p) { p.setCurrentY(-inf); }, rejected},
      {"PageHeight", [&](PreviewPrint& p) { p.setPageHeight(inf); }, rejected},
      {"PageWidth", [&](PreviewPrint& p) { p.setPageWidth(nan); }, rejected},
  };
  control().PreviewText("kept", false);
  const float x = control().CurrentX();
  const float h = control().PageHeight();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    try {
      k.call(control());
      ADD_FAILURE() << "accepted";
    } catch (const ControlError& e) {
      EXPECT_EQ(e.number(), k.number);
    }
  }
  EXPECT_EQ(control().CurrentX(), x);
  EXPECT_EQ(control().PageHeight(), h);
  // The page plays without a single failure: nothing unreadable was written.
  RunPreview({[&] {
    if (pages() != " 1/ 1") return false;
    click("Command2");
    return true;
  }});
  EXPECT_EQ(reports_, 0);
}

TEST_F(ControlFaults, AFontSizeNoSurfaceTakesChangesNothing) {
  control().setFontSize(12);
  EXPECT_THROW(control().setFontSize(10000), ControlError);
  EXPECT_EQ(control().FontSize(), 12);
  EXPECT_EQ(control().font()->Size(), 12);
  control().PreviewText("page 1", false);
  control().NewPage();
  control().PreviewText("page 2 at 12 points", false);
  control().setOutput(2);
  control().EndDocument();
  ASSERT_EQ(widget_->printer().writtenFiles().size(), 1u);
  EXPECT_EQ(reports_, 0);
}

TEST_F(ControlFaults, PageSidesBeyondTwoHundredInchesAreRefused) {
  for (float twips : {288000.5f, 1e9f}) {
    SCOPED_TRACE(twips);
    try {
      control().setPageHeight(twips);
      ADD_FAILURE() << "height accepted";
    } catch (const ControlError& e) {
      EXPECT_EQ(e.source(), "Folivex - Set PageHeight ");
    }
    try {
      control().setPageWidth(twips);
      ADD_FAILURE() << "width accepted";
    } catch (const ControlError& e) {
      EXPECT_EQ(e.source(), "Folivex - Set PageWidth ");
    }
  }
  EXPECT_EQ(control().PageHeight(), 15840);
  EXPECT_EQ(control().PageWidth(), 12240);
  // Two hundred inches and small sizes stay accepted.
  EXPECT_NO_THROW(control().setPageHeight(288000));
  EXPECT_NO_THROW(control().setPageWidth(1));
}

TEST_F(ControlFaults, AHugePageIsShownAtTheLargestZoomThatFitsAndPrintedAtItsSize) {
  control().setPageWidth(100 * 1440);  // 100 x 150 inches: 9,600 x 14,400 pixels at 100%
  control().setPageHeight(150 * 1440);
  control().PreviewLine(1440, 1440, 100000, 200000, 0, "BF");
  QSize shown;
  QString zoomText;
  RunPreview({[&] {
                if (pages() != " 1/ 1") return false;
                shown = widget_->picture().image().size();
                zoomText = child<QComboBox>("ZoomList")->currentText();
                click("Command1(1)");  // "Print Page"
                return true;
              },
              [&] {
                if (pages() != " 1/ 1") return false;
                click("Command2");
                return true;
              }});
  EXPECT_LE(shown.width(), kLargestPictureSide);
  EXPECT_LE(shown.height(), kLargestPictureSide);
  EXPECT_LE(static_cast<long long>(shown.width()) * shown.height(), kLargestPicturePixels);
  // The largest whole percentage at which 9,600 x 14,400 pixels keep within 64 Mi pixels.
  EXPECT_EQ(zoomText, "69%");
  EXPECT_NEAR(shown.width(), 9600 * 0.69, 2);
  ASSERT_EQ(widget_->printer().writtenFiles().size(), 1u);
  auto sheets = pdfPages(QString::fromStdString(widget_->printer().writtenFiles()[0]));
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_NEAR(sheets[0].widthPoints, 7200, 1);
  EXPECT_NEAR(sheets[0].heightPoints, 10800, 1);
  EXPECT_TRUE(boxes_.empty());
}

// ---------------------------------------------------------------------------------------------
// The page size a host sets for a section is the size that section prints on.

TEST_F(ControlFaults, APageSizeSetAtTheStartOfASectionIsThatSectionsSize) {
  control().PreviewText("letter", false);
  control().NewSection();
  control().setPageWidth(30000);
  control().setPageHeight(20000);
  control().PreviewText("wide", false);
  control().NewSection();
  control().setPageHeight(10000);
  control().setPageWidth(7200);
  control().PreviewText("small", false);
  control().setOutput(2);
  control().EndDocument();
  const auto& files = widget_->printer().writtenFiles();
  ASSERT_EQ(files.size(), 3u);
  struct Size {
    double w, h;
  };
  // A portrait section turns a wider page upright, on the preview and on paper alike.
  const Size expected[] = {{612, 792}, {1000, 1500}, {360, 500}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto sheets = pdfPages(QString::fromStdString(files[i]));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_NEAR(sheets[0].widthPoints, expected[i].w, 1);
    EXPECT_NEAR(sheets[0].heightPoints, expected[i].h, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// A page file that cannot be written out (a file-size limit stands in for a full disk).

TEST_F(ControlFaults, ALastPageThatCannotBeWrittenOutIsReportedAndTheOtherPagesPrint) {
  std::vector<std::string> lines;
  control().addPreviewErrorHandler(
      [&] { lines.push_back(control().ErrorDescription() + " | " + control().ErrorSource()); });
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old;
  limit.rlim_cur = 48 * 1024;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  RecordPages(10);
  control().NewPage();
  const std::string big(1000, 'x');
  for (int i = 0; i < 56; ++i) control().PreviewText(big, false);  // 56 KB: one write at the end
  control().setOutput(2);
  control().EndDocument();
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);

  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "Error occurred while writing data to page file Page11 | "
            "WriteStructured - System Error 61");
  const auto& files = widget_->printer().writtenFiles();
  ASSERT_EQ(files.size(), 1u);
  // Page 1, intact on disk, is printed; so is what page 11 kept.
  EXPECT_EQ(pdfPages(QString::fromStdString(files[0])).size(), 11u);
  bool page1 = false;
  for (const auto& w : pdfWords(QString::fromStdString(files[0]))) page1 |= w.text == "1";
  EXPECT_TRUE(page1);
  EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
}

}  // namespace
}  // namespace folivex::qt::testing
