#include "folivex/qt/qt_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "folivex/constants.h"
#include "paper/paper_sizes.h"
#include "qt/printing/cups_client.h"
#include "qt/printing/job_file.h"
#include "qt/surfaces/printer_fonts.h"
#include "qt/surfaces/surface_model.h"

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
// The smallest sheet side: a PDF page of no width or height cannot be shown or printed.
constexpr double kSmallestSheetPoints = 1.0;

// A job's file that is not complete, for no reason the system gave.
std::string notWritten(const std::string& file) {
  return "The print job's file " + file + " could not be written";
}

// A job file in the user's documents folder is a document like the others there, readable as
// the umask allows; anywhere else (a shared folder, the temporary folder) it is the user's own.
mode_t jobFileMode(const std::filesystem::path& folder) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty()) {
    std::error_code ec;
    if (std::filesystem::equivalent(folder, documents.toStdString(), ec)) return 0644;
  }
  return 0600;
}

// The PaperBin numbers (1 upper ... 11 large capacity, 14 cassette, 15 form source) that name
// a paper source of QPrinter.
bool paperSourceFor(std::int16_t bin, QPrinter::PaperSource& source) {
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
      return std::clamp<int>(quality, 72, 2400);
  }
}

std::vector<std::string> QtPrinter::systemPrinters(const std::string& server) {
  return cups::queueNames(server);
}

std::string QtPrinter::defaultSystemPrinter(const std::string& server) {
  return cups::defaultQueue(server);
}

// The printer's drawing model: the device it draws on is the running job's QPrinter.
class QtPrinter::Model final : public SurfaceModel {
 public:
  // The printer tells the model of every change of its sheet and resolution.
  explicit Model(QtPrinter& owner) : owner_(owner) { setGeometryNotified(true); }

 protected:
  QPainter* beginPainting() override { return owner_.beginPainting(); }
  void endPainting() override {}
  QPaintDevice& measuringDevice() override { return owner_.measuringDevice(); }
  double deviceDpiX() const override { return owner_.deviceDpiX(); }
  double deviceDpiY() const override { return owner_.deviceDpiY(); }
  QSizeF drawingAreaPixels() const override { return owner_.drawingAreaPixels(); }
  bool exactRasterOps() const override { return false; }
  QColor textBackground() const override { return owner_.textBackground(); }
  void checkAvailable() const override { owner_.checkAvailable(); }
  void checkCanMeasure() const override { owner_.checkCanMeasure(); }

 private:
  QtPrinter& owner_;
};

QtPrinter::QtPrinter(PrinterDestination destination) : destination_(std::move(destination)) {
  model_ = std::make_unique<Model>(*this);
  referTo(*model_);
  makeDevice();
}

QtPrinter::~QtPrinter() {
  // A job still running when the printer goes away is handed on, as at the end of a program.
  try {
    finishJob();
  } catch (const PlatformError&) {
  }
}

void QtPrinter::setDestination(PrinterDestination destination) {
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
  printer_.reset();
  spoolDir_.reset();
  lookupInFlight_.reset();
  queue_.clear();
  queueFound_ = false;
  queueMessage_.clear();
  lookedUp_ = false;
  if (model_) model_->geometryChanged();
  if (destination_.kind == PrinterDestination::Kind::None) return;
  // Both destinations draw a PDF: a system queue receives the same document a PDF file holds.
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setResolution(resolutionForQuality(printQuality_));
  if (isSystemPrinter()) {
    spoolDir_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath("folivex-job-XXXXXX"));
    // The queue is asked for now and its answer taken when the printer is first used: making
    // a printer never waits for the printing system.
    lookupInFlight_ = cups::startLookUp(destination_.server, destination_.target);
  }
}

