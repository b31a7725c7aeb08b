// The host calling back into the control while a preview or a print run goes on (from the
// widget's signals, from timers, from calls queued to the event loop): a second EndDocument, the
// host's window deleted, a second control's preview.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog_harness.h"
#include "folivex/control_error.h"
#include "folivex/errors.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/preview_print_widget.h"
#include "pagefiles/store_handles.h"
#include "preview_script.h"
#include "print_choice_support.h"
#include "qt_test_support.h"
#include "test_folder.h"

namespace folivex::qt::testing {
namespace {

// A call queued to the event loop: it runs at the next event processing (a print run's progress
// dialog processes events between pages, and lets such calls through).
void Queue(std::function<void()> call) {
  QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
}

// EndDocument called by the host; the error it raised, if it raised one.
std::optional<ControlError> EndDocumentRaised(PreviewPrint& control) {
  try {
    control.EndDocument();
  } catch (const ControlError& e) {
    return e;
  }
  return std::nullopt;
}

class PrintReentry : public ::testing::Test, public TestFolder {
 protected:
  PrintReentry() { made("out"); }
  ~PrintReentry() override {
    for (const QPointer<QWidget>& w : windows_) delete w;
  }

  // A host's main window holding a bare widget that prints into out/<name>.pdf.
  PreviewPrintWidget& OpenWidget(const char* name = "own") {
    auto* window = new QMainWindow;
    auto* widget = &ShowWidgetIn(*window, PrinterDestination::pdfFiles(Out(name)));
    windows_.emplace_back(window);
    Watch(*widget);
    return *widget;
  }
  // The preview in a dialog of its own over a host's main window (print dialog and progress
  // on, as the dialog has them).
  PreviewPrintDialog& OpenDialog() {
    auto* main = new QMainWindow;
    main->resize(640, 480);
    main->show();
    windows_.emplace_back(main);
    auto* dialog = new PreviewPrintDialog(main, PrinterDestination::pdfFiles(Out("own")));
    dialog->setSettings(&settings_);
    Watch(dialog->widget());
    return *dialog;
  }
  void Watch(PreviewPrintWidget& widget) {
    widget.host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
    QObject::connect(&widget, &PreviewPrintWidget::previewError, [this, w = &widget] {
      reports_.push_back(w->control().ErrorDescription() + " | " + w->control().ErrorSource());
    });
  }

  std::string Out(const char* name) {
    return dir_.filePath(QString("out/%1.pdf").arg(name)).toStdString();
  }
  QStringList OutFiles() {
    return QDir(dir_.filePath("out")).entryList(QDir::Files | QDir::Hidden);
  }
  QStringList TempEntries() {
    pagefiles::WaitForStoreDeletions();
    return FolderEntries(dir_.filePath("tmp"));
  }

  static void Record(PreviewPrint& control, int pages) {
    for (int p = 1; p <= pages; ++p) {
      if (p > 1) control.NewPage();
      control.setCurrentX(1440);
      control.setCurrentY(1440);
      control.PreviewText("Page" + std::to_string(p), false);
    }
  }
  static std::vector<std::string> Expected(int pages) {
    std::vector<std::string> texts;
    for (int p = 1; p <= pages; ++p) texts.push_back("Page" + std::to_string(p));
    return texts;
  }
  // The text of each page of a PDF.
  static std::vector<std::string> PageTexts(const std::string& file) {
    std::vector<std::string> texts;
    const QString f = QString::fromStdString(file);
    const auto n = pdfPages(f).size();
    for (std::size_t p = 1; p <= n; ++p) {
      const QString page = QString::number(p);
      texts.push_back(runTool(QStringLiteral(FOLIVEX_PDFTOTEXT), {"-f", page, "-l", page, f, "-"})
                          .simplified()
                          .toStdString());
    }
    return texts;
  }

  static QString Pages(PreviewPrintWidget& w) {
    return qobject_cast<QLineEdit*>(w.child("Pages"))->text();
  }
  // The preview shows the page and waits for the user.
  static bool Shows(PreviewPrintWidget& w, const char* pages) {
    return Pages(w) == pages && w.child("Command1(0)")->isEnabled();
  }
  static void Click(PreviewPrintWidget& w, const char* name) {
    QTest::mouseClick(w.child(name), Qt::LeftButton);
  }

