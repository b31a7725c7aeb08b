/*
 * Draws print jobs as PDF through a QPrinter and either leaves them as numbered files or submits
 * them to a CUPS queue. Page setup only stores values; the first beginPainting() starts a job,
 * copies those values into the device, and later calls add sheets as NewPage() asks for them.
 * finishJob() closes the PDF and records or sends it. Setup calls go through checkAvailable(),
 * which throws error 482 without a usable destination; for a system queue that relies on a briefly
 * cached lookup, renewed at the start of a job.
 */
#include "folivex/qt/qt_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "cups_client.h"
#include "printer_fonts.h"
#include "printing/paper_sizes.h"

namespace folivex::qt {

namespace {

[[noreturn]] void invalidValue() {
  throw PlatformError(380, "Invalid property value");
}
[[noreturn]] void printerError() {
  throw PlatformError(482, "Printer error");
}

constexpr double kPdfMarginPoints = 18.0;
constexpr double kTwipsPerPoint = 20.0;

// The classic bin numbers that name a paper source of QPrinter.
bool paperSourceFor(std::int16_t bin, QPrinter::PaperSource& source) {
  // Bins 1 to 11 lie one above Qt's enumerators, so bin 1 becomes value 0 and bin 11 value 10. 12
  // and 13 have no source and are refused.
  if (bin >= 1 && bin <= 11) {
    source = static_cast<QPrinter::PaperSource>(bin - 1);  // Upper/OnlyOne ... LargeCapacity
    return true;
  }
  if (bin == 14) {
    source = QPrinter::Cassette;
    return true;
  }
  if (bin == 15) {
    source = QPrinter::FormSource;
    return true;
  }
  return false;
}

// How long an answer about a system queue is trusted outside a job. Page setup outside a job
// asks the printer many small questions; a moment is long enough to answer them from one lookup
// and short enough that a queue that has come back (or gone) is noticed by the next print run.
constexpr std::chrono::milliseconds kQueueAnswerLifetime{2000};

}  // namespace

std::string defaultPdfPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Without a documents folder the temporary one is used, so the path is never relative to an
  // empty folder.
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(QStringLiteral("folivex-print.pdf")).toStdString();
}

int resolutionForQuality(std::int16_t quality) {
  switch (quality) {
    case -1:
      return 150;
    case -2:
      return 300;
    case -3:
      return 600;
    case -4:
      return 1200;
    default:
      // Other values are taken as dots per inch and limited: 50 gives 72, 600 stays 600 and 5000
      // gives 2400.
      return std::clamp<int>(quality, 72, 2400);
  }
}

std::vector<std::string> QtPrinter::systemPrinters(const std::string& server) {
  return cups::queueNames(server);
}

std::string QtPrinter::defaultSystemPrinter(const std::string& server) {
  return cups::defaultQueue(server);
}

QtPrinter::QtPrinter(PrinterDestination destination) : destination_(std::move(destination)) {
  makeDevice();
}

QtPrinter::~QtPrinter() {
  // A job still running when the printer goes away is handed on, as at the end of a program.
  try {
    // finishJob() can throw when the PDF or its submission fails, and an exception must not leave
    // a destructor. A submission failure has already reached the jobFailed_ handler by then.
    finishJob();
  } catch (const PlatformError&) {
  }
}

void QtPrinter::setDestination(PrinterDestination destination) {
  // The old job must end while its own destination and device are still in place. Its failure is
  // kept until the new device exists and is thrown only then, so the caller gets the error but the
  // switch has taken effect.
  std::optional<PlatformError> handOverFailure;
  try {
    finishJob();
  } catch (const PlatformError& e) {
    handOverFailure = e;
  }
  destination_ = std::move(destination);
  makeDevice();
  if (handOverFailure) throw *handOverFailure;
}

void QtPrinter::makeDevice() {
  // Replaces the device, so the painter must no longer be drawing on it: setDestination() finishes
  // the job first. The queue answer is cleared too, since it belongs to the former destination.
  // With Kind::None printer_ stays null, which available() reads as no printer.
  printer_.reset();
  spoolDir_.reset();
  queue_.clear();
  queueFound_ = false;
  queueMessage_.clear();
  lookedUp_ = false;
  if (destination_.kind == PrinterDestination::Kind::None) return;
  // Both destinations draw a PDF: a system queue receives the same document a PDF file holds.
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setResolution(resolutionForQuality(printQuality_));
  if (isSystemPrinter()) {
    spoolDir_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath("folivex-job-XXXXXX"));
    lookUpQueue(true);
  }
}