void QtPrinter::lookUpQueue(bool force) const {
  const auto now = std::chrono::steady_clock::now();
  if (lookupInFlight_ == nullptr) {
    if (!force && lookedUp_ && now - lookedUpAt_ < kQueueAnswerLifetime) return;
    lookupInFlight_ = cups::startLookUp(destination_.server, destination_.target);
  }
  // The answer of the look-up in flight (one started by the constructor, or by a caller whose
  // wait let this call in): asked once, taken by whoever gets it first.
  const std::shared_ptr<cups::LookupInFlight> inFlight = lookupInFlight_;
  const cups::QueueLookup found = cups::finishLookUp(*inFlight);
  if (lookupInFlight_ == inFlight) {
    lookupInFlight_.reset();
    takeLookup(found);
  }
}

std::chrono::milliseconds QtPrinter::printingSystemDeadline() {
  return cups::deadline();
}

void QtPrinter::setPrintingSystemDeadline(std::chrono::milliseconds deadline) {
  cups::setDeadline(deadline);
}

void QtPrinter::takeLookup(const cups::QueueLookup& found) const {
  queueFound_ = found.found;
  queue_ = found.found ? found.queue : std::string();
  queueMessage_ = found.found ? std::string() : found.message;
  colourAvailable_ = !found.found || found.capabilities.colour;
  lookedUpAt_ = std::chrono::steady_clock::now();
  lookedUp_ = true;
}

bool QtPrinter::available() const {
  if (printer_ == nullptr) return false;
  if (!isSystemPrinter()) return true;
  if (!jobActive()) lookUpQueue(false);
  return queueFound_;
}

std::string QtPrinter::unavailableReason() const {
  if (available()) return {};
  if (isSystemPrinter() && !queueMessage_.empty()) return queueMessage_;
  return "Printer error";
}

void QtPrinter::checkAvailable() const {
  // The job's failure has been told: the rest of it goes on quietly.
  if (quietJob_ && printer_ != nullptr) return;
  if (available()) return;
  if (inPrintRun_ && isSystemPrinter() && printer_ != nullptr) quietJob_ = true;
  throw PlatformError(482, unavailableReason());
}

void QtPrinter::PrintRunBegins() {
  inPrintRun_ = true;
  quietJob_ = false;
}

void QtPrinter::PrintRunEnds() {
  inPrintRun_ = false;
  quietJob_ = false;
}

void QtPrinter::checkCanMeasure() const {
  // Fonts and text are measured on the PDF device, which needs no printing system.
  if (printer_ == nullptr) printerError();
}

// --- Page setup -------------------------------------------------------------------------------

QMarginsF QtPrinter::marginsPoints() const {
  return {kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints};
}

QSizeF QtPrinter::sheetTwips() const {
  // The sheet is always turned to the orientation: a width and a height set one after the other
  // (a page of its own size) keep their values while they are set, and the sheet is turned when
  // it is used, never in between.
  const double shorter = std::min(widthTwips_, heightTwips_);
  const double longer = std::max(widthTwips_, heightTwips_);
  return orientation_ == 2 ? QSizeF(longer, shorter) : QSizeF(shorter, longer);
}

QPageLayout QtPrinter::nextPageLayout() const {
  const QSizeF sheet = sheetTwips();
  const bool landscape = sheet.width() > sheet.height();
  QPageSize size;
  if (paper::HasPaperRow(paperSize_)) {
    const paper::PaperSheet sheet = paper::PaperSheetOf(paperSize_);
    const QSizeF portrait(std::min(sheet.width, sheet.height), std::max(sheet.width, sheet.height));
    size = QPageSize(portrait, sheet.millimetres ? QPageSize::Millimeter : QPageSize::Inch,
                     QString(), QPageSize::ExactMatch);
  } else {
    const double shorter =
        std::max(std::min(widthTwips_, heightTwips_) / kTwipsPerPoint, kSmallestSheetPoints);
    const double longer =
        std::max(std::max(widthTwips_, heightTwips_) / kTwipsPerPoint, kSmallestSheetPoints);
    size = QPageSize(QSizeF(shorter, longer), QPageSize::Point, QStringLiteral("Custom"),
                     QPageSize::ExactMatch);
  }
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     marginsPoints(), QPageLayout::Point);
}

