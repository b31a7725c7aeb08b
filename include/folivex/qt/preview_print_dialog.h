// folivex::qt::PreviewPrintDialog: the preview in a dialog of its own.
//
// Record the document through control() and call control().EndDocument(): the dialog opens
// (modal, over the application's windows), the preview runs in it, and EndDocument returns when
// the user closes it with "Close", the title bar or Escape. Closing the preview closes the
// dialog only: the control unloads the window that contains it, which is the dialog, never the
// host's own windows.
//
// The dialog remembers its size and position in QSettings; the first time it opens at a size
// that shows a whole page of the document at a fitting zoom on the current screen. Its widget
// has the print dialog and the print progress enabled.
//
// The widget's signals are the dialog's too, and its slots act on the widget.
//
// Recording when asked: connect a slot to paintRequested that records the document on the
// control it is given (with or without its own EndDocument) and call exec(). The dialog asks for
// the document as it opens, again after "Page Setup…" (Qt's page setup dialog: the paper size
// and orientation of the document's first section, which the control then starts the recording
// with) and on updatePreview(); the preview goes on inside the same dialog, as near the page
// shown before as the new document allows, and previewChanged() is emitted once each new
// recording is shown. A preview started by the host's own EndDocument, without exec(), has no
// page setup, and its context menu is the widget's.
//
// "Print…" (print(), and in exec()'s preview the entry of the picture's context menu) opens Qt's
// print dialog on a printer set up from the document's first section, and prints what the user
// chooses there: a queue of the printing system or "Print to File (PDF)" (one file), the copies and
// their collation, two-sided printing, the colour mode, the pages ("1-3,7") and the printer's own
// options. Each section still prints as its own job on its own paper. "Print Document" and
// "Print Page" keep asking through the widget's own print dialog.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QPageSetupDialog;
class QPrintDialog;
class QPrinter;

#include "folivex/export.h"
#include "folivex/qt/preview_print_widget.h"

class QSettings;

namespace folivex::qt {

class FOLIVEX_EXPORT PreviewPrintDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PreviewPrintDialog(
      QWidget* parent = nullptr,
      PrinterDestination destination = PrinterDestination::pdfFiles(defaultPdfPath()),
      PropertyBag* bag = nullptr);
  ~PreviewPrintDialog() override;

  PreviewPrintWidget& widget() { return *widget_; }
  PreviewPrint& control() { return widget_->control(); }

  // Where the size and position are kept: the settings (the application's own QSettings when
  // none is given; not owned) and the key under which they are stored.
  void setSettings(QSettings* settings, const QString& key = defaultSettingsKey());
  static QString defaultSettingsKey() {
    return QStringLiteral("folivex/PreviewPrintDialog/geometry");
  }

  // The size the dialog opens at when it has none remembered: a whole page of pageWidth ×
  // pageHeight twips at the largest zoom up to 100% that fits the screen's available area.
  QSize initialSize() const;

  QSize sizeHint() const override;

  // Asks for the document (paintRequested), ends it when the slot has not, and shows the preview
  // until the user closes it; page setup and updatePreview() record it again meanwhile. Returns
  // Accepted once the preview has been closed (Rejected when it could not start, or when the
  // dialog is already running a preview).
  int exec() override;

  // For tests and hosts that answer the dialogs themselves: called with Qt's page setup dialog,
  // and with Qt's print dialog, once each is open and waits for the user.
  void setPageSetupDialogHandler(std::function<void(QPageSetupDialog*)> handler) {
    pageSetupHandler_ = std::move(handler);
  }
  void setQtPrintDialogHandler(std::function<void(QPrintDialog*)> handler) {
    printDialogHandler_ = std::move(handler);
  }

 public slots:
  // Records the document again (paintRequested) and shows it; only while exec()'s preview runs.
  void updatePreview();
  // Qt's page setup dialog on the first section's paper; OK records the document again on the
  // chosen paper. Only while exec()'s preview runs.
  void pageSetup();
  // Qt's print dialog, and the choice printed. Only while a preview runs.
  void print();

  void firstPage() { widget_->firstPage(); }
  void previousPage() { widget_->previousPage(); }
  void nextPage() { widget_->nextPage(); }
  void lastPage() { widget_->lastPage(); }
  void setCurrentPage(int page) { widget_->setCurrentPage(page); }
  void printDocument() { widget_->printDocument(); }
  void printPage() { widget_->printPage(); }
  void closePreview() { widget_->closePreview(); }
  void cancelPrinting() { widget_->cancelPrinting(); }
  // Escape: while the preview runs it is closed as "Close" closes it.
  void reject() override;

 signals:
  // The dialog wants the document: record it on control (EndDocument is up to the slot).
  void paintRequested(folivex::PreviewPrint& control);
  // A new recording is on the screen (after exec() opened, page setup, updatePreview()).
  void previewChanged();
  void previewError();
  void currentPageChanged(int page, int lastPage);
  void zoomChanged(int percent);
  void previewStarted();
  void previewClosed();
  void printingStarted(int pages);
  void printProgress(int page, int pages);
  void printingFinished(bool ok);
  void pdfSaved(const QString& file);
  void printJobWarning(const QString& message);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The paper of the document's first section, as its first page showed it.
  struct FirstSection {
    std::int32_t paperSize = 1;
    std::int32_t orientation = 1;
    float pageWidth = 12240;
    float pageHeight = 15840;
    std::int32_t colorMode = 2;
    std::int16_t copies = 1;
  };
  // Ends the preview shown so that exec() records the document again (on the paper chosen in
  // page setup, when one was).
  void recordAgain();
  void recordOnce(bool again);
  void newPageShown(int page, int lastPage);
  // The printer Qt's dialogs start from: the first section's paper, colour and copies, and for
  // printing the window's own destination.
  void setUpPrinter(QPrinter& printer, bool forPrinting) const;
  void addMenuEntries(QMenu* menu);

  void openForPreview();
  // After a preview's first page: a page that does not fit the window whole at the zoom it
  // starts at is fitted (fit-page zoom), so the dialog shows the whole page.
  void fitFirstPage();
  void saveGeometryNow();

  PreviewPrintWidget* widget_;
  QSettings* settings_ = nullptr;
  QString key_ = defaultSettingsKey();
  bool placed_ = false;
  bool fitPending_ = false;

  bool running_ = false;        // exec() runs
  bool recordAgain_ = false;    // the preview shown ends to be recorded again
  int closesToIgnore_ = 0;      // the unloads of the previews ended to be recorded again
  bool newRecording_ = false;   // a recording is shown; previewChanged() not yet emitted
  int pageBefore_ = 0;          // the page shown before the recording again
  bool firstPageSeen_ = false;  // the preview's first page has been shown
  int previewsStarted_ = 0;     // previews and print runs begun, to see whether a slot ended
  int runsStarted_ = 0;         // its document itself
  FirstSection first_;
  bool pendingPaper_ = false;  // the paper chosen in page setup, for the next recording
  FirstSection paper_;
  std::function<void(QPageSetupDialog*)> pageSetupHandler_;
  std::function<void(QPrintDialog*)> printDialogHandler_;
};

}  // namespace folivex::qt
