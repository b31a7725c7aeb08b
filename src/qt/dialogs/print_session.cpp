#include "qt/dialogs/print_session.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "folivex/preview_print.h"
#include "folivex/qt/preview_print_widget.h"
#include "folivex/qt/qt_host.h"
#include "folivex/qt/qt_printer.h"
#include "qt/printing/cups_client.h"

namespace folivex::qt {

PrintSession::PrintSession(PreviewPrintWidget& widget, QtPrinter& own)
    : widget_(widget), own_(own), routed_(own) {}

PrintSession::~PrintSession() {
  detach();
}

void PrintSession::attach(PreviewPrint& control) {
  detach();
  control_ = &control;
  control.windowEvents().addListener(this);
}

void PrintSession::detach() {
  if (control_ != nullptr) control_->windowEvents().removeListener(this);
  control_ = nullptr;
}

// --- the preview --------------------------------------------------------------------------------

// A signal's slots may delete the window and the widget with it, and this session with the
// widget: after each signal the session looks whether its widget is still there and, when it is
// not, returns at once (a run's page then tells the control to stop; the control, destroyed with
// the widget, has closed its preview and abandoned the run's job).

void PrintSession::previewStarted() {
  shownPage_ = shownLastPage_ = shownZoom_ = -1;
  emit widget_.previewStarted();
}

void PrintSession::pageShown(std::int32_t page, std::int32_t lastPage) {
  const QPointer<PreviewPrintWidget> alive(&widget_);
  if (page != shownPage_ || lastPage != shownLastPage_) {
    shownPage_ = page;
    shownLastPage_ = lastPage;
    emit widget_.currentPageChanged(page, lastPage);
    if (!alive) return;
  }
  const int zoom =
      control_ ? static_cast<int>(std::lround(control_->windowEvents().zoom() * 100)) : 0;
  if (zoom != shownZoom_) {
    shownZoom_ = zoom;
    emit widget_.zoomChanged(zoom);
  }
}

void PrintSession::previewClosed() {
  emit widget_.previewClosed();
}

// --- print runs ---------------------------------------------------------------------------------

void PrintSession::printingStarted(std::int32_t pages) {
  const QPointer<PreviewPrintWidget> alive(&widget_);
  cancelRequested_ = false;
  emit widget_.printingStarted(pages);
  if (!alive) return;
  if (progressEnabled) progress_.begin(&widget_, pages, progressDelay);
}

bool PrintSession::printingPage(std::int32_t page, std::int32_t pages) {
  const QPointer<PreviewPrintWidget> alive(&widget_);
  routed_.setInsidePage(true);
  emit widget_.printProgress(page, pages);
  if (!alive) return false;
  if (progress_.running() && !progress_.page(page, pages)) {
    if (!alive) return false;
    cancelRequested_ = true;
  }
  if (cancelRequested_) routed_.setInsidePage(false);
  return !cancelRequested_;
}

void PrintSession::pagePrinted(std::int32_t, std::int32_t) {
  routed_.setInsidePage(false);
}

void PrintSession::printingFinished(bool ok) {
  lastRunOk_ = ok;
  routed_.setInsidePage(false);
  progress_.end();
  cancelRequested_ = false;
  emit widget_.printingFinished(ok);
}

void PrintSession::printClicked(int index) {
  if (control_ == nullptr) return;
  WindowEvents& ev = control_->windowEvents();
  if (!choiceEnabled) {
    if (index == 0)
      ev.printDocumentClicked();
    else
      ev.printPageClicked();
    return;
  }
  // As the buttons themselves: nothing to print while no document is shown.
  if (!ev.previewActive()) return;

  const PrinterDestination& own = own_.destination();
  PrintChoiceDialog::Options options;
  options.server = own.kind == PrinterDestination::Kind::SystemPrinter ? own.server : std::string();
  // The queues and the default in one question: a printing system that does not answer holds
  // the dialog up for one deadline.
  cups::QueuesAndDefault system = cups::queuesAndDefault(options.server);
  options.printers = std::move(system.queues);
  // The host's own queue when it named one, else the system's default.
  options.defaultPrinter =
      own.kind == PrinterDestination::Kind::SystemPrinter && !own.target.empty()
          ? own.target
          : system.defaultQueue;
  options.pdfFile = QString::fromStdString(
      own.kind == PrinterDestination::Kind::PdfFiles ? own.target : defaultPdfPath());
  options.pageRange = index == 0;
  options.currentPage = ev.page();
  options.lastPage = ev.lastPage();

  // The window may go while the dialog waits for the user; so may this session with it.
  QPointer<PreviewPrintWidget> alive(&widget_);
  QPointer<PrintChoiceDialog> dialog = new PrintChoiceDialog(options, widget_.window());
  const int answer = dialog->exec();
  if (!alive) {
    delete dialog;
    return;
  }
  const PrintChoice choice = dialog ? dialog->choice() : PrintChoice{};
  const bool chosen = dialog && answer == QDialog::Accepted;
  delete dialog;
  if (!chosen) return;
  printChoice(choice, index);
}

bool PrintSession::saveAsPdf(const std::string& file) {
  if (control_ == nullptr || !control_->windowEvents().previewActive() || file.empty())
    return false;
  PrintChoice choice;
  choice.kind = PrintChoice::Kind::PdfFile;
  choice.file = file;
  const QString before = lastSavedPdf;
  lastSavedPdf.clear();
  QPointer<PreviewPrintWidget> alive(&widget_);
  printChoice(choice, 0);
  if (!alive) return false;
  const bool saved = !lastSavedPdf.isEmpty();
  if (!saved) lastSavedPdf = before;
  return saved;
}

void PrintSession::printChoice(const PrintChoice& choice, int index) {
  WindowEvents& ev = control_->windowEvents();
  const bool pdf = choice.kind == PrintChoice::Kind::PdfFile;
  auto target = std::make_unique<QtPrinter>(
      pdf ? PrinterDestination::pdfFiles(choice.file)
          : PrinterDestination::systemPrinter(choice.queue, choice.server));
  target->setDocumentName(own_.documentName());
  target->setWidthsAsOnScreen(own_.widthsAsOnScreen());
  target->setJobWarningObserver([this](const JobWarning& warning) {
    emit widget_.printJobWarning(QString::fromStdString(warning.message));
  });
  // A PDF holds the whole choice: one job, each page on its section's paper.
  routed_.routeTo(target.get(), pdf, choice.copies);
  std::int32_t first = 1;
  std::int32_t last = ev.lastPage();
  if (index == 1) {
    first = last = ev.page();
  } else if (choice.firstPage > 0) {
    first = choice.firstPage;
    last = choice.lastPage;
  }
  QPointer<PreviewPrintWidget> alive(&widget_);
  ev.printPagesClicked(first, last);
  if (!alive) return;
  routed_.routeTo(nullptr, false, 0);
  if (pdf && target->writtenFiles().size() == 1)
    savedPdf(target->writtenFiles().front(), choice.file);
}

void PrintSession::printRunChoice(const PrintRunChoice& choice) {
  if (control_ == nullptr) return;
  WindowEvents& ev = control_->windowEvents();
  if (!ev.previewActive()) return;
  const bool pdf = choice.kind == PrintChoice::Kind::PdfFile;
  if (pdf && choice.file.empty()) return;
  // The ranges within the document, in order; none left prints nothing.
  std::vector<std::pair<int, int>> ranges;
  const int lastPage = ev.lastPage();
  if (choice.ranges.empty()) {
    if (lastPage > 0) ranges.emplace_back(1, lastPage);
  } else {
    for (auto [first, last] : choice.ranges) {
      first = std::max(first, 1);
      last = std::min(last, lastPage);
      if (first <= last) ranges.emplace_back(first, last);
    }
  }
  if (ranges.empty()) return;
  auto target = std::make_unique<QtPrinter>(
      pdf ? PrinterDestination::pdfFiles(choice.file)
          : PrinterDestination::systemPrinter(choice.queue, choice.server));
  target->setDocumentName(own_.documentName());
  target->setWidthsAsOnScreen(own_.widthsAsOnScreen());
  target->setJobWarningObserver([this](const JobWarning& warning) {
    emit widget_.printJobWarning(QString::fromStdString(warning.message));
  });
  if (!pdf) target->setExtraJobOptions(choice.jobOptions);
  routed_.routeTo(target.get(), pdf, choice.copies, choice.colorMode);
  QPointer<PreviewPrintWidget> alive(&widget_);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    // Into one file the ranges go on in the one job, which the last range's run ends.
    routed_.setJobEndHeld(pdf && i + 1 < ranges.size());
    lastRunOk_ = true;
    ev.printPagesClicked(ranges[i].first, ranges[i].second);
    if (!alive) return;
    // A run cancelled or failed ends the choice (into one file: the file is abandoned with it).
    if (!lastRunOk_ || !ev.previewActive()) {
      if (pdf && i + 1 < ranges.size()) target->KillDoc();
      break;
    }
  }
  routed_.routeTo(nullptr, false, 0);
  if (pdf && target->writtenFiles().size() == 1)
    savedPdf(target->writtenFiles().front(), choice.file);
}