void QtPrinter::lookUpQueue(bool force) const {
  const auto now = std::chrono::steady_clock::now();
  // A forced call ignores the cache. The steady clock keeps the age right when the system time is
  // changed.
  if (!force && lookedUp_ && now - lookedUpAt_ < kQueueAnswerLifetime) return;
  const cups::QueueLookup found = cups::lookUpQueue(destination_.server, destination_.target);
  queueFound_ = found.found;
  queue_ = found.found ? found.queue : std::string();
  queueMessage_ = found.found ? std::string() : found.message;
  // The time is read again after the lookup, so a slow server does not use up the answer's
  // lifetime.
  lookedUpAt_ = std::chrono::steady_clock::now();
  lookedUp_ = true;
}

bool QtPrinter::available() const {
  if (printer_ == nullptr) return false;
  if (!isSystemPrinter()) return true;
  // During a job the last answer stands: a queue that vanishes is then noticed when the job is
  // submitted, not in the middle of a page.
  if (!jobActive()) lookUpQueue(false);
  return queueFound_;
}

std::string QtPrinter::unavailableReason() const {
  // Calling available() may refresh queueMessage_, so the reason read below belongs to the current
  // state.
  if (available()) return {};
  if (isSystemPrinter() && !queueMessage_.empty()) return queueMessage_;
  return "Printer error";
}

void QtPrinter::checkAvailable() const {
  if (available()) return;
  throw PlatformError(482, unavailableReason());
}

// --- Page setup -------------------------------------------------------------------------------

QMarginsF QtPrinter::marginsPoints() const {
  return {kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints};
}

QPageLayout QtPrinter::nextPageLayout() const {
  // The sheet as Width and Height give it; a sheet wider than high is a landscape page.
  const bool landscape = widthTwips_ > heightTwips_;
  QPageSize size;
  if (printing::HasPaperRow(paperSize_)) {
    const printing::PaperSheet sheet = printing::PaperSheetOf(paperSize_);
    const QSizeF portrait(std::min(sheet.width, sheet.height), std::max(sheet.width, sheet.height));
    size = QPageSize(portrait, sheet.millimetres ? QPageSize::Millimeter : QPageSize::Inch,
                     QString(), QPageSize::ExactMatch);
  } else {
    const double shorter = std::min(widthTwips_, heightTwips_) / kTwipsPerPoint;
    const double longer = std::max(widthTwips_, heightTwips_) / kTwipsPerPoint;
    size = QPageSize(QSizeF(shorter, longer), QPageSize::Point, QStringLiteral("Custom"),
                     QPageSize::ExactMatch);
  }
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     marginsPoints(), QPageLayout::Point);
}

float QtPrinter::Width() const {
  checkAvailable();
  return widthTwips_;
}

void QtPrinter::setWidth(float twips) {
  checkAvailable();
  // The negated comparison also refuses NaN, for which every ordering test is false; isfinite()
  // refuses infinity.
  if (!(twips > 0.0f) || !std::isfinite(twips)) invalidValue();
  widthTwips_ = twips;
  // An explicit size drops the paper code chosen before, which would otherwise describe a
  // different sheet.
  paperSize_ = 256;
}

float QtPrinter::Height() const {
  checkAvailable();
  return heightTwips_;
}

void QtPrinter::setHeight(float twips) {
  checkAvailable();
  if (!(twips > 0.0f) || !std::isfinite(twips)) invalidValue();
  heightTwips_ = twips;
  paperSize_ = 256;
}

QSizeF QtPrinter::drawingAreaPixels() const {
  const QMarginsF m = marginsPoints();
  const double dpi = currentDpi();
  // Twips become points, lose both margins and are scaled to pixels. A sheet 12240 twips wide is
  // 612 points, leaves 576 and gives 4800 pixels at 600 dpi. A sheet smaller than its margins
  // gives 0 rather than a negative size.
  const double w = widthTwips_ / kTwipsPerPoint - m.left() - m.right();
  const double h = heightTwips_ / kTwipsPerPoint - m.top() - m.bottom();
  return {std::max(0.0, w) * dpi / 72.0, std::max(0.0, h) * dpi / 72.0};
}

float QtPrinter::ScaleWidth() const {
  checkAvailable();
  return static_cast<float>(drawingAreaPixels().width() / std::abs(unitsToDevice().m11()));
}

float QtPrinter::ScaleHeight() const {
  checkAvailable();
  return static_cast<float>(drawingAreaPixels().height() / std::abs(unitsToDevice().m22()));
}

std::int32_t QtPrinter::Orientation() const {
  checkAvailable();
  return orientation_;
}

void QtPrinter::setOrientation(std::int32_t orientation) {
  checkAvailable();
  if (orientation != 1 && orientation != 2) invalidValue();
  const bool wantLandscape = orientation == 2;
  // Swaps only when the sheet lies the wrong way, so setting the same orientation twice changes
  // nothing and a square sheet keeps its size.
  if ((wantLandscape && widthTwips_ < heightTwips_) ||
      (!wantLandscape && widthTwips_ > heightTwips_)) {
    std::swap(widthTwips_, heightTwips_);
  }
  orientation_ = orientation;
}

