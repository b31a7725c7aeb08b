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
#pragma once

#include <QDialog>
#include <QString>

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

 public slots:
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

 private:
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
};

}  // namespace folivex::qt
