#include "folivex/qt/preview_print_dialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMenu>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "folivex/control_error.h"
#include "paper/paper_sizes.h"
#include "qt/dialogs/print_session.h"

namespace folivex::qt {

namespace {

// The parts of the window around the picture, in twips: the vertical scroll bar and the margin
// right of the picture's frame; the horizontal scroll bar, the margin and the two panels below.
constexpr double kAroundWidth = 180 + 180 + 500;
constexpr double kAroundHeight = 180 + 500 + 1000;
// The share of the screen's available area the dialog takes at most when it first opens.
constexpr double kScreenShare = 0.9;

constexpr double kTwipsPerPoint = 20;
constexpr std::int32_t kUserPaper = 256;

// The page size of a row of the paper table, as the printer lays out its sheets.
QPageSize rowPageSize(std::int32_t code) {
  const paper::PaperSheet sheet = paper::PaperSheetOf(code);
  const QSizeF portrait(std::min(sheet.width, sheet.height), std::max(sheet.width, sheet.height));
  return QPageSize(portrait, sheet.millimetres ? QPageSize::Millimeter : QPageSize::Inch, QString(),
                   QPageSize::ExactMatch);
}

// The row of the paper table a page size is, or 0 for a size of its own.
std::int32_t paperCodeOf(const QPageSize& size) {
  const QSizeF points = size.definitionSize().isEmpty() ? QSizeF() : size.size(QPageSize::Point);
  for (std::int32_t code = 1; code < kUserPaper; ++code) {
    if (!paper::HasPaperRow(code)) continue;
    const QPageSize row = rowPageSize(code);
    if (row.isEquivalentTo(size)) return code;
    const QSizeF rowPoints = row.size(QPageSize::Point);
    if (std::abs(rowPoints.width() - points.width()) < 1 &&
        std::abs(rowPoints.height() - points.height()) < 1)
      return code;
  }
  return 0;
}

// The options of Qt's print dialog that our own job settings and choices already carry; the
// printer's other options go with the job as chosen.
bool carriedByOurJob(const std::string& name) {
  static const std::set<std::string> ours{"copies",
                                          "collate",
                                          "multiple-document-handling",
                                          "sides",
                                          "Duplex",
                                          "page-ranges",
                                          "page-set",
                                          "media",
                                          "PageSize",
                                          "PageRegion",
                                          "landscape",
                                          "job-name",
                                          "orientation-requested",
                                          "InputSlot",
                                          "media-source",
                                          "ColorModel",
                                          "print-color-mode",
                                          "print-quality",
                                          "outputorder"};
  return ours.count(name) > 0;
}

// What Qt's CUPS printing keeps the chosen options under in its print engine: a list of names
// and values, one after the other.
const QPrintEngine::PrintEnginePropertyKey kCupsOptions =
    QPrintEngine::PrintEnginePropertyKey(0xfe00);

}  // namespace

PreviewPrintDialog::PreviewPrintDialog(QWidget* parent, PrinterDestination destination,
                                       PropertyBag* bag)
    : QDialog(parent) {
  setObjectName("PreviewPrintDialog");
  setWindowTitle(tr("Print Preview"));
  setModal(true);
  setSizeGripEnabled(true);
  widget_ = new PreviewPrintWidget(this, std::move(destination), bag);
  widget_->setPrintDialogEnabled(true);
  widget_->setPrintProgressEnabled(true);
  // The page's scroll bars only while the page needs them: a page that fits is wholly in view.
  widget_->setScrollBarsAsNeeded(true);
  // Paper as the preview shows it: no pen thinner than on the screen.
  widget_->printer().setWidthsAsOnScreen(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widget_);

  PreviewPrintWidget* w = widget_;
  connect(w, &PreviewPrintWidget::previewError, this, &PreviewPrintDialog::previewError);
  connect(w, &PreviewPrintWidget::currentPageChanged, this,
          &PreviewPrintDialog::currentPageChanged);
  connect(w, &PreviewPrintWidget::zoomChanged, this, &PreviewPrintDialog::zoomChanged);
  connect(w, &PreviewPrintWidget::previewStarted, this, &PreviewPrintDialog::previewStarted);
  connect(w, &PreviewPrintWidget::previewClosed, this, &PreviewPrintDialog::previewClosed);
  connect(w, &PreviewPrintWidget::printingStarted, this, &PreviewPrintDialog::printingStarted);
  connect(w, &PreviewPrintWidget::printProgress, this, &PreviewPrintDialog::printProgress);
  connect(w, &PreviewPrintWidget::printingFinished, this, &PreviewPrintDialog::printingFinished);
  connect(w, &PreviewPrintWidget::pdfSaved, this, &PreviewPrintDialog::pdfSaved);
  connect(w, &PreviewPrintWidget::printJobWarning, this, &PreviewPrintDialog::printJobWarning);
  // The preview opens the dialog; its end closes it (the control then unloads it as well).
  connect(w, &PreviewPrintWidget::previewStarted, this, &PreviewPrintDialog::openForPreview);
  connect(w, &PreviewPrintWidget::currentPageChanged, this, [this] {
    if (!fitPending_) return;
    fitPending_ = false;
    // Once the page's play has returned to the event loop.
    QTimer::singleShot(0, this, &PreviewPrintDialog::fitFirstPage);
  });
  connect(w, &PreviewPrintWidget::previewStarted, this, [this] {
    ++previewsStarted_;
    firstPageSeen_ = false;
  });
  connect(w, &PreviewPrintWidget::printingStarted, this, [this] { ++runsStarted_; });
  connect(w, &PreviewPrintWidget::currentPageChanged, this, &PreviewPrintDialog::newPageShown);
  connect(w, &PreviewPrintWidget::pictureMenuAboutToShow, this,
          &PreviewPrintDialog::addMenuEntries);
  connect(w, &PreviewPrintWidget::previewClosed, this, [this] {
    // A preview ended to be recorded again keeps the dialog open; the unload of its window that
    // follows is not the dialog's end either.
    // The dialog closes itself here; in exec() the close that the unload of its window sends
    // later may meet the next preview already running (recorded again, or the next exec()),
    // which it must not end. A dialog deleted on close still gets its close.
    if (recordAgain_ || (running_ && !testAttribute(Qt::WA_DeleteOnClose))) {
      ++closesToIgnore_;
      // Ahead of the widget's own look at the window's close, which would end the preview.
      installEventFilter(this);
    }
    if (recordAgain_) return;
    QDialog::done(QDialog::Accepted);
  });
}

PreviewPrintDialog::~PreviewPrintDialog() = default;

void PreviewPrintDialog::setSettings(QSettings* settings, const QString& key) {
  settings_ = settings;
  key_ = key;
}

void PreviewPrintDialog::fitFirstPage() {
  if (!widget_->control().windowEvents().previewActive()) return;
  const QWidget* frame = widget_->child("Frame2");
  const QWidget* vertical = widget_->child("VScroll1");
  const QWidget* horizontal = widget_->child("HScroll1");
  if (!frame || !vertical || !horizontal) return;
  // A page that fits the whole frame needs no bars; with bars always shown, the room is the
  // frame less both.
  const QSize room = widget_->scrollBarsAsNeeded() ? frame->size()
                                                   : QSize(frame->width() - vertical->width(),
                                                           frame->height() - horizontal->height());
  const QSize page = widget_->picture().size();
  if (page.width() > room.width() || page.height() > room.height()) widget_->fitToPage();
}

void PreviewPrintDialog::openForPreview() {
  fitPending_ = true;
  if (isVisible()) return;
  show();
  raise();
  activateWindow();
}

QSize PreviewPrintDialog::initialSize() const {
  // The screen's own pixels per twip, as the widget lays itself out.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const double dpi =
      screen && screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() : 96;
  const double pixelsPerTwip = dpi / 1440.0;
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  PreviewPrint& c = widget_->control();
  const double pageWidth = std::max(1.0f, c.PageWidth()) * pixelsPerTwip;
  const double pageHeight = std::max(1.0f, c.PageHeight()) * pixelsPerTwip;
  const double aroundWidth = kAroundWidth * pixelsPerTwip;
  const double aroundHeight = kAroundHeight * pixelsPerTwip;
  const double fit = std::min({1.0, (area.width() * kScreenShare - aroundWidth) / pageWidth,
                               (area.height() * kScreenShare - aroundHeight) / pageHeight});
  const double zoom = std::max(0.1, fit);
  return QSize(static_cast<int>(std::ceil(pageWidth * zoom + aroundWidth)),
               static_cast<int>(std::ceil(pageHeight * zoom + aroundHeight)));
}

QSize PreviewPrintDialog::sizeHint() const {
  return initialSize();
}

void PreviewPrintDialog::showEvent(QShowEvent* event) {
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    std::unique_ptr<QSettings> own;
    QSettings* settings = settings_;
    if (settings == nullptr) settings = (own = std::make_unique<QSettings>()).get();
    const QByteArray saved = settings->value(key_).toByteArray();
    if (saved.isEmpty() || !restoreGeometry(saved)) {
      resize(initialSize());
      if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
      }
    }
  }
  QDialog::showEvent(event);
}