float QtPrinter::Width() const {
  checkAvailable();
  return static_cast<float>(sheetTwips().width());
}

void QtPrinter::setWidth(float twips) {
  checkAvailable();
  if (!(twips > 0.0f) || !std::isfinite(twips)) invalidValue();
  widthTwips_ = twips;
  paperSize_ = prvPaperUser;
  model_->geometryChanged();
}

float QtPrinter::Height() const {
  checkAvailable();
  return static_cast<float>(sheetTwips().height());
}

void QtPrinter::setHeight(float twips) {
  checkAvailable();
  if (!(twips > 0.0f) || !std::isfinite(twips)) invalidValue();
  heightTwips_ = twips;
  paperSize_ = prvPaperUser;
  model_->geometryChanged();
}

QSizeF QtPrinter::drawingAreaPixels() const {
  const QMarginsF m = marginsPoints();
  const double dpi = currentDpi();
  const QSizeF sheet = sheetTwips();
  const double w = sheet.width() / kTwipsPerPoint - m.left() - m.right();
  const double h = sheet.height() / kTwipsPerPoint - m.top() - m.bottom();
  return {std::max(0.0, w) * dpi / 72.0, std::max(0.0, h) * dpi / 72.0};
}

float QtPrinter::ScaleWidth() const {
  checkAvailable();
  return static_cast<float>(drawingAreaPixels().width() / std::abs(model_->unitsToDevice().m11()));
}

float QtPrinter::ScaleHeight() const {
  checkAvailable();
  return static_cast<float>(drawingAreaPixels().height() / std::abs(model_->unitsToDevice().m22()));
}

std::int32_t QtPrinter::Orientation() const {
  checkAvailable();
  return orientation_;
}

void QtPrinter::setOrientation(std::int32_t orientation) {
  checkAvailable();
  if (orientation != 1 && orientation != 2) invalidValue();
  // The sheet's sides follow the orientation (see sheetTwips); they are swapped here only when
  // the orientation really changes, so that setting it again between a width and a height does
  // not mix two sheets.
  const bool wantLandscape = orientation == 2;
  if (orientation != orientation_ && ((wantLandscape && widthTwips_ < heightTwips_) ||
                                      (!wantLandscape && widthTwips_ > heightTwips_))) {
    std::swap(widthTwips_, heightTwips_);
  }
  orientation_ = orientation;
  model_->geometryChanged();
}

std::int16_t QtPrinter::PaperSize() const {
  checkAvailable();
  return paperSize_;
}

void QtPrinter::setPaperSize(std::int16_t code) {
  checkAvailable();
  const paper::PaperDimensions sheet = paper::PaperSizeTwips(code);
  const float a = sheet.width;
  const float b = sheet.height;
  widthTwips_ = orientation_ == 2 ? std::max(a, b) : std::min(a, b);
  heightTwips_ = orientation_ == 2 ? std::min(a, b) : std::max(a, b);
  paperSize_ = code;
  model_->geometryChanged();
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
  if (quality == 0 || quality < -4) invalidValue();
  printQuality_ = quality;
  // Outside a job the device measures text at the resolution the next job will have.
  if (!jobActive()) printer_->setResolution(resolutionForQuality(quality));
  model_->geometryChanged();
}

std::int16_t QtPrinter::ColorMode() const {
  checkAvailable();
  if (isSystemPrinter() && !colourAvailable_) return 1;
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
  // The fonts are those the job's PDF is drawn with: this machine's, printing system or not.
  if (printer_ == nullptr) return 0;
  return static_cast<std::int16_t>(std::min<qsizetype>(printerFontNames().size(), 32767));
}

std::string QtPrinter::Fonts(std::int16_t index) const {
  checkCanMeasure();
  const QStringList& names = printerFontNames();
  if (index < 0 || index >= names.size()) throw PlatformError(381, "Subscript out of range");
  return names[index].toStdString();
}

