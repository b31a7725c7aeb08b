// What a PreviewPrintWidget adds around its control's printing and preview: the widget's signals
// for the preview and its print runs, the print dialog that chooses where a run goes, and the
// progress dialog with Cancel.
#pragma once

#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "folivex/property_bag.h"
#include "folivex/qt/cups_job_options.h"
#include "folivex/qt/print_choice.h"
#include "folivex/window_events.h"
#include "qt/dialogs/print_progress.h"
#include "qt/printing/routed_printer.h"

namespace folivex {
class PreviewPrint;
}

namespace folivex::qt {

class PreviewPrintWidget;
class QtPrinter;

// A print run as Qt's print dialog chose it.
struct PrintRunChoice {
  PrintChoice::Kind kind = PrintChoice::Kind::SystemPrinter;
  std::string queue;
  std::string server;
  std::string file;
  // Copies of every job (0 as recorded) and, for more than one, whether they are collated.
  int copies = 0;
  bool collate = true;
  // 1 monochrome, 2 colour, 0 as each section was recorded.
  int colorMode = 0;
  // The pages, first to last, in order; none for the whole document.
  std::vector<std::pair<int, int>> ranges;
  // Sent with every job to a system queue besides its own options ("sides", the collation, the
  // printer's own choices).
  std::vector<JobOption> jobOptions;
};

class PrintSession : public PreviewListener {
 public:
  PrintSession(PreviewPrintWidget& widget, QtPrinter& own);
  ~PrintSession() override;
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  // The printer the control is built on.
  Printer& printer() { return routed_; }
  // Listens to the control from now on.
  void attach(PreviewPrint& control);
  void detach();

  bool choiceEnabled = false;
  bool progressEnabled = false;
  bool pdfMessageEnabled = true;
  std::chrono::milliseconds progressDelay{500};
  QString lastSavedPdf;

  // A print button pressed: 0 "Print Document", 1 "Print Page".
  void printClicked(int index);
  // "Save as PDF…" of the whole document into file, without asking; false when no document is
  // shown or the file was not written.
  bool saveAsPdf(const std::string& file);
  // Prints the choice while a preview is shown: on a system queue every range is a run of its
  // own (each section its own job, as always), into a PDF file every range goes into the one
  // file.
  void printRunChoice(const PrintRunChoice& choice);
  // Cancels the print run going on at its next page boundary.
  void cancelPrinting() { cancelRequested_ = true; }
  PrintProgress& progress() { return progress_; }

  // The form's properties (PreviewPrintWidget's Qt properties): the bag gathered from the
  // writes of a form being loaded, read by the control at the next apply.
  MemoryPropertyBag& pendingProperties();
  bool propertiesPending() const { return pendingForm_ != nullptr; }
  // Runs ReadProperties over the gathered bag, if there is one; from then on, in run mode, the
  // form has been loaded.
  void applyPendingProperties();
  bool formLoaded() const { return formLoaded_; }

  void previewStarted() override;
  void pageShown(std::int32_t page, std::int32_t lastPage) override;
  void previewClosed() override;
  void printingStarted(std::int32_t pages) override;
  bool printingPage(std::int32_t page, std::int32_t pages) override;
  void pagePrinted(std::int32_t page, std::int32_t pages) override;
  void printingFinished(bool ok) override;

 private:
  void printChoice(const PrintChoice& choice, int index);
  void savedPdf(const std::string& written, const std::string& file);

  PreviewPrintWidget& widget_;
  QtPrinter& own_;
  RoutedPrinter routed_;
  PreviewPrint* control_ = nullptr;
  PrintProgress progress_;
  int shownPage_ = -1;
  int shownLastPage_ = -1;
  int shownZoom_ = -1;
  bool cancelRequested_ = false;
  bool lastRunOk_ = true;
  std::unique_ptr<MemoryPropertyBag> pendingForm_;
  bool formLoaded_ = false;
};

}  // namespace folivex::qt
