/*
 * Builds the modal dialog that asks where and what to print, and turns the answers into a
 * PrintChoice. The constructor fills the widgets from its Options and connects them, and
 * updateParts() then keeps the file and range fields enabled to match the destination and the
 * radio buttons. The data of the selected destination entry, not its text, decides between a PDF
 * file and a queue. The answers live in the widgets, so choice() has to be read before the dialog
 * is deleted.
 */
#include "folivex/qt/print_choice.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "qt/viewer/accessibility.h"

namespace folivex::qt {

namespace {
// The entry of "Save as PDF…" carries no queue: its data is this marker.
const QString kPdfEntry = QStringLiteral("\x01pdf");
}  // namespace

PrintChoiceDialog::PrintChoiceDialog(const Options& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setObjectName("PrintChoiceDialog");
  setWindowTitle(options.pageRange ? tr("Print Document") : tr("Print Page"));
  setModal(true);

  destination_ = new QComboBox(this);
  destination_->setObjectName("Destination");
  for (const std::string& queue : options.printers) {
    const QString name = QString::fromStdString(queue);
    destination_->addItem(name, name);
  }
  destination_->addItem(tr("Save as PDF…"), kPdfEntry);
  // The PDF entry comes last and is selected when there are no queues. Otherwise the default queue
  // is, or the first one when the default is not listed: with queues "a" and "b", default "b"
  // gives 1 and an unknown default gives 0.
  int selected = destination_->count() - 1;
  if (!options.printers.empty()) {
    auto it = std::find(options.printers.begin(), options.printers.end(), options.defaultPrinter);
    selected = it == options.printers.end() ? 0 : static_cast<int>(it - options.printers.begin());
  }
  destination_->setCurrentIndex(selected);
  // Named "Printer:" by its label, not after the entry it holds.
  NameComboBoxForWhatItChooses(*destination_);

  fileName_ = new QLineEdit(options.pdfFile, this);
  fileName_->setObjectName("FileName");
  browse_ = new QPushButton(tr("Browse…"), this);
  browse_->setObjectName("Browse");
  connect(browse_, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getSaveFileName(this, tr("Save as PDF"), fileName_->text(),
                                                      tr("PDF files (*.pdf)"));
    // A cancelled file dialog returns an empty string, and the name already typed stays.
    if (!file.isEmpty()) fileName_->setText(file);
  });
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(fileName_, 1);
  fileRow->addWidget(browse_);

  copies_ = new QSpinBox(this);
  copies_->setObjectName("Copies");
  // The special text replaces the number only at the minimum, so the range has to start at 0;
  // choice() hands that 0 on as the copies.
  copies_->setRange(0, 99);
  copies_->setSpecialValueText(tr("As recorded"));
  copies_->setValue(0);

  auto* form = new QFormLayout;
  form->addRow(tr("Printer:"), destination_);
  // A row of a field and a button: its label is the field's.
  auto* fileLabel = new QLabel(tr("File:"), this);
  fileLabel->setBuddy(fileName_);
  form->addRow(fileLabel, fileRow);
  form->addRow(tr("Copies:"), copies_);

  const int last = std::max(1, options.lastPage);
  allPages_ = new QRadioButton(tr("All pages"), this);
  allPages_->setObjectName("AllPages");
  pageRange_ = new QRadioButton(tr("Pages"), this);
  pageRange_->setObjectName("PageRange");
  fromPage_ = new QSpinBox(this);
  fromPage_->setObjectName("FromPage");
  toPage_ = new QSpinBox(this);
  toPage_->setObjectName("ToPage");
  // The range goes in before the values, because setValue() clamps: a last page of 250 would be
  // cut to the spin box's initial maximum of 99.
  for (QSpinBox* box : {fromPage_, toPage_}) box->setRange(1, last);
  // Named for a screen reader: the range's boxes stand beside "Pages" and "to".
  fromPage_->setAccessibleName(tr("From page"));
  toPage_->setAccessibleName(tr("To page"));
  fromPage_->setValue(1);
  toPage_->setValue(last);
  // The range never runs backwards.
  connect(fromPage_, &QSpinBox::valueChanged, this, [this](int v) {
    // Moving the other box fires its handler in turn, which finds the order right and stops: with
    // 3 to 5, setting From to 8 moves To to 8, and 8 > 8 is false.
    if (toPage_->value() < v) toPage_->setValue(v);
  });
  connect(toPage_, &QSpinBox::valueChanged, this, [this](int v) {
    if (fromPage_->value() > v) fromPage_->setValue(v);
  });
  allPages_->setChecked(true);
  auto* range = new QHBoxLayout;
  range->addWidget(allPages_);
  range->addWidget(pageRange_);
  range->addWidget(fromPage_);
  auto* toLabel = new QLabel(tr("to"), this);
  toLabel->setBuddy(toPage_);
  range->addWidget(toLabel);
  range->addWidget(toPage_);
  range->addStretch(1);
  if (options.pageRange) {
    form->addRow(tr("Print:"), range);
  } else {
    for (QWidget* w : {static_cast<QWidget*>(allPages_), static_cast<QWidget*>(pageRange_),
                       static_cast<QWidget*>(fromPage_), static_cast<QWidget*>(toPage_)})
      w->hide();
    // Deleting a layout does not delete its widgets; they belong to the dialog, and updateParts()
    // goes on using them.
    delete range;
    form->addRow(tr("Print:"), new QLabel(tr("Page %1").arg(options.currentPage), this));
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("Buttons");
  buttons->button(QDialogButtonBox::Ok)->setText(tr("Print"));
  connect(buttons, &QDialogButtonBox::accepted, this, &PrintChoiceDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PrintChoiceDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  connect(destination_, &QComboBox::currentIndexChanged, this, [this] { updateParts(); });
  // The two radio buttons exclude each other, so this one's toggling reports a change either way.
  connect(pageRange_, &QRadioButton::toggled, this, [this] { updateParts(); });
  // The selection made above came before the connections, so the first state is set by hand.
  updateParts();
}

void PrintChoiceDialog::updateParts() {
  const bool pdf = destination_->currentData().toString() == kPdfEntry;
  fileName_->setEnabled(pdf);
  browse_->setEnabled(pdf);
  fromPage_->setEnabled(pageRange_->isChecked());
  toPage_->setEnabled(pageRange_->isChecked());
}

PrintChoice PrintChoiceDialog::choice() const {
  PrintChoice c;
  if (destination_->currentData().toString() == kPdfEntry) {
    c.kind = PrintChoice::Kind::PdfFile;
    c.file = fileName_->text().trimmed().toStdString();
  } else {
    c.kind = PrintChoice::Kind::SystemPrinter;
    c.queue = destination_->currentData().toString().toStdString();
    c.server = options_.server;
  }
  c.copies = copies_->value();
  // With "All pages" checked neither branch runs and the page fields keep their defaults.
  if (!options_.pageRange) {
    c.firstPage = c.lastPage = options_.currentPage;
  } else if (pageRange_->isChecked()) {
    c.firstPage = fromPage_->value();
    c.lastPage = toPage_->value();
  }
  return c;
}

void PrintChoiceDialog::accept() {
  // Trimmed as in choice(), so a name of blanks counts as empty; the dialog then stays open for
  // another try.
  if (destination_->currentData().toString() == kPdfEntry &&
      fileName_->text().trimmed().isEmpty()) {
    QApplication::beep();
    fileName_->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace folivex::qt