void PrintSession::savedPdf(const std::string& written, const std::string& file) {
  // The job's file is made beside the chosen one under a name of its own and then takes the
  // chosen name, replacing what was there.
  std::error_code ec;
  std::filesystem::rename(written, file, ec);
  if (ec) {
    const std::string reason = ec.message();
    std::filesystem::remove(written, ec);
    widget_.host().MsgBox(QCoreApplication::translate("folivex::qt::PrintSession",
                                                      "The document could not be saved as %1: %2")
                              .arg(QString::fromStdString(file), QString::fromStdString(reason))
                              .toStdString());
    return;
  }
  lastSavedPdf = QString::fromStdString(std::filesystem::absolute(file, ec).string());
  emit widget_.pdfSaved(lastSavedPdf);
  if (pdfMessageEnabled)
    widget_.host().MsgBox(
        QCoreApplication::translate("folivex::qt::PrintSession", "The document was saved as %1")
            .arg(lastSavedPdf)
            .toStdString());
}

// --- the form's properties ---------------------------------------------------------------------

MemoryPropertyBag& PrintSession::pendingProperties() {
  if (!pendingForm_) {
    // What the form does not name keeps the value the control has now.
    pendingForm_ = std::make_unique<MemoryPropertyBag>();
    if (control_ != nullptr) control_->WriteProperties(*pendingForm_);
  }
  return *pendingForm_;
}

void PrintSession::applyPendingProperties() {
  if (control_ == nullptr) return;
  if (control_->windowEvents().previewActive()) return;
  std::unique_ptr<MemoryPropertyBag> bag = std::move(pendingForm_);
  formLoaded_ = true;
  if (bag) control_->ReadProperties(*bag);
}

}  // namespace folivex::qt
