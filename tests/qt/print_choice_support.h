// Answering the print dialog of a preview from a test, as a user fills it in.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <string>

#include "folivex/qt/print_choice.h"

namespace folivex::qt::testing {

// What the user does in the dialog: the destination's entry ("Save as PDF…" or a queue), the
// file name, the copies and the pages (0, 0 for all), then "Print" or "Cancel".
struct Answer {
  QString destination;
  QString file;
  int copies = 0;
  int firstPage = 0;
  int lastPage = 0;
  bool print = true;
};

// Waits (from a timer) for the print dialog to open and answers it once. seen tells whether it
// was answered; offered gets the entries it offered and the one selected at first.
class ChoiceAnswerer {
 public:
  explicit ChoiceAnswerer(Answer answer) : answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tryAnswer(); });
    timer_.start(10);
  }
  bool seen() const { return seen_; }
  QStringList offered;
  QString selectedAtFirst;

 private:
  void tryAnswer() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<PrintChoiceDialog*>(w);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      timer_.stop();
      seen_ = true;
      auto* destination = dialog->findChild<QComboBox*>("Destination");
      for (int i = 0; i < destination->count(); ++i) offered << destination->itemText(i);
      selectedAtFirst = destination->currentText();
      destination->setCurrentIndex(destination->findText(answer_.destination));
      if (!answer_.file.isEmpty()) dialog->findChild<QLineEdit*>("FileName")->setText(answer_.file);
      dialog->findChild<QSpinBox*>("Copies")->setValue(answer_.copies);
      if (answer_.firstPage > 0) {
        dialog->findChild<QRadioButton*>("PageRange")->setChecked(true);
        dialog->findChild<QSpinBox*>("ToPage")->setValue(answer_.lastPage);
        dialog->findChild<QSpinBox*>("FromPage")->setValue(answer_.firstPage);
      }
      auto* buttons = dialog->findChild<QDialogButtonBox*>("Buttons");
      buttons->button(answer_.print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
      return;
    }
  }

  Answer answer_;
  QTimer timer_;
  bool seen_ = false;
};

inline const QString kSaveAsPdf = QStringLiteral("Save as PDF…");

}  // namespace folivex::qt::testing
