// Forms saved with values the control cannot use, loaded the two ways a Qt host loads them: from
// a settings file through SettingsPropertyBag, or as the properties of a form being built (what
// uic's code and QUiLoader do). Such a value is refused as one that cannot be converted, with
// the message box of a failed loading, and the next document's preview shows its pages without
// a report.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGlobal>
#include <cstdlib>
#include <memory>

#include "folivex/errors.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/qt_host.h"
#include "folivex/qt/settings_property_bag.h"
#include "preview_script.h"
#include "support/message_box_answerer.h"
#include "test_folder.h"

namespace folivex::qt::testing {
namespace {

// A value as a settings file holds it (its text and its type) and as a form's property holds it.
struct Unusable {
  const char* key;
  const char* text;
  double number;
};

const std::vector<Unusable> kUnusable = {
    {"PageHeight", "nan", qQNaN()}, {"PageHeight", "1e30", 1e30}, {"PageWidth", "inf", qInf()},
    {"PageWidth", "-inf", -qInf()}, {"PageWidth", "3e6", 3e6},    {"FontSize", "1e9", 1e9},
    {"FontSize", "nan", qQNaN()},   {"FontSize", "0", 0},         {"FontSize", "2049", 2049},
    {"PageHeight", "0", 0},         {"PageWidth", "-100", -100},
};

using folivex::testing::BoxAnswerer;

class SavedProperties : public ::testing::Test, public TestFolder {
 protected:
  SavedProperties() {
    main_ = new QMainWindow;
    main_->resize(640, 480);
    main_->show();
  }
  ~SavedProperties() override { delete main_; }

  PrinterDestination Printer() {
    return PrinterDestination::pdfFiles(dir_.filePath("print.pdf").toStdString());
  }

  // Records two pages and shows both in the dialog's preview; counts the reports meanwhile.
  void PreviewTwoPages(PreviewPrintDialog& dialog) {
    PreviewPrint& control = dialog.control();
    RecordTextPages(control, 2);
    QSignalSpy reports(&dialog.widget(), &PreviewPrintWidget::previewError);
    auto shows = [&](const char* text) {
      auto* pages = qobject_cast<QLineEdit*>(dialog.widget().child("Pages"));
      return dialog.isVisible() && pages->text() == text &&
             dialog.widget().child("Previous")->isEnabled();
    };
    RunScripted(control,
                {[&] {
                   if (!shows(" 1/ 2")) return false;
                   qobject_cast<QAbstractButton*>(dialog.widget().child("Next1"))->click();
                   return true;
                 },
                 [&] {
                   if (!shows(" 2/ 2")) return false;
                   dialog.closePreview();
                   return true;
                 }},
                [&] { dialog.closePreview(); });
    EXPECT_EQ(reports.count(), 0) << control.ErrorSource() << " | " << control.ErrorDescription();
  }

  // What a control that refused value at loading holds: the failure of loading, and the
  // starting values of the key refused.
  static void ExpectRefused(PreviewPrint& control, const std::vector<std::string>& boxes) {
    EXPECT_EQ(boxes, std::vector<std::string>{"ReadProperties Error 6 Overflow"});
    EXPECT_EQ(control.ErrorNumber(), errors::kReadPropertiesFailed);
    EXPECT_EQ(control.ErrorSource(), "ReadProperties");
    EXPECT_EQ(control.PageHeight(), 15840);
    EXPECT_EQ(control.PageWidth(), 12240);
    EXPECT_EQ(control.FontSize(), 10);
  }

  QPointer<QMainWindow> main_;
};

TEST_F(SavedProperties, AValueFromASettingsFileThatNoSetterTakesIsRefused) {
  for (const Unusable& bad : kUnusable) {
    SCOPED_TRACE(std::string(bad.key) + " " + bad.text);
    const QString file = dir_.filePath("form.ini");
    QFile::remove(file);
    {
      // As a settings file holds a number the bag wrote; the file may have been edited since.
      QSettings written(file, QSettings::IniFormat);
      written.setValue(QString("Report/") + bad.key, bad.text);
      written.setValue(QString("Report/") + bad.key + ".type", "double");
    }
    QSettings settings(file, QSettings::IniFormat);
    SettingsPropertyBag bag(settings, "Report");
    BoxAnswerer boxes;
    auto dialog = std::make_unique<PreviewPrintDialog>(main_, Printer(), &bag);
    ExpectRefused(dialog->control(), boxes.texts);
    PreviewTwoPages(*dialog);
  }
}

TEST_F(SavedProperties, AFormPropertyThatNoSetterTakesIsRefused) {
  for (const Unusable& bad : kUnusable) {
    SCOPED_TRACE(std::string(bad.key) + " " + bad.text);
    auto dialog = std::make_unique<PreviewPrintDialog>(main_, Printer());
    std::vector<std::string> boxes;
    dialog->widget().host().setMessageBoxHandler(
        [&](const std::string& text) { boxes.push_back(text); });
    // As uic's code sets a form's properties: the control reads them together once the event
    // loop runs.
    dialog->widget().setProperty(bad.key, bad.number);
    dialog->widget().setProperty("DrawWidth", 2);
    QApplication::processEvents();
    ExpectRefused(dialog->control(), boxes);
    PreviewTwoPages(*dialog);
  }
}

// In design mode (as in Qt Designer) every change of a property reads the whole form again: a
// value refused there is told, and the form's other values stay as they were.
TEST_F(SavedProperties, AValueRefusedInDesignModeLeavesTheFormsOtherValues) {
  PreviewPrintWidget widget(main_, PrinterDestination::none());
  widget.host().setUserMode(false);
  std::vector<std::string> boxes;
  widget.host().setMessageBoxHandler([&](const std::string& text) { boxes.push_back(text); });
  widget.setProperty("DrawMode", 13);
  widget.setProperty("PageWidth", 14000.0);
  widget.setProperty("FontSize", 12.0);
  QApplication::processEvents();
  ASSERT_TRUE(boxes.empty());
  for (const Unusable& bad : kUnusable) {
    SCOPED_TRACE(std::string(bad.key) + " " + bad.text);
    boxes.clear();
    widget.setProperty(bad.key, bad.number);
    QApplication::processEvents();
    EXPECT_EQ(boxes, std::vector<std::string>{"ReadProperties Error 6 Overflow"});
    EXPECT_EQ(widget.property("DrawMode").toInt(), 13);
    EXPECT_EQ(widget.property("PageWidth").toDouble(), 14000.0);
    EXPECT_EQ(widget.property("FontSize").toDouble(), 12.0);
    EXPECT_EQ(widget.property("PageHeight").toDouble(), 15840.0);
  }
}

}  // namespace
}  // namespace folivex::qt::testing
