// The slots and the printing settings of PreviewPrintWidget. The slots act as the window's own
// controls do: a button's slot clicks the button (nothing while it is disabled), and the page a
// slot asks for is typed into the page box and the box left.
#include <QAbstractButton>
#include <QLineEdit>

#include "folivex/qt/preview_print_widget.h"
#include "qt/dialogs/print_session.h"

namespace folivex::qt {

namespace {

void Click(QWidget* button) {
  if (auto* b = qobject_cast<QAbstractButton*>(button)) b->click();
}

}  // namespace

void PreviewPrintWidget::setPrintDialogEnabled(bool on) {
  session().choiceEnabled = on;
}
bool PreviewPrintWidget::printDialogEnabled() const {
  return session().choiceEnabled;
}

void PreviewPrintWidget::setPrintProgressEnabled(bool on) {
  session().progressEnabled = on;
}
bool PreviewPrintWidget::printProgressEnabled() const {
  return session().progressEnabled;
}

void PreviewPrintWidget::setPrintProgressDelay(int milliseconds) {
  session().progressDelay = std::chrono::milliseconds(std::max(0, milliseconds));
}
int PreviewPrintWidget::printProgressDelay() const {
  return static_cast<int>(session().progressDelay.count());
}

void PreviewPrintWidget::setPdfSavedMessageEnabled(bool on) {
  session().pdfMessageEnabled = on;
}
bool PreviewPrintWidget::pdfSavedMessageEnabled() const {
  return session().pdfMessageEnabled;
}

QString PreviewPrintWidget::lastSavedPdf() const {
  return session().lastSavedPdf;
}

void PreviewPrintWidget::firstPage() {
  Click(child("First"));
}
void PreviewPrintWidget::previousPage() {
  Click(child("Previous"));
}
void PreviewPrintWidget::nextPage() {
  Click(child("Next1"));
}
void PreviewPrintWidget::lastPage() {
  Click(child("Last"));
}
void PreviewPrintWidget::printDocument() {
  Click(child("Command1(0)"));
}
void PreviewPrintWidget::printPage() {
  Click(child("Command1(1)"));
}
bool PreviewPrintWidget::saveAsPdf(const QString& file) {
  return session().saveAsPdf(file.toStdString());
}
void PreviewPrintWidget::closePreview() {
  Click(child("Command2"));
}

void PreviewPrintWidget::setCurrentPage(int page) {
  auto* box = qobject_cast<QLineEdit*>(child("NextPage"));
  if (box == nullptr || !box->isEnabled()) return;
  box->setText(QString::number(page));
  control().windowEvents().pageBoxLostFocus();
}

void PreviewPrintWidget::cancelPrinting() {
  session().cancelPrinting();
  session().progress().cancel();
}

}  // namespace folivex::qt