// --- Jobs and sheets --------------------------------------------------------------------------

std::unique_ptr<JobFile> QtPrinter::createJobFile(std::string* failure) {
  namespace fs = std::filesystem;
  if (isSystemPrinter()) {
    // The spool folder is made again when it could not be made before (a full disk then).
    if (spoolDir_ == nullptr || !spoolDir_->isValid()) {
      spoolDir_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath("folivex-job-XXXXXX"));
      if (!spoolDir_->isValid()) {
        *failure = "The print job's spool folder could not be created in " +
                   QDir::tempPath().toStdString() + ": " + spoolDir_->errorString().toStdString();
        return nullptr;
      }
    }
    return JobFile::createNumbered(spoolDir_->path().toStdString(), "job", ".pdf",
                                   &nextSpoolNumber_, 0600, failure);
  }
  const fs::path base(destination_.target.empty() ? defaultPdfPath() : destination_.target);
  const fs::path folder = base.has_parent_path() ? base.parent_path() : fs::path(".");
  const std::string stem = base.stem().string();
  const std::string extension = base.has_extension() ? base.extension().string() : ".pdf";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return JobFile::createNumbered(folder, stem, extension, &nextJobNumber_, jobFileMode(folder),
                                 failure);
}

void QtPrinter::failJob(const std::string& message) {
  const bool told = quietJob_;
  if (inPrintRun_ && isSystemPrinter() && printer_ != nullptr) quietJob_ = true;
  if (jobFailed_ && !told) jobFailed_(message);
  throw PlatformError(482, message);
}

void QtPrinter::startJob() {
  const QSizeF sheet = sheetTwips();
  const JobSettings settings{paperSize_,
                             static_cast<float>(sheet.width()),
                             static_cast<float>(sheet.height()),
                             paperBin_,
                             printQuality_,
                             colorMode_,
                             copies_,
                             documentName_};
  bool monochrome = colorMode_ == 1;
  std::vector<JobWarning> warnings;
  if (isSystemPrinter() && quietJob_) {
    // The printing system failed earlier in this run and that has been told. While it is still
    // away (the last answer, when it is fresh, says so) this job draws nothing and ends
    // quietly; once it is back, the job is a job like any other and tells its own failure.
    lookUpQueue(false);
    if (!queueFound_) {
      jobSettings_ = settings;
      jobDpi_ = resolutionForQuality(printQuality_);
      jobRunning_ = true;
      jobFailure_ = unavailableReason();
      sheetHasInk_ = false;
      newSheetPending_ = false;
      return;
    }
    quietJob_ = false;
  }
  if (isSystemPrinter()) {
    // The queue may have gone since the page setup asked: drawing a job it cannot take would
    // only lose it at EndDoc. What the job asks for is checked against what the printer supports
    // now, before anything is drawn, so that a job sent monochrome is drawn grey as well.
    cups::CheckedJob checked = cups::checkJob(destination_.server, destination_.target, settings);
    takeLookup(checked.lookup);
    if (!queueFound_) failJob(unavailableReason());
    jobDestination_ = std::move(checked.lookup.destination);
    jobOptions_ = std::move(checked.options);
    for (const JobOption& extra : extraJobOptions_) {
      auto same = std::find_if(jobOptions_.begin(), jobOptions_.end(),
                               [&](const JobOption& o) { return o.first == extra.first; });
      if (same != jobOptions_.end())
        same->second = extra.second;
      else
        jobOptions_.push_back(extra);
    }
    warnings = std::move(checked.warnings);
    monochrome = checked.monochrome;
  }
  jobSettings_ = settings;
  jobDpi_ = resolutionForQuality(printQuality_);
  jobRunning_ = true;
  model_->geometryChanged();
  jobFailure_.clear();
  sheetHasInk_ = false;
  newSheetPending_ = false;
  printer_->setResolution(jobDpi_);
  printer_->setColorMode(monochrome ? QPrinter::GrayScale : QPrinter::Color);
  printer_->setCopyCount(copies_);
  QPrinter::PaperSource source{};
  if (paperSourceFor(paperBin_, source)) printer_->setPaperSource(source);
  printer_->setDocName(QString::fromStdString(documentName_));
  printer_->setCreator(QStringLiteral("Folivex"));
  printer_->setFullPage(false);
  printer_->setPageLayout(nextPageLayout());
  std::string failure;
  jobFile_ = createJobFile(&failure);
  if (jobFile_ == nullptr) {
    // A job without a file: it draws nothing, and its EndDoc tells why; it is sent with no
    // options, so there is nothing to warn of.
    jobFailure_ = failure;
    return;
  }
  // Qt writes the PDF through our pipe into the file created above, never by the file's name.
  printer_->setOutputFileName(jobFile_->writerPath());
  const bool begun = painter_.begin(printer_.get());
  jobFile_->writerOpened();
  if (!begun) abandonJob({});
  // The job is set up (or failed) by now: a handler that asks the printer finds it running.
  for (const JobWarning& warning : warnings) {
    if (jobWarning_) jobWarning_(warning);
    if (jobWarningObserver_) jobWarningObserver_(warning);
  }
}