std::int16_t QtPrinter::PaperSize() const {
  checkAvailable();
  return paperSize_;
}

void QtPrinter::setPaperSize(std::int16_t code) {
  checkAvailable();
  const printing::PaperDimensions sheet = printing::PaperSizeTwips(code);
  const float a = sheet.width;
  const float b = sheet.height;
  // The stored orientation decides which side is the width, whatever order the table gives: 12240
  // by 15840 in landscape becomes 15840 wide and 12240 high.
  widthTwips_ = orientation_ == 2 ? std::max(a, b) : std::min(a, b);
  heightTwips_ = orientation_ == 2 ? std::min(a, b) : std::max(a, b);
  paperSize_ = code;
}

std::int16_t QtPrinter::PaperBin() const {
  checkAvailable();
  return paperBin_;
}

void QtPrinter::setPaperBin(std::int16_t bin) {
  checkAvailable();
  QPrinter::PaperSource source{};
  if (!paperSourceFor(bin, source)) invalidValue();
  paperBin_ = bin;
}

std::int16_t QtPrinter::PrintQuality() const {
  checkAvailable();
  return printQuality_;
}

void QtPrinter::setPrintQuality(std::int16_t quality) {
  checkAvailable();
  // Valid are -4 to -1 and positive values. The value is kept as given and limited only in
  // resolutionForQuality(), so 5000 reads back as 5000 but prints at 2400 dpi.
  if (quality == 0 || quality < -4) invalidValue();
  printQuality_ = quality;
  // Outside a job the device measures text at the resolution the next job will have.
  if (!jobActive()) printer_->setResolution(resolutionForQuality(quality));
}

std::int16_t QtPrinter::ColorMode() const {
  checkAvailable();
  return colorMode_;
}

void QtPrinter::setColorMode(std::int16_t mode) {
  checkAvailable();
  if (mode != 1 && mode != 2) invalidValue();
  colorMode_ = mode;
}

std::int16_t QtPrinter::Copies() const {
  checkAvailable();
  return copies_;
}

void QtPrinter::setCopies(std::int16_t copies) {
  checkAvailable();
  if (copies < 1) invalidValue();
  copies_ = copies;
}

int QtPrinter::currentDpi() const {
  // A running job keeps the resolution it started with, so a quality set in the middle does not
  // change the scale of what is still to be drawn; it applies from the next job.
  return jobActive() ? jobDpi_ : resolutionForQuality(printQuality_);
}

float QtPrinter::TwipsPerPixelX() const {
  checkAvailable();
  return static_cast<float>(1440.0 / currentDpi());
}

float QtPrinter::TwipsPerPixelY() const {
  checkAvailable();
  return static_cast<float>(1440.0 / currentDpi());
}

std::int16_t QtPrinter::FontCount() const {
  // Gives 0 instead of throwing when there is no printer, and caps the count at the largest 16-bit
  // value.
  if (!available()) return 0;
  return static_cast<std::int16_t>(std::min<qsizetype>(printerFontNames().size(), 32767));
}

std::string QtPrinter::Fonts(std::int16_t index) const {
  checkAvailable();
  const QStringList& names = printerFontNames();
  if (index < 0 || index >= names.size()) throw PlatformError(381, "Subscript out of range");
  return names[index].toStdString();
}

// --- Jobs and sheets --------------------------------------------------------------------------

std::string QtPrinter::nextPdfFileName() {
  namespace fs = std::filesystem;
  // The target is a pattern, not the final name. For out/report.pdf with the counter at 3 and
  // report-3.pdf present, the loop moves to 4, returns out/report-4.pdf and leaves the counter at
  // 5. A target without an extension gets ".pdf".
  const fs::path base(destination_.target.empty() ? defaultPdfPath() : destination_.target);
  const fs::path folder = base.has_parent_path() ? base.parent_path() : fs::path(".");
  const std::string stem = base.stem().string();
  const std::string extension = base.has_extension() ? base.extension().string() : ".pdf";
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (;; ++nextJobNumber_) {
    const fs::path candidate = folder / (stem + "-" + std::to_string(nextJobNumber_) + extension);
    if (!fs::exists(candidate, ec)) {
      ++nextJobNumber_;
      return candidate.string();
    }
  }
}

void QtPrinter::failJob(const std::string& message) {
  // The handler is told before the exception unwinds, so the message reaches it even where a
  // caller swallows the error, as the destructor does.
  if (jobFailed_) jobFailed_(message);
  throw PlatformError(482, message);
}

