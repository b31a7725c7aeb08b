// Answering the dialogs a user meets in the preview dialog: the picture's context menu, Qt's page
// setup dialog and Qt's print dialog, each through its own widgets and real mouse clicks.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

namespace folivex::qt::testing {

// Clicks the dialog's OK button; false when it has none.
inline bool ClickOk(QDialog* dialog) {
  auto* box = dialog->findChild<QDialogButtonBox*>();
  QAbstractButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
  if (ok == nullptr || !ok->isEnabled()) return false;
  QTest::mouseClick(ok, Qt::LeftButton);
  return true;
}

// Opens the picture's context menu as a right click does and hands the open menu to act; returns
// once the menu has closed.
inline void WithPictureMenu(QWidget* picture, const std::function<void(QMenu*)>& act) {
  QTimer::singleShot(0, [act] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
      ADD_FAILURE() << "no menu open";
      return;
    }
    act(menu);
    if (menu->isVisible()) menu->close();
  });
  const QPoint at = picture->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, picture->mapToGlobal(at));
  QApplication::sendEvent(picture, &event);
}

// The entries of the picture's menu that have object names, each with whether it is enabled.
using MenuEntries = std::map<std::string, bool>;
inline MenuEntries PictureMenuEntries(QWidget* picture) {
  MenuEntries entries;
  WithPictureMenu(picture, [&](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (!a->objectName().isEmpty()) entries[a->objectName().toStdString()] = a->isEnabled();
    entries["(menu)"] = true;
  });
  return entries;
}

// Clicks the menu's entry of that object name; false when it is not there or disabled.
inline bool ChooseFromPictureMenu(QWidget* picture, const char* entry) {
  bool chosen = false;
  WithPictureMenu(picture, [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->objectName() != entry || !a->isEnabled()) continue;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      chosen = true;
      return;
    }
  });
  return chosen;
}

// Qt's page setup dialog answered with A4 and Landscape, then OK.
inline bool ChooseA4Landscape(QPageSetupDialog* setup) {
  auto* size = setup->findChild<QComboBox*>("pageSizeCombo");
  auto* landscape = setup->findChild<QRadioButton*>("landscape");
  if (size == nullptr || landscape == nullptr) {
    ADD_FAILURE() << "no paper size or orientation";
    setup->reject();
    return false;
  }
  int a4 = -1;
  for (int i = 0; i < size->count(); ++i)
    if (size->itemText(i) == QLatin1String("A4")) a4 = i;
  if (a4 < 0) {
    ADD_FAILURE() << "no A4";
    setup->reject();
    return false;
  }
  size->setCurrentIndex(a4);
  // On its round indicator: a radio button takes a click on its indicator and its text only.
  QTest::mouseClick(landscape, Qt::LeftButton, {}, QPoint(6, landscape->height() / 2));
  if (!landscape->isChecked()) {
    ADD_FAILURE() << "Landscape not chosen";
    setup->reject();
    return false;
  }
  if (!ClickOk(setup)) {
    ADD_FAILURE() << "no OK button";
    setup->reject();
    return false;
  }
  return true;
}

// What a user chooses in Qt's print dialog.
struct PrintDialogAnswer {
  QString queue;  // a queue of the printing system, or
  QString file;   // "Print to File (PDF)" into this file
  QString pages;  // "1-3,7"; empty for all pages
  int copies = 1;
  bool collate = true;
  bool duplexLong = false;
  bool grayscale = false;
};

// Answers Qt's print dialog through its widgets and presses Print (its OK button); false, with
// the dialog cancelled, when one of them is not there.
inline bool AnswerPrintDialog(QPrintDialog* dialog, const PrintDialogAnswer& answer) {
  auto fail = [&](const char* what) {
    ADD_FAILURE() << "Qt's print dialog: " << what;
    dialog->reject();
    return false;
  };
  auto* printers = dialog->findChild<QComboBox*>("printers");
  if (printers == nullptr) return fail("no printers list");
  int entry = -1;
  for (int i = 0; i < printers->count(); ++i) {
    const QString text = printers->itemText(i);
    if (answer.file.isEmpty() ? text == answer.queue : text.contains(QLatin1String("(PDF)")))
      entry = i;
  }
  if (entry < 0) return fail("the printer is not listed");
  printers->setCurrentIndex(entry);
  if (!answer.file.isEmpty()) {
    auto* name = dialog->findChild<QLineEdit*>("filename");
    if (name == nullptr) return fail("no file name");
    name->setText(answer.file);
  }
  if (!answer.pages.isEmpty()) {
    auto* pages = dialog->findChild<QRadioButton*>("pagesRadioButton");
    auto* range = dialog->findChild<QLineEdit*>("pagesLineEdit");
    if (pages == nullptr || range == nullptr) return fail("no page ranges");
    pages->setChecked(true);
    range->setText(answer.pages);
  }
  auto* copies = dialog->findChild<QSpinBox*>("copies");
  auto* collate = dialog->findChild<QCheckBox*>("collate");
  if (copies == nullptr || collate == nullptr) return fail("no copies");
  copies->setValue(answer.copies);
  collate->setChecked(answer.collate);
  if (answer.duplexLong) {
    auto* duplex = dialog->findChild<QRadioButton*>("duplexLong");
    if (duplex == nullptr || !duplex->isEnabled()) return fail("no two-sided printing");
    duplex->setChecked(true);
  }
  if (answer.grayscale) {
    auto* grey = dialog->findChild<QRadioButton*>("grayscale");
    if (grey == nullptr || !grey->isEnabled()) return fail("no grayscale");
    grey->setChecked(true);
  }
  if (!ClickOk(dialog)) return fail("no Print button");
  return true;
}

}  // namespace folivex::qt::testing
