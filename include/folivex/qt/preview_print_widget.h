// folivex::qt::PreviewPrintWidget: the control in a Qt application.
//
// Put the widget into a window, record a document through control(), and call
// control().EndDocument(): the preview runs inside the widget (page buttons, page box, zoom,
// scroll bars, "Print Document", "Print Page", "Close") and EndDocument returns when the user
// closes it, or, with Output 2, every page is printed. The widget owns the whole realisation:
// the host services, the window's child widgets, the preview picture, the printer and the
// screen.
#pragma once

#include <QFont>
#include <QMenu>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "folivex/export.h"
#include "folivex/persisted_properties.h"
#include "folivex/preview_print.h"
#include "folivex/qt/picture_preview.h"
#include "folivex/qt/qt_host.h"
#include "folivex/qt/qt_printer.h"

namespace folivex::qt {

// A form property of the widget: its value is the control's persisted property of that key.
// clang-format off
#define FOLIVEX_WIDGET_PROPERTY(Key, Getter, Setter, Type, Default, ReadPosition, Kind) \
  QVariant Key() const { return persisted(#Key); }                                     \
  void Setter(const QVariant& v) { setPersisted(#Key, v); }
// clang-format on

class PrintSession;
class PreviewExtras;
class PreviewPrintDialog;

class FOLIVEX_EXPORT PreviewPrintWidget : public QWidget {
  Q_OBJECT
  // The control's persisted properties, for Qt Designer and .ui files (see "the form's
  // properties" below), named as their keys.
  Q_PROPERTY(QVariant FontBold READ FontBold WRITE setFontBold)
  Q_PROPERTY(QVariant FontItalic READ FontItalic WRITE setFontItalic)
  Q_PROPERTY(QVariant FontStrikethru READ FontStrikethru WRITE setFontStrikethru)
  Q_PROPERTY(QVariant FontTransparent READ FontTransparent WRITE setFontTransparent)
  Q_PROPERTY(QVariant FontUnderline READ FontUnderline WRITE setFontUnderline)
  Q_PROPERTY(QVariant PageHeight READ PageHeight WRITE setPageHeight)
  Q_PROPERTY(QVariant PageWidth READ PageWidth WRITE setPageWidth)
  Q_PROPERTY(QVariant ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(QVariant FillColor READ FillColor WRITE setFillColor)
  Q_PROPERTY(QVariant ColorMode READ ColorMode WRITE setColorMode)
  Q_PROPERTY(QVariant ErrorNumber READ ErrorNumber WRITE setErrorNumber DESIGNABLE false)
  Q_PROPERTY(QVariant ErrorSource READ ErrorSource WRITE setErrorSource DESIGNABLE false)
  Q_PROPERTY(
      QVariant ErrorDescription READ ErrorDescription WRITE setErrorDescription DESIGNABLE false)
  Q_PROPERTY(QVariant BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(QVariant FontName READ FontName WRITE setFontName)
  Q_PROPERTY(QVariant FontSize READ FontSize WRITE setFontSize)
  Q_PROPERTY(QVariant DrawStyle READ DrawStyle WRITE setDrawStyle)
  Q_PROPERTY(QVariant DrawWidth READ DrawWidth WRITE setDrawWidth)
  Q_PROPERTY(QVariant FillStyle READ FillStyle WRITE setFillStyle)
  Q_PROPERTY(QVariant DrawMode READ DrawMode WRITE setDrawMode)
  Q_PROPERTY(QVariant Output READ Output WRITE setOutput)
  Q_PROPERTY(QVariant Orientation READ Orientation WRITE setOrientation)
  Q_PROPERTY(QVariant PaperBin READ PaperBin WRITE setPaperBin)
  Q_PROPERTY(QVariant PaperSize READ PaperSize WRITE setPaperSize)
  Q_PROPERTY(QVariant PrintQuality READ PrintQuality WRITE setPrintQuality)
  Q_PROPERTY(QVariant copies READ copies WRITE setCopies)
  // The font members FontName, FontSize, FontBold, FontItalic, FontUnderline and
  // FontStrikethru as one font, for Designer's font editor; kept in the form through them.
  Q_PROPERTY(QFont ReportFont READ ReportFont WRITE setReportFont STORED false)

 public:
  // A new control (InitProperties) printing to destination; without a bag the control starts
  // with its starting values, with one it is loaded from the bag (ReadProperties).
  explicit PreviewPrintWidget(
      QWidget* parent = nullptr,
      PrinterDestination destination = PrinterDestination::pdfFiles(defaultPdfPath()),
      PropertyBag* bag = nullptr);
  ~PreviewPrintWidget() override;

  PreviewPrint& control();
  QtHost& host();
  QtPrinter& printer();
  PicturePreview& picture();

  // The child widget with a form name ("Frame2", "NextPage", "Command1(0)" ...).
  QWidget* child(const QString& formName) const;

  QSize sizeHint() const override;

  // --- printing from the preview -------------------------------------------------------------
  // With the print dialog enabled, "Print Document" and "Print Page" first ask where to print
  // (PrintChoiceDialog): a system printer, whose jobs are the sections as usual, or "Save as
  // PDF…", one file for the whole choice; Cancel prints nothing. Off by default: the buttons
  // print straight to printer(). PreviewPrintDialog turns it on.
  void setPrintDialogEnabled(bool on);
  bool printDialogEnabled() const;
  // With print progress enabled, a print run that takes longer than the progress delay (half a
  // second by default) shows a progress dialog ("Printing page 412 of 1,500") with Cancel; while
  // the dialog can be shown only paint events and the dialog itself are served. Cancel ends the
  // run at the next page boundary and abandons the print job being drawn (nothing of it is sent,
  // a PDF being written is removed); nothing is reported as an error. Off by default;
  // printProgress is emitted either way.
  void setPrintProgressEnabled(bool on);
  bool printProgressEnabled() const;
  void setPrintProgressDelay(int milliseconds);
  int printProgressDelay() const;
  // After "Save as PDF…" has written its file a message box says where (on by default);
  // pdfSaved is emitted either way.
  void setPdfSavedMessageEnabled(bool on);
  bool pdfSavedMessageEnabled() const;
  // The file the last "Save as PDF…" wrote; empty before.
  QString lastSavedPdf() const;

  // --- zoom, thumbnails, find, pages drawn ahead ---------------------------------------------
  // The zoom in force in percent. setZoomPercent chooses one as the user does: the zoom list's
  // entry when it is one, else the percentage typed into the list (10 to 400). fitToWidth and
  // fitToPage choose the zoom at which the page's width, or the whole page, fits the picture's
  // frame, and keep it fitted while the window is resized until a zoom is chosen. All act only
  // while a preview runs.
  int zoomPercent() const;
  void setZoomPercent(int percent);
  void fitToWidth();
  void fitToPage();
  // The strip of page thumbnails beside the picture; off by default.
  void setThumbnailsVisible(bool on);
  bool thumbnailsVisible() const;
  // Opens the find bar above the picture (as Ctrl+F does).
  void showFindBar();
  // Memory for pages drawn ahead of a flip (64 MB by default); 0 draws none.
  void setPrerenderBudget(qsizetype bytes);
  qsizetype prerenderBudget() const;
  // With the scroll bars shown as needed, each of the picture's scroll bars is shown only while
  // the page is larger than the frame's room in its direction (less the other bar when that one
  // is shown too); a hidden bar leaves the page at its start and its room to the page, and fit
  // width and fit page count a bar only where the fitted page needs it. Off by default: both
  // bars are always shown. PreviewPrintDialog turns it on.
  void setScrollBarsAsNeeded(bool on);
  bool scrollBarsAsNeeded() const;

  // --- the form's properties -----------------------------------------------------------------
  // The 26 persisted properties as Qt properties, for Qt Designer, uic and QUiLoader. Values
  // written before the control is first used (control(), a property read, the first pass of the
  // event loop) are a form being loaded: they are gathered into a property bag, with the
  // control's other persisted values, and the control reads that bag with ReadProperties, in
  // its order and with its conversions and failure (an unconvertible value shows
  // "ReadProperties Error …" and reading ends there). In design mode (host().setUserMode(false),
  // as Qt Designer has it) every write is read that way. Later writes in run mode go through
  // the control's setters; a value they refuse is ignored. Colours read as QColor (a system
  // colour as its value), the error properties as the control reads them.
  FOLIVEX_PERSISTED_PROPERTIES(FOLIVEX_WIDGET_PROPERTY, FOLIVEX_WIDGET_PROPERTY)
  QFont ReportFont() const;
  void setReportFont(const QFont& font);

 public slots:
  // Each acts as the window's button of the same name (nothing while the button is disabled).
  void firstPage();
  void previousPage();
  void nextPage();
  void lastPage();
  // As a page number typed into the page box and the box left.
  void setCurrentPage(int page);
  void printDocument();
  void printPage();
  void closePreview();
  // Cancels the print run going on at its next page boundary, as the progress dialog's Cancel.
  void cancelPrinting();
  // While a preview runs: "Save as PDF…" of the whole document into file, without asking (one
  // file, every page on its section's paper; pdfSaved is emitted and, when enabled, the message
  // box says where). False when no preview runs or the file could not be written.
  bool saveAsPdf(const QString& file);

 signals:
  // The control's PreviewError; the handler may read control().ErrorNumber() and the texts.
  void previewError();
  void propertyChanged(const QString& name);
  // The preview shows another page (or the same page of a document with another page count).
  void currentPageChanged(int page, int lastPage);
  // The preview shows its page at another zoom, in percent.
  void zoomChanged(int percent);
  // EndDocument's preview has begun; it has ended (the store is gone, the window is about to be
  // closed).
  void previewStarted();
  void previewClosed();
  // A print run (Print Document, Print Page, EndDocument printing) of pages pages begins; it is
  // at its page-th page; it has ended (ok false when it was cancelled or reported a failure).
  void printingStarted(int pages);
  void printProgress(int page, int pages);
  void printingFinished(bool ok);
  // "Save as PDF…" wrote the file.
  void pdfSaved(const QString& file);
  // A job printed from the window is sent otherwise than asked (the printer lacks a paper size,
  // a bin, a colour mode ...), or the printing system holds it back (a stopped queue, a printer
  // that cannot be reached): the sentence the printer's job-warning handler hears.
  void printJobWarning(const QString& message);
  // The picture's context menu is about to open: a slot may add entries of its own to it (the
  // preview dialog adds its page setup and Qt's print dialog). The menu goes when it closes.
  void pictureMenuAboutToShow(QMenu* menu);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void connectNotify(const QMetaMethod& signal) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // The dialog prints the choices of Qt's print dialog through the session.
  friend class PreviewPrintDialog;
  // The platform the widget gives the control (screen, host, printer) and the child widgets.
  struct WidgetsAndPlatform;
  PrintSession& session() const;
  QVariant persisted(const char* key) const;
  void setPersisted(const char* key, const QVariant& value);
  std::unique_ptr<WidgetsAndPlatform> parts_;
  std::unique_ptr<PreviewExtras> extras_;
};

#undef FOLIVEX_WIDGET_PROPERTY

}  // namespace folivex::qt