void PreviewPrintDialog::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) saveGeometryNow();
  QDialog::hideEvent(event);
}

void PreviewPrintDialog::saveGeometryNow() {
  std::unique_ptr<QSettings> own;
  QSettings* settings = settings_;
  if (settings == nullptr) settings = (own = std::make_unique<QSettings>()).get();
  settings->setValue(key_, saveGeometry());
  settings->sync();
}

bool PreviewPrintDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::Close && closesToIgnore_ > 0) {
    --closesToIgnore_;
    if (closesToIgnore_ == 0) removeEventFilter(this);
    event->ignore();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- recording when asked
// -------------------------------------------------------------------------

int PreviewPrintDialog::exec() {
  if (running_ || control().windowEvents().previewActive()) return QDialog::Rejected;
  const QPointer<PreviewPrintDialog> alive(this);
  running_ = true;
  setResult(QDialog::Rejected);
  pageBefore_ = 0;
  bool again = false;
  do {
    recordAgain_ = false;
    recordOnce(again);
    if (!alive) return QDialog::Rejected;
    again = true;
  } while (recordAgain_);
  running_ = false;
  newRecording_ = false;
  pendingPaper_ = false;
  return result();
}

void PreviewPrintDialog::recordOnce(bool again) {
  PreviewPrint& c = control();
  // A recording again starts on the first section's paper as it was (or as page setup chose
  // it); the host's slot may still set its own.
  if (again && (pendingPaper_ || firstPageSeen_)) {
    const FirstSection paper = pendingPaper_ ? paper_ : first_;
    pendingPaper_ = false;
    try {
      if (paper.paperSize != kUserPaper && paper::HasPaperRow(paper.paperSize)) {
        c.setPaperSize(paper.paperSize);
      } else {
        c.setPageWidth(std::min(paper.pageWidth, paper.pageHeight));
        c.setPageHeight(std::max(paper.pageWidth, paper.pageHeight));
      }
      c.setOrientation(paper.orientation);
    } catch (const ControlError&) {
      // A paper the control refuses: the recording starts on the paper it has.
    }
  }
  firstPageSeen_ = false;
  newRecording_ = true;
  const QPointer<PreviewPrintDialog> alive(this);
  const int previews = previewsStarted_;
  const int runs = runsStarted_;
  emit paintRequested(c);
  if (!alive) return;
  // A slot that ended its document itself has shown (or printed) it already.
  if (previewsStarted_ != previews || runsStarted_ != runs) return;
  try {
    c.EndDocument();
  } catch (const ControlError&) {
    // Refused while another preview or run goes on.
  }
}

void PreviewPrintDialog::newPageShown(int page, int lastPage) {
  if (!firstPageSeen_) {
    // The first page shows the first section's setup.
    firstPageSeen_ = true;
    PreviewPrint& c = control();
    first_ = {c.PaperSize(),  c.Orientation(), c.PageWidth(),
              c.PageHeight(), c.ColorMode(),   c.copies()};
  }
  if (!newRecording_) return;
  if (pageBefore_ > 1) {
    const int target = std::min(pageBefore_, lastPage);
    pageBefore_ = 0;
    if (target > 0 && target != page) {
      QTimer::singleShot(0, this, [this, target] {
        WindowEvents& ev = control().windowEvents();
        if (ev.previewActive()) ev.pageChosen(target);
      });
      return;
    }
  }
  newRecording_ = false;
  QTimer::singleShot(0, this, [this] { emit previewChanged(); });
}

void PreviewPrintDialog::recordAgain() {
  WindowEvents& ev = control().windowEvents();
  if (!running_ || !ev.previewActive()) return;
  recordAgain_ = true;
  pageBefore_ = ev.page();
  widget_->closePreview();
  // "Close" disabled (a print run going on): the preview goes on as it is.
  if (ev.previewActive()) {
    recordAgain_ = false;
    pageBefore_ = 0;
  }
}

void PreviewPrintDialog::updatePreview() {
  recordAgain();
}

void PreviewPrintDialog::setUpPrinter(QPrinter& printer, bool forPrinting) const {
  PreviewPrintWidget& w = *widget_;
  const FirstSection& first = first_;
  const QPageSize size =
      first.paperSize != kUserPaper && paper::HasPaperRow(first.paperSize)
          ? rowPageSize(first.paperSize)
          : QPageSize(QSizeF(std::min(first.pageWidth, first.pageHeight) / kTwipsPerPoint,
                             std::max(first.pageWidth, first.pageHeight) / kTwipsPerPoint),
                      QPageSize::Point, QString(), QPageSize::ExactMatch);
  printer.setPageSize(size);
  printer.setPageOrientation(first.orientation == 2 ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
  printer.setColorMode(first.colorMode == 1 ? QPrinter::GrayScale : QPrinter::Color);
  printer.setCopyCount(std::max<int>(1, first.copies));
  printer.setDocName(QString::fromStdString(w.printer().documentName()));
  // Qt's page setup takes the paper of a printer of the system only.
  if (!forPrinting) return;
  const PrinterDestination& own = w.printer().destination();
  if (own.kind == PrinterDestination::Kind::SystemPrinter) {
    if (!own.target.empty()) printer.setPrinterName(QString::fromStdString(own.target));
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(
        own.kind == PrinterDestination::Kind::PdfFiles ? own.target : defaultPdfPath()));
  }
}

void PreviewPrintDialog::pageSetup() {
  if (!running_ || !control().windowEvents().previewActive()) return;
  QPrinter printer;
  setUpPrinter(printer, false);
  const QPointer<PreviewPrintDialog> alive(this);
  QPointer<QPageSetupDialog> dialog = new QPageSetupDialog(&printer, this);
  if (pageSetupHandler_) {
    auto handler = pageSetupHandler_;
    QTimer::singleShot(0, dialog, [handler, dialog] { handler(dialog); });
  }
  const int answer = dialog->exec();
  if (!alive) return;
  delete dialog;
  if (answer != QDialog::Accepted) return;
  const QPageLayout layout = printer.pageLayout();
  FirstSection chosen = first_;
  const std::int32_t code = paperCodeOf(layout.pageSize());
  const QSizeF points = layout.pageSize().size(QPageSize::Point);
  chosen.paperSize = code > 0 ? code : kUserPaper;
  chosen.pageWidth = static_cast<float>(points.width() * kTwipsPerPoint);
  chosen.pageHeight = static_cast<float>(points.height() * kTwipsPerPoint);
  chosen.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
  paper_ = chosen;
  pendingPaper_ = true;
  recordAgain();
  if (!recordAgain_) pendingPaper_ = false;
}

void PreviewPrintDialog::print() {
  WindowEvents& ev = control().windowEvents();
  if (!ev.previewActive()) return;
  QPrinter printer(QPrinter::HighResolution);
  setUpPrinter(printer, true);
  printer.setFromTo(1, std::max(1, ev.lastPage()));
  const QPointer<PreviewPrintDialog> alive(this);
  QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, this);
  dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                     QAbstractPrintDialog::PrintCollateCopies |
                     QAbstractPrintDialog::PrintShowPageSize |
                     QAbstractPrintDialog::PrintCurrentPage);
  dialog->setMinMax(1, std::max(1, ev.lastPage()));
  if (printDialogHandler_) {
    auto handler = printDialogHandler_;
    QTimer::singleShot(0, dialog, [handler, dialog] { handler(dialog); });
  }
  const int answer = dialog->exec();
  if (!alive) return;
  // Qt's printer of a CUPS queue reports colour whatever the user chose in the dialog's colour
  // mode; its own radio button tells the choice.
  const QRadioButton* grey = dialog ? dialog->findChild<QRadioButton*>("grayscale") : nullptr;
  const bool greyChosen = grey != nullptr && grey->isEnabled() && grey->isChecked();
  delete dialog;
  if (answer != QDialog::Accepted || !control().windowEvents().previewActive()) return;

  PrintRunChoice choice;
  const PrinterDestination& own = widget_->printer().destination();
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    choice.kind = PrintChoice::Kind::PdfFile;
    choice.file = printer.outputFileName().toStdString();
    if (choice.file.empty()) return;
  } else {
    choice.kind = PrintChoice::Kind::SystemPrinter;
    choice.queue = printer.printerName().toStdString();
    if (own.kind == PrinterDestination::Kind::SystemPrinter) choice.server = own.server;
  }
  // Copies and colour as the sections were recorded, unless the user chose others.
  if (printer.copyCount() != std::max<int>(1, first_.copies)) choice.copies = printer.copyCount();
  const int colour = printer.colorMode() == QPrinter::GrayScale || greyChosen ? 1 : 2;
  if (colour != (first_.colorMode == 1 ? 1 : 2)) choice.colorMode = colour;
  choice.collate = printer.collateCopies();
  switch (printer.printRange()) {
    case QPrinter::PageRange:
      for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
        choice.ranges.emplace_back(range.from, range.to);
      break;
    case QPrinter::CurrentPage:
      choice.ranges.emplace_back(ev.page(), ev.page());
      break;
    default:
      break;
  }
  switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
      choice.jobOptions.emplace_back("sides", "two-sided-long-edge");
      break;
    case QPrinter::DuplexShortSide:
      choice.jobOptions.emplace_back("sides", "two-sided-short-edge");
      break;
    case QPrinter::DuplexAuto:
      choice.jobOptions.emplace_back(
          "sides", first_.orientation == 2 ? "two-sided-short-edge" : "two-sided-long-edge");
      break;
    case QPrinter::DuplexNone:
      choice.jobOptions.emplace_back("sides", "one-sided");
      break;
  }
  if (printer.copyCount() > 1)
    choice.jobOptions.emplace_back("multiple-document-handling",
                                   choice.collate ? "separate-documents-collated-copies"
                                                  : "separate-documents-uncollated-copies");
  if (QPrintEngine* engine = printer.printEngine()) {
    const QStringList options = engine->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
      const std::string name = options[i].toStdString();
      if (!name.empty() && !carriedByOurJob(name))
        choice.jobOptions.emplace_back(name, options[i + 1].toStdString());
    }
  }
  widget_->session().printRunChoice(choice);
}

void PreviewPrintDialog::addMenuEntries(QMenu* menu) {
  // A preview of the host's own EndDocument keeps its menu as it always was; print() still
  // opens Qt's print dialog there.
  if (!running_) return;
  const bool on = control().windowEvents().previewActive();
  menu->addSeparator();
  QAction* setup = menu->addAction(tr("Page Setup\u2026"), this, &PreviewPrintDialog::pageSetup);
  setup->setObjectName("PageSetup");
  setup->setEnabled(on);
  QAction* print = menu->addAction(tr("Print\u2026"), this, &PreviewPrintDialog::print);
  print->setObjectName("QtPrint");
  print->setEnabled(on);
}

void PreviewPrintDialog::reject() {
  if (widget_->control().windowEvents().previewActive()) {
    widget_->closePreview();
    return;
  }
  QDialog::reject();
}

}  // namespace folivex::qt
