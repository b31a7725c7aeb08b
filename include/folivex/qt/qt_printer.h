// The printer on QPrinter.
//
// Where it prints is a setting of the realisation (PrinterDestination):
// - PDF files (the default): every job becomes one complete PDF file named after the path the
//   host gives, with the job number added ("report.pdf" gives report-1.pdf, report-2.pdf, ...;
//   a number whose file already exists is skipped, so no job overwrites another file). The
//   printer is always there. writtenFiles() lists the files written so far and the job handler
//   is told each one as soon as it is complete.
// - a system printer, by name ("" for the system's default), through QPrinter's native output.
// - none: the machine has no printer. Every member throws PlatformError 482 ("Printer error"),
//   except FontCount, which gives 0: the printer offers no fonts.
//
// Jobs start with the first drawing, so an EndDoc on a job where nothing was drawn writes
// nothing, and a NewPage before anything was drawn on the current sheet starts no extra sheet.
// Page size, orientation and margins apply from the next sheet on; PrintQuality (the
// resolution), ColorMode, Copies and PaperBin from the next job on.
#pragma once

#include <QPageLayout>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "folivex/qt/surface_model.h"

class QPrinter;

namespace folivex::qt {

struct PrinterDestination {
  enum class Kind { PdfFiles, SystemPrinter, None };

  Kind kind = Kind::PdfFiles;
  // PdfFiles: the path the job files are named after; SystemPrinter: the printer's name.
  std::string target;

  static PrinterDestination pdfFiles(std::string path) { return {Kind::PdfFiles, std::move(path)}; }
  static PrinterDestination systemPrinter(std::string name = {}) {
    return {Kind::SystemPrinter, std::move(name)};
  }
  static PrinterDestination none() { return {Kind::None, {}}; }
};

// Where PDF jobs go when the host names nothing: "folivex-print.pdf" in the user's documents
// folder (the temporary folder when there is none).
std::string defaultPdfPath();

// The resolution in dots per inch for a PrintQuality: -1 draft 150, -2 low 300, -3 medium 600,
// -4 high 1200; a positive value is a resolution of its own, kept within 72 to 2400.
int resolutionForQuality(std::int16_t quality);

class QtPrinter : public SurfaceModel<Printer> {
 public:
  explicit QtPrinter(
      PrinterDestination destination = PrinterDestination::pdfFiles(defaultPdfPath()));
  ~QtPrinter() override;
  QtPrinter(const QtPrinter&) = delete;
  QtPrinter& operator=(const QtPrinter&) = delete;

  // Ends a running job first (it is handed on, as EndDoc would).
  void setDestination(PrinterDestination destination);
  const PrinterDestination& destination() const { return destination_; }
  // False for none, and for a system printer that does not exist.
  bool available() const;

  // The PDF files of the jobs ended so far, in order.
  const std::vector<std::string>& writtenFiles() const { return writtenFiles_; }
  // Called with each PDF file's name as soon as its job has ended.
  void setJobWrittenHandler(std::function<void(const std::string&)> handler) {
    jobWritten_ = std::move(handler);
  }
  // The title of the following jobs (the PDF's Title, the system's job name).
  void setDocumentName(const std::string& name) { documentName_ = name; }
  bool jobActive() const { return painter_.isActive(); }

  // The margins around the printable area in points: 18 (a quarter inch) on every side on PDF,
  // the printer's own on a system printer.
  QMarginsF marginsPoints() const;
  // The page layout the next sheet gets.
  QPageLayout nextPageLayout() const;

  float Width() const override;
  void setWidth(float twips) override;
  float Height() const override;
  void setHeight(float twips) override;
  float ScaleWidth() const override;
  float ScaleHeight() const override;
  std::int32_t Orientation() const override;
  void setOrientation(std::int32_t orientation) override;
  std::int16_t PaperSize() const override;
  void setPaperSize(std::int16_t code) override;
  // Bins 1 to 11, 14 (cassette) and 15 (form source) are accepted; others throw 380.
  std::int16_t PaperBin() const override;
  void setPaperBin(std::int16_t bin) override;
  std::int16_t PrintQuality() const override;
  void setPrintQuality(std::int16_t quality) override;
  // 1 monochrome (grey scale), 2 colour.
  std::int16_t ColorMode() const override;
  void setColorMode(std::int16_t mode) override;
  std::int16_t Copies() const override;
  void setCopies(std::int16_t copies) override;
  float TwipsPerPixelX() const override;
  float TwipsPerPixelY() const override;
  std::int16_t FontCount() const override;
  std::string Fonts(std::int16_t index) const override;
  void NewPage() override;
  void EndDoc() override;

 protected:
  QPainter* beginPainting() override;
  void endPainting() override {}
  QPaintDevice& measuringDevice() override;
  double deviceDpiX() const override;
  double deviceDpiY() const override;
  QSizeF drawingAreaPixels() const override;
  bool exactRasterOps() const override { return false; }
  QColor textBackground() const override;
  void checkAvailable() const override;

 private:
  void makeDevice();
  void startJob();
  void finishJob();
  std::string nextPdfFileName();
  int currentDpi() const;

  PrinterDestination destination_;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  bool sheetHasInk_ = false;
  bool newSheetPending_ = false;
  int jobDpi_ = 0;
  std::string jobFile_;
  int nextJobNumber_ = 1;
  std::vector<std::string> writtenFiles_;
  std::function<void(const std::string&)> jobWritten_;
  std::string documentName_ = "Folivex document";

  float widthTwips_ = 12240;
  float heightTwips_ = 15840;
  std::int32_t orientation_ = 1;
  std::int16_t paperSize_ = 1;
  std::int16_t paperBin_ = 7;
  std::int16_t printQuality_ = -4;
  std::int16_t colorMode_ = 2;
  std::int16_t copies_ = 1;
};

}  // namespace folivex::qt
