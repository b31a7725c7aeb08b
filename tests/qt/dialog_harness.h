// A preview dialog over a host's main window, printing to PDF files in the test's own folder and
// keeping its geometry in the folder's settings file: the document is recorded, EndDocument opens
// the dialog and the steps of a Script drive it while the preview loop waits. The message boxes
// the dialog's host would show are kept in boxes_.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/preview_print_widget.h"
#include "pagefiles/store_handles.h"
#include "preview_script.h"
#include "test_folder.h"

namespace folivex::qt::testing {

// A host's main window, shown, holding a bare widget that prints to printer.
inline PreviewPrintWidget& ShowWidgetIn(QMainWindow& window, const PrinterDestination& printer) {
  auto* widget = new PreviewPrintWidget(&window, printer);
  window.setCentralWidget(widget);
  window.resize(900, 700);
  window.show();
  return *widget;
}

class DialogHarness : public TestFolder {
 public:
  ~DialogHarness() override { delete main_; }

  // A host's main window, shown, and a new preview dialog over it (the last one is deleted).
  PreviewPrintDialog& OpenDialog(QSize hostSize = QSize(640, 480)) {
    delete main_;
    main_ = new QMainWindow;
    main_->resize(hostSize);
    main_->show();
    dialog_ = new PreviewPrintDialog(
        main_, PrinterDestination::pdfFiles(dir_.filePath("print.pdf").toStdString()));
    dialog_->setSettings(&settings_);
    dialog_->widget().host().setMessageBoxHandler(
        [this](const std::string& t) { boxes_.push_back(t); });
    return *dialog_;
  }

  PreviewPrint& control() { return dialog_->control(); }
  PreviewPrintWidget& widget() { return dialog_->widget(); }
  template <class T = QWidget>
  T* child(const char* name) {
    return qobject_cast<T*>(dialog_->widget().child(name));
  }
  // Page n of the document is on the picture and the window waits for the user.
  bool showing(int page) {
    return dialog_ && dialog_->isVisible() && control().windowEvents().page() == page &&
           widget().picture().isEnabled() &&
           child<QLineEdit>("Pages")->text().trimmed().startsWith(QString::number(page) + "/");
  }

  // Pages with a box and a line of text each.
  void RecordPages(int n) {
    for (int p = 1; p <= n; ++p) {
      if (p > 1) control().NewPage();
      control().PreviewLine(1440, 1440, 4320, 2880, 0, "B");
      control().setCurrentX(1440);
      control().setCurrentY(4000);
      control().PreviewText("Page " + std::to_string(p), false);
    }
  }

  void RunPreview(std::vector<std::function<bool()>> steps) {
    RunScripted(control(), std::move(steps), [this] {
      if (dialog_) dialog_->closePreview();
    });
  }

  QPointer<QMainWindow> main_;
  QPointer<PreviewPrintDialog> dialog_;
  std::vector<std::string> boxes_;
};

}  // namespace folivex::qt::testing
