// A preview window in a main window, for the tests of the widget's extras (keys, wheel, fit,
// menu, thumbnails, find, pages drawn ahead): the document is recorded, EndDocument runs and
// the steps of a Script drive the window while the preview loop waits.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "dialog_harness.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_host.h"
#include "pagefiles/store_handles.h"
#include "preview_script.h"
#include "qt/viewer/find_bar.h"
#include "test_folder.h"

namespace folivex::qt::testing {

// Counts the pages played onto the picture.
class PlayCounter : public PreviewListener {
 public:
  void pageShown(std::int32_t, std::int32_t) override { ++plays; }
  int plays = 0;
};

// The window and its helpers; PreviewExtrasTest is the fixture made of it.
class PreviewHarness : public TestFolder {
 public:
  // Prints to PDF files in a folder of its own unless told otherwise.
  explicit PreviewHarness(bool withPrinter = true) {
    window_ = new QMainWindow;
    widget_ = &ShowWidgetIn(*window_, withPrinter ? PrinterDestination::pdfFiles(
                                                        dir_.filePath("print.pdf").toStdString())
                                                  : PrinterDestination::none());
    QApplication::setActiveWindow(window_);
    widget_->host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
  }
  virtual ~PreviewHarness() { delete window_; }

  PreviewPrint& control() { return widget_->control(); }
  PicturePreview& picture() { return widget_->picture(); }
  template <class T>
  T* child(const char* name) {
    return qobject_cast<T*>(widget_->child(name));
  }
  QString pages() { return child<QLineEdit>("Pages")->text(); }
  QScrollBar* vbar() { return child<QScrollBar>("VScroll1"); }
  QScrollBar* hbar() { return child<QScrollBar>("HScroll1"); }
  QString zoomText() { return child<QComboBox>("ZoomList")->currentText(); }
  float zoom() { return control().windowEvents().zoom(); }
  // Page n of the document is on the picture and the window waits for the user.
  bool showing(int page) {
    return control().windowEvents().page() == page && picture().isEnabled() &&
           pages().trimmed().startsWith(QString::number(page) + "/");
  }
  void click(const char* name) { child<QAbstractButton>(name)->click(); }
  // Ctrl+F pressed on the picture, given the focus first; the find bar it opened (none before).
  FindBar* OpenFindBar() {
    picture().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&picture(), Qt::Key_F, Qt::ControlModifier);
    return widget_->findChild<FindBar*>();
  }

  // Letter pages with a black box at a place of its own and the text "Page n".
  void RecordPages(int n) {
    control().setDrawMode(13);
    for (int p = 1; p <= n; ++p) {
      if (p > 1) control().NewPage();
      control().PreviewLine(1440, 1440 + (p % 7) * 500, 4320, 2880 + (p % 7) * 500, 0, "BF");
      control().setCurrentX(1440);
      control().setCurrentY(12000);
      control().PreviewText("Page " + std::to_string(p), true);
    }
  }

  // Runs EndDocument with the script; fails if it did not get through it.
  void RunPreview(std::vector<std::function<bool()>> steps) {
    RunScripted(control(), std::move(steps), [this] { click("Command2"); });
  }

  QMainWindow* window_;
  PreviewPrintWidget* widget_;
  std::vector<std::string> boxes_;
};

class PreviewExtrasTest : public ::testing::Test, public PreviewHarness {};

}  // namespace folivex::qt::testing
