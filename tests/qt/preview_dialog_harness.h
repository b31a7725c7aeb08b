// A preview over a host's main window, either in a PreviewPrintDialog (modal, as the README
// recommends) or as a bare PreviewPrintWidget in the main window itself: the document is recorded,
// EndDocument runs and the steps of a Script drive the preview while its loop waits.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>

#include "dialog_harness.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/preview_print_widget.h"
#include "pagefiles/store_handles.h"
#include "preview_script.h"

namespace folivex::qt::testing {

// Where a key goes: the open menu, else the widget with the focus.
inline QWidget* KeyTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  return QApplication::focusWidget();
}

inline void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = KeyTarget();
  ASSERT_NE(target, nullptr) << "no widget has the focus";
  QTest::keyClick(target, key, mods);
}

// A key whose handling waits in a loop of its own (a menu, a dialog): pressed from the event
// loop, so that the step pressing it returns first.
inline void KeySoon(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTimer::singleShot(0, [key, mods] { Key(key, mods); });
}

class PreviewOverMainWindow : public DialogHarness {
 public:
  explicit PreviewOverMainWindow(bool inDialog) : inDialog_(inDialog) {
    if (inDialog_) {
      widget_ = &OpenDialog(QSize(900, 700)).widget();
    } else {
      main_ = new QMainWindow;
      widget_ = &ShowWidgetIn(
          *main_, PrinterDestination::pdfFiles(dir_.filePath("print.pdf").toStdString()));
      widget_->host().setMessageBoxHandler([this](const std::string& t) { boxes_.push_back(t); });
    }
    QApplication::setActiveWindow(main_);
  }

  PreviewPrint& control() { return widget_->control(); }
  PreviewPrintWidget& widget() { return *widget_; }
  // The preview's own window: the dialog, or the main window holding the bare widget.
  QWidget* previewWindow() { return widget_->window(); }
  template <class T>
  T* child(const char* name) {
    return qobject_cast<T*>(widget_->child(name));
  }
  QString pages() { return child<QLineEdit>("Pages")->text(); }
  // Page n is on the picture and the preview waits for the user.
  bool showing(int page) {
    return control().windowEvents().page() == page && widget_->picture().isEnabled() &&
           pages().trimmed().startsWith(QString::number(page) + "/") &&
           previewWindow()->isVisible();
  }
  // The same, with the preview's window the active one, where the keyboard's keys go (the
  // headless platform has no window manager to activate a window shown).
  bool showingInFront(int page) {
    if (!showing(page)) return false;
    if (QApplication::activeWindow() == previewWindow()) return true;
    QApplication::setActiveWindow(previewWindow());
    return false;
  }
  QString focusName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("(nothing)");
  }

  // Pages with the text "Page n" and a body of their own; "needle" on page lastNeedle only.
  void RecordPages(int n, int needlePage = 0) {
    control().setDrawMode(13);
    for (int p = 1; p <= n; ++p) {
      if (p > 1) control().NewPage();
      control().PreviewLine(1440, 1440 + (p % 7) * 500, 4320, 2880 + (p % 7) * 500, 0, "BF");
      control().setCurrentX(1440);
      control().setCurrentY(9000);
      control().PreviewText("Page " + std::to_string(p), true);
      control().PreviewText(p == needlePage ? "A needle in the hay" : "Only hay here", true);
    }
  }

  void RunPreview(std::vector<std::function<bool()>> steps) {
    RunScripted(control(), std::move(steps), [this] {
      if (auto* close = child<QAbstractButton>("Command2")) close->click();
    });
  }

  bool inDialog_;
  PreviewPrintWidget* widget_ = nullptr;
};

// Run once with the preview in its dialog and once as the bare widget.
class InDialogAndBare : public ::testing::TestWithParam<bool>, public PreviewOverMainWindow {
 public:
  InDialogAndBare() : PreviewOverMainWindow(GetParam()) {}
};

inline std::string DialogOrBare(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "InTheDialog" : "InTheBareWidget";
}

}  // namespace folivex::qt::testing