void QtPrinter::abandonJob(std::string failure) {
  if (painter_.isActive()) painter_.end();  // what Qt still writes is dropped
  if (jobFile_) {
    // Without a reason of its own the failure is the failed write's, when there was one.
    const std::string written = jobFile_->finish();
    if (failure.empty()) failure = written;
    if (failure.empty()) failure = notWritten(jobFile_->path());
    jobFile_->remove();
    jobFile_.reset();
  }
  jobFailure_ = failure.empty() ? std::string("Printer error") : failure;
}

bool QtPrinter::jobHasFailed() {
  if (!jobFailure_.empty()) return true;
  if (jobFile_ != nullptr && jobFile_->failed()) {
    abandonJob({});
    return true;
  }
  return false;
}

QPainter* QtPrinter::beginPainting() {
  if (!jobRunning_) startJob();
  // Once a job has failed its drawing goes nowhere, quietly: EndDoc reports the failure once.
  if (jobHasFailed()) return nullptr;
  if (newSheetPending_) {
    printer_->setPageLayout(nextPageLayout());
    newSheetPending_ = false;
    // Qt refuses a new sheet when its output has failed.
    if (!printer_->newPage()) {
      abandonJob({});
      return nullptr;
    }
  }
  sheetHasInk_ = true;
  return &painter_;
}

void QtPrinter::NewPage() {
  checkAvailable();
  if (jobRunning_ && sheetHasInk_) {
    newSheetPending_ = true;
    sheetHasInk_ = false;
  }
  model_->resetPosition();
}

void QtPrinter::finishJob(bool keepEventsGoing) {
  if (!jobRunning_) return;
  jobRunning_ = false;
  model_->geometryChanged();
  sheetHasInk_ = false;
  newSheetPending_ = false;
  std::string failure = std::move(jobFailure_);
  jobFailure_.clear();
  std::unique_ptr<JobFile> file = std::move(jobFile_);
  const bool ended = painter_.isActive() ? painter_.end() : true;
  if (printer_) printer_->setResolution(resolutionForQuality(printQuality_));
  if (file != nullptr) {
    // The file is complete only when every byte Qt wrote is in it and it has closed cleanly.
    const std::string written = file->finish();
    if (failure.empty()) failure = written;
    if (failure.empty() && !ended) failure = notWritten(file->path());
    if (!failure.empty()) file->remove();
  } else if (failure.empty()) {
    failure = "Printer error";
  }
  if (!failure.empty()) failJob(failure);
  if (isSystemPrinter()) {
    sendJob(file->path(), keepEventsGoing);
    return;
  }
  writtenFiles_.push_back(file->path());
  if (jobWritten_) jobWritten_(file->path());
}

