#include "folivex/qt/qt_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "printing/paper_sizes.h"
#include "printer_fonts.h"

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

QPrinterInfo systemPrinterInfo(const std::string& name) {
  return name.empty() ? QPrinterInfo::defaultPrinter()
                      : QPrinterInfo::printerInfo(QString::fromStdString(name));
}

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

QtPrinter::QtPrinter(PrinterDestination destination) : destination_(std::move(destination)) {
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
  finishJob();
  destination_ = std::move(destination);
  makeDevice();
}

void QtPrinter::makeDevice() {
  printer_.reset();
  switch (destination_.kind) {
    case PrinterDestination::Kind::None:
      return;
    case PrinterDestination::Kind::PdfFiles:
      printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer_->setOutputFormat(QPrinter::PdfFormat);
      break;
    case PrinterDestination::Kind::SystemPrinter: {
      const QPrinterInfo info = systemPrinterInfo(destination_.target);
      if (info.isNull()) return;
      printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
      break;
    }
  }
  printer_->setResolution(resolutionForQuality(printQuality_));
}

bool QtPrinter::available() const {
  return printer_ != nullptr;
}

void QtPrinter::checkAvailable() const {
  if (!available()) printerError();
}

// --- Page setup -------------------------------------------------------------------------------

QMarginsF QtPrinter::marginsPoints() const {
  if (destination_.kind == PrinterDestination::Kind::SystemPrinter && printer_ != nullptr) {
    return printer_->pageLayout().minimumMargins();
  }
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
  if (!(twips > 0.0f) || !std::isfinite(twips)) invalidValue();
  widthTwips_ = twips;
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

void QtPrinter::startJob() {
  jobDpi_ = resolutionForQuality(printQuality_);
  printer_->setResolution(jobDpi_);
  printer_->setColorMode(colorMode_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
  printer_->setCopyCount(copies_);
  QPrinter::PaperSource source{};
  if (paperSourceFor(paperBin_, source)) printer_->setPaperSource(source);
  printer_->setDocName(QString::fromStdString(documentName_));
  printer_->setCreator(QStringLiteral("Folivex"));
  printer_->setFullPage(false);
  printer_->setPageLayout(nextPageLayout());
  if (destination_.kind == PrinterDestination::Kind::PdfFiles) {
    jobFile_ = nextPdfFileName();
    printer_->setOutputFileName(QString::fromStdString(jobFile_));
  }
  if (!painter_.begin(printer_.get())) {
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
    printer_->setPageLayout(nextPageLayout());
    if (!printer_->newPage()) printerError();
    newSheetPending_ = false;
  }
  sheetHasInk_ = true;
  return &painter_;
}

void QtPrinter::NewPage() {
  checkAvailable();
  if (jobActive() && sheetHasInk_) {
    newSheetPending_ = true;
    sheetHasInk_ = false;
  }
  resetPosition();
}

void QtPrinter::finishJob() {
  if (!jobActive()) return;
  const bool ok = painter_.end();
  const std::string file = jobFile_;
  jobFile_.clear();
  sheetHasInk_ = false;
  newSheetPending_ = false;
  if (printer_) printer_->setResolution(resolutionForQuality(printQuality_));
  if (!ok) printerError();
  if (!file.empty()) {
    writtenFiles_.push_back(file);
    if (jobWritten_) jobWritten_(file);
  }
}

void QtPrinter::EndDoc() {
  checkAvailable();
  finishJob();
  resetPosition();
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

}  // namespace folivex::qt