void QtPrinter::startJob() {
  if (isSystemPrinter()) {
    // The queue may have gone since the page setup asked: drawing a job it cannot take would
    // only lose it at EndDoc.
    lookUpQueue(true);
    if (!queueFound_) failJob(unavailableReason());
    if (!spoolDir_->isValid()) printerError();
  }
  // A snapshot for sendJob(): the submission options come from the values at the start of the job,
  // even if page setup changes before it ends.
  jobSettings_ = JobSettings{paperSize_,    widthTwips_, heightTwips_, paperBin_,
                             printQuality_, colorMode_,  copies_,      documentName_};
  jobDpi_ = resolutionForQuality(printQuality_);
  printer_->setResolution(jobDpi_);
  printer_->setColorMode(colorMode_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
  printer_->setCopyCount(copies_);
  QPrinter::PaperSource source{};
  if (paperSourceFor(paperBin_, source)) printer_->setPaperSource(source);
  printer_->setDocName(QString::fromStdString(documentName_));
  printer_->setCreator(QStringLiteral("Folivex"));
  // Puts the painter's origin inside the margins, matching drawingAreaPixels(), which subtracts
  // them.
  printer_->setFullPage(false);
  printer_->setPageLayout(nextPageLayout());
  if (destination_.kind == PrinterDestination::Kind::PdfFiles) {
    jobFile_ = nextPdfFileName();
  } else {
    jobFile_ = spoolDir_->filePath(QStringLiteral("job.pdf")).toStdString();
  }
  printer_->setOutputFileName(QString::fromStdString(jobFile_));
  if (!painter_.begin(printer_.get())) {
    // The name is dropped because no document was opened under it.
    jobFile_.clear();
    printerError();
  }
  sheetHasInk_ = false;
  newSheetPending_ = false;
}

QPainter* QtPrinter::beginPainting() {
  if (!jobActive()) {
    startJob();
  } else if (newSheetPending_) {
    // The layout has to be set before newPage(), since it applies to the page that call starts.
    // Doing this only at the first drawing lets paper changes made after NewPage() still count for
    // the new sheet.
    printer_->setPageLayout(nextPageLayout());
    if (!printer_->newPage()) printerError();
    newSheetPending_ = false;
  }
  // Handing out the painter counts as ink, whether or not the caller then draws.
  sheetHasInk_ = true;
  return &painter_;
}

void QtPrinter::NewPage() {
  checkAvailable();
  // Only notes that a sheet is wanted. Repeated calls without drawing between them yield one new
  // sheet, and a call just before EndDoc() leaves no blank page at the end.
  if (jobActive() && sheetHasInk_) {
    newSheetPending_ = true;
    sheetHasInk_ = false;
  }
  resetPosition();
}

void QtPrinter::finishJob() {
  if (!jobActive()) return;
  const bool ok = painter_.end();
  // The name is copied and the job state cleared before anything below can throw or call a
  // handler, so a failed job does not linger as a running one.
  const std::string file = jobFile_;
  jobFile_.clear();
  sheetHasInk_ = false;
  newSheetPending_ = false;
  // Takes up a quality that was set during the job and held back until now.
  if (printer_) printer_->setResolution(resolutionForQuality(printQuality_));
  if (isSystemPrinter()) {
    if (!ok) {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
      printerError();
    }
    sendJob(file);
    return;
  }
  if (!ok) printerError();
  if (!file.empty()) {
    writtenFiles_.push_back(file);
    if (jobWritten_) jobWritten_(file);
  }
}

void QtPrinter::sendJob(const std::string& file) {
  const cups::Submission sent =
      cups::submit(destination_.server, queue_, file, cupsJobOptions(jobSettings_));
  std::error_code ignored;
  // The spooled copy is removed whether or not the submission succeeded; each job uses the same
  // name in the spool folder.
  std::filesystem::remove(file, ignored);
  if (sent.sent) {
    sentJobs_.push_back(sent.jobId);
    if (jobSent_) jobSent_(sent.jobId);
    return;
  }
  // Refused by a queue that is still there, or lost with the queue or the server: the lookup
  // tells which, and the message says so in the printing system's words.
  lookUpQueue(true);
  failJob(queueFound_ ? sent.message : unavailableReason());
}

void QtPrinter::EndDoc() {
  checkAvailable();
  finishJob();
  resetPosition();
}

// --- Device -----------------------------------------------------------------------------------

QPaintDevice& QtPrinter::measuringDevice() {
  // Needs a device, so it must not be called with Kind::None, where printer_ is null.
  return *printer_;
}
double QtPrinter::deviceDpiX() const {
  // Uses the job's resolution while one runs, so measuring and drawing share one scale on both
  // axes.
  return currentDpi();
}
double QtPrinter::deviceDpiY() const {
  return currentDpi();
}
QColor QtPrinter::textBackground() const {
  return Qt::white;
}

}  // namespace folivex::qt