void QtPrinter::sendJob(const std::string& file, bool keepEventsGoing) {
  const std::shared_ptr<const cups::Destination> destination = std::move(jobDestination_);
  const std::vector<JobOption> options = std::move(jobOptions_);
  jobDestination_.reset();
  jobOptions_.clear();
  if (destination == nullptr) failJob("Printer error");
  // The spool file goes at once: the document is read through the descriptor, so nothing of the
  // job is left behind whatever happens while it is sent (a destination changed meanwhile
  // removes the spool folder).
  const int document = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  const int openError = errno;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (document < 0) {
    failJob("The print job's file " + file + " could not be read: " + std::strerror(openError));
  }
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{document};
  const cups::Submission sent =
      cups::submit(destination, document, options,
                   keepEventsGoing ? cups::WaitFor::KeepEventsGoing : cups::WaitFor::Blocking);
  if (sent.sent) {
    if (sent.held) {
      // The printing system has the job and keeps it, but nothing prints for now: the user
      // hears why, in CUPS's words.
      const JobWarning held{"job-state", "completed", sent.heldState,
                            "The printing system holds the job " + sent.jobId + " back" +
                                (sent.heldBack.empty() ? std::string() : ": " + sent.heldBack) +
                                ". It stays in the queue " + queue_ +
                                " and prints once the printer can take it."};
      if (jobWarning_) jobWarning_(held);
      if (jobWarningObserver_) jobWarningObserver_(held);
    }
    sentJobs_.push_back(sent.jobId);
    if (jobSent_) jobSent_(sent.jobId);
    return;
  }
  if (sent.notAnswering) {
    // Nothing is known of the queue: the next look-up asks again.
    queueFound_ = false;
    queueMessage_ = sent.message;
    lookedUpAt_ = std::chrono::steady_clock::now();
    lookedUp_ = true;
    failJob(sent.message);
  }
  // Refused by a queue that is still there, or lost with the queue or the server: the lookup
  // tells which, and the message says so in the printing system's words.
  lookUpQueue(true);
  failJob(queueFound_ ? sent.message : unavailableReason());
}

void QtPrinter::EndDoc() {
  // A job of a run whose failure has been told ends quietly.
  const bool quiet = quietJob_;
  try {
    try {
      checkAvailable();
    } catch (const PlatformError&) {
      // The job ends with its failure, told now: nothing of it is left to hand on later.
      KillDoc();
      throw;
    }
    finishJob(true);
  } catch (const PlatformError&) {
    model_->resetPosition();
    if (!quiet) throw;
    return;
  }
  model_->resetPosition();
}

void QtPrinter::KillDoc() {
  if (jobRunning_) {
    abandonJob("cancelled");
    jobRunning_ = false;
    model_->geometryChanged();
    jobFailure_.clear();
    sheetHasInk_ = false;
    newSheetPending_ = false;
    jobDestination_.reset();
    jobOptions_.clear();
    if (printer_) printer_->setResolution(resolutionForQuality(printQuality_));
  }
  model_->resetPosition();
}

// --- Device -----------------------------------------------------------------------------------

QPaintDevice& QtPrinter::measuringDevice() {
  return *printer_;
}
double QtPrinter::deviceDpiX() const {
  return currentDpi();
}
double QtPrinter::deviceDpiY() const {
  return currentDpi();
}
QColor QtPrinter::textBackground() const {
  return Qt::white;
}

// --- What the model offers beyond the drawing members -------------------------------------

QFont QtPrinter::currentFont() const {
  return model_->currentFont();
}

void QtPrinter::setWidthsAsOnScreen(bool on) {
  model_->setWidthsAsOnScreen(on);
}

bool QtPrinter::widthsAsOnScreen() const {
  return model_->widthsAsOnScreen();
}

}  // namespace folivex::qt