  // Runs EndDocument while the steps run from a timer; a stuck script closes the preview.
  static void RunPreview(PreviewPrintWidget& w, std::vector<std::function<bool()>> steps) {
    QPointer<PreviewPrintWidget> alive(&w);
    RunScripted(w.control(), std::move(steps), [alive] {
      if (alive) alive->closePreview();
    });
  }

  std::vector<QPointer<QWidget>> windows_;
  std::vector<std::string> boxes_;
  std::vector<std::string> reports_;
};

constexpr std::int32_t kRefused = errors::kShowOrPrintFailed;

// ---------------------------------------------------------------------------------------------
// EndDocument while its own preview or print run goes on is refused; the run goes on unharmed.

TEST_F(PrintReentry, EndDocumentDuringItsOwnPrintRunIsRefusedAndEveryPageIsPrintedOnce) {
  constexpr int kPages = 6;
  enum class From { ProgressSlot, QueuedCall };
  struct Case {
    const char* how;
    bool dialog;  // the user's "Print Document" in the preview dialog, saved as a PDF
    From from;
  };
  for (const Case& k :
       {Case{"bare widget, printProgress slot", false, From::ProgressSlot},
        Case{"dialog, printProgress slot", true, From::ProgressSlot},
        Case{"dialog, call queued to the progress's events", true, From::QueuedCall}}) {
    SCOPED_TRACE(k.how);
    reports_.clear();
    boxes_.clear();
    PreviewPrintDialog* dialog = k.dialog ? &OpenDialog() : nullptr;
    PreviewPrintWidget& w = dialog ? dialog->widget() : OpenWidget(k.how);
    if (dialog) w.setPrintProgressDelay(0);
    Record(w.control(), kPages);
    const std::string saved = Out("saved");
    QFile::remove(QString::fromStdString(saved));
    std::optional<ControlError> refused;
    auto again = [&] { refused = EndDocumentRaised(w.control()); };
    // A queued call is posted at page 1: the progress dialog, shown at once, processes the
    // events there.
    QObject::connect(&w, &PreviewPrintWidget::printProgress, [&](int page, int) {
      if (k.from == From::ProgressSlot && page == 2) again();
      if (k.from == From::QueuedCall && page == 1) Queue(again);
    });
    QSignalSpy finished(&w, &PreviewPrintWidget::printingFinished);
    std::unique_ptr<ChoiceAnswerer> answerer;
    bool printed = false;
    RunPreview(w, {[&] {
                     if (!Shows(w, " 1/ 6")) return false;
                     if (dialog)
                       answerer = std::make_unique<ChoiceAnswerer>(
                           Answer{kSaveAsPdf, QString::fromStdString(saved), 0, 0, 0, true});
                     Click(w, "Command1(0)");  // "Print Document"
                     printed = true;
                     return true;
                   },
                   [&] {
                     // The preview goes on where it was.
                     if (!Shows(w, " 1/ 6")) return false;
                     Click(w, "Next1");
                     return true;
                   },
                   [&] {
                     if (!Shows(w, " 2/ 6")) return false;
                     Click(w, "Command2");
                     return true;
                   }});
    ASSERT_TRUE(printed);
    ASSERT_TRUE(refused.has_value()) << "EndDocument was not refused";
    EXPECT_EQ(refused->number(), kRefused);
    EXPECT_EQ(refused->source(), "Folivex - EndDocument");
    EXPECT_NE(refused->description().find("print run of this control is still in progress"),
              std::string::npos)
        << refused->description();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    const auto& files = w.printer().writtenFiles();
    const std::string file = dialog ? saved : (files.empty() ? std::string() : files.front());
    if (dialog) {
      EXPECT_TRUE(files.empty());
    } else {
      EXPECT_EQ(files.size(), 1u);
    }
    EXPECT_EQ(PageTexts(file), Expected(kPages));
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
    if (dialog) {
      EXPECT_EQ(boxes_.size(), 1u);  // "The document was saved as …"
    } else {
      EXPECT_TRUE(boxes_.empty());
    }
  }
}

TEST_F(PrintReentry, EndDocumentWhileItsPreviewWaitsIsRefusedAndThePreviewGoesOn) {
  PreviewPrintWidget& w = OpenWidget();
  Record(w.control(), 3);
  QSignalSpy started(&w, &PreviewPrintWidget::previewStarted);
  QSignalSpy closed(&w, &PreviewPrintWidget::previewClosed);
  // A second preview inside the first would wait in the script's own timer, which cannot fire
  // again meanwhile: it closes itself, and the test fails instead of hanging.
  QObject::connect(&w, &PreviewPrintWidget::previewStarted, [&] {
    if (started.size() < 2) return;  // the spy has heard this start already
    ADD_FAILURE() << "a second preview started";
    Queue([&] { w.control().windowEvents().closeClicked(); });
  });
  std::optional<ControlError> fromTimer, fromPageSlot;
  QObject::connect(&w, &PreviewPrintWidget::currentPageChanged, [&](int page, int) {
    if (page == 2) fromPageSlot = EndDocumentRaised(w.control());
  });
  RunPreview(w, {[&] {
                   if (!Shows(w, " 1/ 3")) return false;
                   fromTimer = EndDocumentRaised(w.control());  // the script's timer
                   Click(w, "Next1");
                   return true;
                 },
                 [&] {
                   if (!Shows(w, " 2/ 3")) return false;
                   Click(w, "Next1");
                   return true;
                 },
                 [&] {
                   if (!Shows(w, " 3/ 3")) return false;
                   Click(w, "Command2");
                   return true;
                 }});
  for (const auto* e : {&fromTimer, &fromPageSlot}) {
    ASSERT_TRUE(e->has_value()) << "EndDocument was not refused";
    EXPECT_EQ((*e)->number(), kRefused);
    EXPECT_NE((*e)->description().find("preview"), std::string::npos) << (*e)->description();
  }
  EXPECT_EQ(started.size(), 1);
  EXPECT_EQ(closed.size(), 1);
  EXPECT_EQ(w.control().LastPage(), 3);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
  EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
}

// EndDocument printing straight away (Output 2): called again from the run's signals, refused.
TEST_F(PrintReentry, EndDocumentDuringStraightPrintingIsRefusedAndTheDocumentIsPrintedOnce) {
  for (bool progress : {false, true}) {
    SCOPED_TRACE(progress ? "progress on" : "progress off");
    reports_.clear();
    PreviewPrintWidget& w = OpenWidget(progress ? "with" : "without");
    w.setPrintProgressEnabled(progress);
    w.setPrintProgressDelay(0);
    Record(w.control(), 5);
    w.control().setOutput(2);
    std::optional<ControlError> refused;
    QObject::connect(&w, &PreviewPrintWidget::printProgress, [&](int page, int) {
      if (progress && page == 1) Queue([&] { refused = EndDocumentRaised(w.control()); });
      if (!progress && page == 3) refused = EndDocumentRaised(w.control());
    });
    QSignalSpy finished(&w, &PreviewPrintWidget::printingFinished);
    w.control().EndDocument();
    ASSERT_TRUE(refused.has_value()) << "EndDocument was not refused";
    EXPECT_EQ(refused->number(), kRefused);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    ASSERT_EQ(w.printer().writtenFiles().size(), 1u);
    EXPECT_EQ(PageTexts(w.printer().writtenFiles().front()), Expected(5));
    EXPECT_EQ(w.control().LastPage(), 5);
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
  }
}

// ---------------------------------------------------------------------------------------------
// The host's window deleted while the preview or a print run goes on: EndDocument returns, the
// store is deleted, and the job being printed is abandoned (nothing of it is written).

TEST_F(PrintReentry, TheWindowDeletedDuringAPreviewOrAPrintRunEndsItAndEndDocumentReturns) {
  enum class When {
    PreviewStarted,
    PageChanged,
    ZoomChanged,
    RunStarted,
    RunPage,
    QueuedInRun,
    RunFinished,
    PreviewClosed,
    UnloadRequested
  };
  struct Case {
    const char* how;
    When when;
    int output;  // 1: "Print Document" pressed in the preview; 2: EndDocument printing
    bool progress;
  };
  const std::vector<Case> cases = {
      {"previewStarted slot", When::PreviewStarted, 1, false},
      {"currentPageChanged slot", When::PageChanged, 1, false},
      {"zoomChanged slot", When::ZoomChanged, 1, false},
      {"printingStarted slot", When::RunStarted, 1, false},
      {"printProgress slot", When::RunPage, 1, false},
      {"printProgress slot, progress on", When::RunPage, 1, true},
      {"queued call between pages, progress on", When::QueuedInRun, 1, true},
      {"printProgress slot, printing straight away", When::RunPage, 2, false},
      {"queued call, printing straight away", When::QueuedInRun, 2, true},
      // A run that has ended has handed its job on: the file stays, whole.
      {"printingFinished slot", When::RunFinished, 1, true},
      // After "Close".
      {"previewClosed slot", When::PreviewClosed, 1, false},
      {"the host's unloadRequested slot", When::UnloadRequested, 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.how);
    PreviewPrintWidget& w = OpenWidget(k.how);
    QPointer<QWidget> window = w.window();
    QPointer<PreviewPrintWidget> widget = &w;
    w.setPrintProgressEnabled(k.progress);
    w.setPrintProgressDelay(0);
    Record(w.control(), 4);
    PreviewPrint& control = w.control();
    if (k.output == 2) control.setOutput(2);
    auto deleteWindow = [window] { delete window; };
    switch (k.when) {
      case When::PreviewStarted:
        QObject::connect(&w, &PreviewPrintWidget::previewStarted, deleteWindow);
        break;
      case When::PageChanged:
        QObject::connect(&w, &PreviewPrintWidget::currentPageChanged, deleteWindow);
        break;
      case When::ZoomChanged:
        QObject::connect(&w, &PreviewPrintWidget::zoomChanged, deleteWindow);
        break;
      case When::RunStarted:
        QObject::connect(&w, &PreviewPrintWidget::printingStarted, deleteWindow);
        break;
      case When::RunPage:
        QObject::connect(&w, &PreviewPrintWidget::printProgress, [=](int page, int) {
          if (page == 2) deleteWindow();
        });
        break;
      case When::RunFinished:
        QObject::connect(&w, &PreviewPrintWidget::printingFinished, deleteWindow);
        break;
      case When::PreviewClosed:
        QObject::connect(&w, &PreviewPrintWidget::previewClosed, deleteWindow);
        break;
      case When::UnloadRequested:
        QObject::connect(&w.host(), &QtHost::unloadRequested, deleteWindow);
        break;
      case When::QueuedInRun:
        QObject::connect(&w, &PreviewPrintWidget::printProgress, [=](int page, int) {
          if (page == 1) Queue(deleteWindow);
        });
        break;
    }
    // The preview's script presses "Print Document" (or "Close") once the first page is shown;
    // it stops when the widget has gone.
    const bool closing = k.when == When::PreviewClosed || k.when == When::UnloadRequested;
    Script script({[&] {
      if (!widget) return true;
      if (!Shows(*widget, " 1/ 4")) return false;
      Click(*widget, closing ? "Command2" : "Command1(0)");
      return true;
    }});
    script.onStuck = [widget] {
      if (widget) widget->closePreview();
    };
    control.EndDocument();  // returns
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(widget.isNull());
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
    if (k.when == When::RunFinished) {
      ASSERT_EQ(OutFiles().size(), 1);
      EXPECT_EQ(PageTexts(dir_.filePath("out/" + OutFiles().front()).toStdString()), Expected(4));
      QFile::remove(dir_.filePath("out/" + OutFiles().front()));
    } else {
      // A run cut short leaves no file of its job.
      EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(", ").toStdString();
    }
    const QWidgetList tops = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(tops.begin(), tops.end(),
                             [](QWidget* t) { return qobject_cast<QProgressDialog*>(t); }));
  }
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The user saves the document as a PDF from the preview dialog, and the host's main window
// (which owns the dialog) is deleted while the progress shows.
TEST_F(PrintReentry, TheHostsWindowDeletedWhileTheDialogSavesAPdfLeavesNoFileAndReturns) {
  PreviewPrintDialog& dialog = OpenDialog();
  PreviewPrintWidget& w = dialog.widget();
  w.setPrintProgressDelay(0);
  Record(w.control(), 4);
  QPointer<QWidget> main = dialog.parentWidget();
  QPointer<PreviewPrintWidget> widget = &w;
  QObject::connect(&w, &PreviewPrintWidget::printProgress, [main](int page, int) {
    if (page == 1) Queue([main] { delete main; });
  });
  const QString saved = QString::fromStdString(Out("saved"));
  std::unique_ptr<ChoiceAnswerer> answerer;
  Script script({[&] {
    if (!widget) return true;
    if (!Shows(*widget, " 1/ 4")) return false;
    answerer = std::make_unique<ChoiceAnswerer>(Answer{kSaveAsPdf, saved, 0, 0, 0, true});
    Click(*widget, "Command1(0)");
    return true;
  }});
  script.onStuck = [widget] {
    if (widget) widget->closePreview();
  };
  dialog.control().EndDocument();  // returns
  ASSERT_TRUE(answerer && answerer->seen());
  EXPECT_TRUE(main.isNull());
  EXPECT_TRUE(widget.isNull());
  EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(", ").toStdString();
  EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// ---------------------------------------------------------------------------------------------
// While a print run holds the user's input back (its progress dialog), no preview can start, in
// any control of the application: nobody could answer it.

TEST_F(PrintReentry, NoPreviewStartsWhileAPrintRunHoldsBackTheUsersInput) {
  enum class From { ProgressSlot, QueuedCall };
  for (From from : {From::ProgressSlot, From::QueuedCall}) {
    SCOPED_TRACE(from == From::ProgressSlot ? "printProgress slot" : "queued call");
    PreviewPrintWidget& a = OpenWidget("a");
    a.setPrintProgressEnabled(true);
    a.setPrintProgressDelay(0);
    Record(a.control(), 4);
    PreviewPrintWidget& b = OpenWidget("b");
    Record(b.control(), 2);
    // A preview started under the run could never be answered; this one ends itself (a call
    // queued to the event loop gets through) so that the test fails instead of hanging.
    bool bStartedUnderTheRun = false;
    QPointer<PreviewPrintWidget> bAlive(&b);
    auto escape = QObject::connect(&b, &PreviewPrintWidget::previewStarted, [&] {
      bStartedUnderTheRun = true;
      Queue([bAlive] {
        if (bAlive) bAlive->control().windowEvents().closeClicked();
      });
    });
    std::optional<ControlError> refused;
    bool asked = false;
    auto startB = [&] {
      asked = true;
      refused = EndDocumentRaised(b.control());
    };
    QObject::connect(&a, &PreviewPrintWidget::printProgress, [&](int page, int) {
      if (asked) return;
      if (from == From::ProgressSlot && page == 2) startB();
      if (from == From::QueuedCall && page == 1) Queue(startB);
    });
    RunPreview(a, {[&] {
                     if (!Shows(a, " 1/ 4")) return false;
                     Click(a, "Command1(0)");
                     return true;
                   },
                   [&] {
                     if (!Shows(a, " 1/ 4")) return false;
                     Click(a, "Command2");
                     return true;
                   }});
    ASSERT_TRUE(asked);
    EXPECT_FALSE(bStartedUnderTheRun);
    ASSERT_TRUE(refused.has_value()) << "the preview was not refused";
    EXPECT_EQ(refused->number(), kRefused);
    EXPECT_EQ(refused->source(), "Folivex - EndDocument");
    EXPECT_NE(refused->description().find("holds back the user's input"), std::string::npos)
        << refused->description();
    ASSERT_EQ(a.printer().writtenFiles().size(), 1u);
    EXPECT_EQ(PageTexts(a.printer().writtenFiles().front()), Expected(4));
    // B's document is still there: once the run is over its preview runs as usual.
    QObject::disconnect(escape);
    RunPreview(b, {[&] {
                 if (!Shows(b, " 1/ 2")) return false;
                 Click(b, "Command2");
                 return true;
               }});
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(", ").toStdString();
  }
}

}  // namespace
}  // namespace folivex::qt::testing
