// The printer on QPrinter.
//
// Where it prints is a setting of the realisation (PrinterDestination):
// - PDF files (the default): every job becomes one complete PDF file named after the path the
//   host gives, with the job number added ("report.pdf" gives report-1.pdf, report-2.pdf, ...).
//   The file is created when the job starts, exclusively: a number whose name is taken (by a
//   file, a directory or a symbolic link, dangling or not) is skipped, so no job overwrites or
//   writes through anything, and printers in several processes printing to the same name get
//   a file each. The file's mode is 0600, 0644 in the user's documents folder (the umask
//   applies). The printer is always there. writtenFiles() lists the files written so far and
//   the job handler is told each one as soon as it is complete.
// - a system printer: a CUPS destination by name ("" for the system's default, "queue/instance"
//   for an instance lpoptions defines), optionally on a server of its own, reached through
//   libcups. Every job is drawn into a PDF (the same drawing, fonts and page sizes as for PDF
//   files) and handed to the queue at EndDoc with the job's options: media, orientation,
//   copies, paper source (InputSlot), colour mode, print quality and the document name (see
//   cups_job_options.h). As a job starts, each of these is checked against what the printer
//   supports: a size it does not have is sent as the nearest size it has, an unsupported colour
//   mode, paper source or print quality as its default, and the job-warning handler is told of
//   each such change. While the printing system cannot be reached or the queue is gone the
//   printer is absent: its members throw PlatformError 482 with the printing system's message
//   (except the font and text-measuring members, see below). A job the printing system refuses,
//   or accepts and then aborts, cancels, holds or stops within the few seconds its state is
//   followed, makes EndDoc throw 482 with CUPS's message.
//   The job is sent from a thread of its own. EndDoc waits for it with the GUI thread's events
//   going on, except the user's input: windows paint and timers fire, while clicks and keys wait
//   until the job has been handed on, and objects given to deleteLater meanwhile (a window
//   closed with Qt::WA_DeleteOnClose) are deleted only after the wait.
// - none: the machine has no printer. Every member throws PlatformError 482 ("Printer error"),
//   except FontCount, which gives 0: the printer offers no fonts.
//
// A job whose PDF cannot be created or written completely (a full disk, a file-size limit, a
// folder that cannot be written) fails once, at its EndDoc: EndDoc throws PlatformError 482
// with the reason, naming the file ("The print job's file /home/me/report-1.pdf could not be
// written: No space left on device"), and the job-failed handler is told the same message. The
// job's drawing calls after the failure draw nothing and do not fail, the broken file is
// removed, it is not listed in writtenFiles() nor told to the job handler, and a system
// printer does not send it.
//
// The fonts and the text measures are those of the PDF the jobs are drawn into, so the font
// members, TextWidth, TextHeight, FontCount and Fonts answer for a system printer while the
// printing system cannot be reached too; only with no printer at all (none) do they fail (and
// FontCount gives 0).
//
// Jobs start with the first drawing, so an EndDoc on a job where nothing was drawn writes
// nothing and sends nothing, and a NewPage before anything was drawn on the current sheet starts
// no extra sheet. Page size, orientation and margins apply from the next sheet on; PrintQuality
// (the resolution), ColorMode, Copies and PaperBin from the next job on.
//
// A system printer answers ColorMode from what the destination supports: 1 on a printer that has
// no colour, whatever was set (its jobs are monochrome). The sheet members (PaperSize, Width,
// Height) and PaperBin answer what was set: a section is drawn on its own sheet, and the printing
// system fits it to the paper the job is sent on.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "folivex/export.h"
#include "folivex/platform.h"
#include "folivex/qt/cups_job_options.h"
#include "folivex/surface_reference.h"

class QPrinter;
class QTemporaryDir;

namespace folivex::qt {

class JobFile;
namespace cups {
class Destination;
class LookupInFlight;
struct QueueLookup;
}  // namespace cups

struct PrinterDestination {
  enum class Kind { PdfFiles, SystemPrinter, None };

  Kind kind = Kind::PdfFiles;
  // PdfFiles: the path the job files are named after; SystemPrinter: the queue's name, empty for
  // the system's default.
  std::string target;
  // SystemPrinter: the CUPS server, "host:port" or a socket path; empty for the one the user's
  // CUPS configuration names (CUPS_SERVER, client.conf), as for any print command.
  std::string server;

  static PrinterDestination pdfFiles(std::string path) {
    return {Kind::PdfFiles, std::move(path), {}};
  }
  static PrinterDestination systemPrinter(std::string name = {}, std::string server = {}) {
    return {Kind::SystemPrinter, std::move(name), std::move(server)};
  }
  static PrinterDestination none() { return {Kind::None, {}, {}}; }
};

// Where PDF jobs go when the host names nothing: "folivex-print.pdf" in the user's documents
// folder (the temporary folder when there is none).
FOLIVEX_EXPORT std::string defaultPdfPath();

// The resolution in dots per inch for a PrintQuality: -1 draft 150, -2 low 300, -3 medium 600,
// -4 high 1200; a positive value is a resolution of its own, kept within 72 to 2400.
FOLIVEX_EXPORT int resolutionForQuality(std::int16_t quality);

class FOLIVEX_EXPORT QtPrinter : public Printer, public SurfaceReference {
 public:
  explicit QtPrinter(
      PrinterDestination destination = PrinterDestination::pdfFiles(defaultPdfPath()));
  ~QtPrinter() override;
  QtPrinter(const QtPrinter&) = delete;
  QtPrinter& operator=(const QtPrinter&) = delete;

  // The queues of the printing system (of a server of its own when given), in its order; empty
  // when it cannot be reached.
  static std::vector<std::string> systemPrinters(const std::string& server = {});
  // The system's default queue; empty when there is none or the system cannot be reached.
  static std::string defaultSystemPrinter(const std::string& server = {});

  // How long any conversation with the printing system may take at most (a look-up, the
  // printer's capabilities, a job's check; a job's sending gets this plus its follow-up and a
  // share for its document): 5 seconds unless set. A server that misses it counts as not
  // answering ("The printing system at host:631 did not answer within 5 seconds"). On the GUI
  // thread the windows go on painting while a slow server is waited for. For conversations
  // started from then on; at least a millisecond.
  static std::chrono::milliseconds printingSystemDeadline();
  static void setPrintingSystemDeadline(std::chrono::milliseconds deadline);

  // Ends a running job first (it is handed on, as EndDoc would; when that fails the destination
  // still changes and the failure is thrown afterwards).
  void setDestination(PrinterDestination destination);
  const PrinterDestination& destination() const { return destination_; }
  // False for none, and for a system printer whose queue cannot be found. A system printer looks
  // its queue up again when the last answer is more than a moment old (never inside a job), as a
  // job starts and after a job the printing system refused.
  bool available() const;
  // Why the printer is absent: "Printer error" for none, the printing system's message for a
  // system printer; empty while it is available.
  std::string unavailableReason() const;
  // The system queue the jobs go to (the default resolved); empty when none was found.
  const std::string& queueName() const { return queue_; }

  // The PDF files of the jobs ended so far, in order.
  const std::vector<std::string>& writtenFiles() const { return writtenFiles_; }
  // Called with each PDF file's name as soon as its job has ended.
  void setJobWrittenHandler(std::function<void(const std::string&)> handler) {
    jobWritten_ = std::move(handler);
  }
  // The printing system's ids of the jobs sent so far ("queue-42"), in order.
  const std::vector<std::string>& sentJobs() const { return sentJobs_; }
  // Called with each job's id once the printing system has accepted it and it has not failed
  // within the moment its state is followed.
  void setJobSentHandler(std::function<void(const std::string&)> handler) {
    jobSent_ = std::move(handler);
  }
  // Called with the message whenever a job fails: when the printing system refuses it at
  // EndDoc or accepts it and then aborts, cancels, holds or stops it, when a job is about to
  // start and the queue is found gone, and at EndDoc when the job's PDF (a PDF file, a system
  // printer's spool file) could not be created or written. The same message is the description
  // of the PlatformError the call then throws. A failed job is not in sentJobs().
  void setJobFailedHandler(std::function<void(const std::string&)> handler) {
    jobFailed_ = std::move(handler);
  }
  // Called, for a system printer, as a job starts (with its first drawing, before anything is
  // drawn) once for each option the job is sent with otherwise than it asked, because the
  // printer does not support what it asked: the nearest paper size instead of one the printer
  // does not have, the printer's default colour mode, paper source or print quality, the most
  // copies it prints. The job itself goes on; nothing fails.
  // Also called, after the job has been sent, for a job the printing system holds back (option
  // "job-state", sent "pending" or "processing"): its queue is stopped or its printer cannot be
  // reached, and the message gives CUPS's reason. Such a job is still sent: CUPS keeps it and
  // prints it once the printer can take it.
  void setJobWarningHandler(std::function<void(const JobWarning&)> handler) {
    jobWarning_ = std::move(handler);
  }
  // Hears every warning the job-warning handler hears, after it; for the window the printer
  // prints for, so that the host's own handler stays the host's.
  void setJobWarningObserver(std::function<void(const JobWarning&)> observer) {
    jobWarningObserver_ = std::move(observer);
  }
  // Options every following job to a system queue is sent with besides its own (two-sided
  // printing, the collation of its copies, a printer's own choices), after them; one of the same
  // name as an option of the job's own replaces that option. None unless set.
  void setExtraJobOptions(std::vector<JobOption> options) { extraJobOptions_ = std::move(options); }
  const std::vector<JobOption>& extraJobOptions() const { return extraJobOptions_; }
  // The title of the following jobs (the PDF's Title, the system's job name).
  void setDocumentName(const std::string& name) { documentName_ = name; }
  const std::string& documentName() const { return documentName_; }
  // From a job's first drawing to its EndDoc, also when the job has failed on the way.
  bool jobActive() const { return jobRunning_; }
  // Off by default: DrawWidth counts the printer's pixels, so a pen of a few pixels is a hairline
  // at 1200 dpi. On, no line, outline or point prints thinner than on a 96 dpi screen (a width
  // of n pixels prints at least n/96 inch wide): the paper shows what the preview shows.
  void setWidthsAsOnScreen(bool on);
  bool widthsAsOnScreen() const;
  // True while widths are kept as on screen: a point then prints with the width it was recorded
  // with, as the preview shows it.
  bool PointsAsRecorded() const override { return widthsAsOnScreen(); }

  // The margins around the printable area in points: 18 (a quarter inch) on every side, for PDF
  // files and system printers alike (a system printer receives the same PDF).
  QMarginsF marginsPoints() const;
  // The page layout the next sheet gets. A sheet is never less than a point (20 twips) either
  // way, however small Width and Height are.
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
  // 1 monochrome (grey scale), 2 colour; a system printer without colour answers 1.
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
  // Abandons the running job (a cancelled print run): its file is removed, nothing is sent,
  // listed or told to the handlers, and nothing fails. Without a running job it does nothing.
  void KillDoc() override;
  // Inside a control's print run, a system printer's failure is thrown once: the first member
  // that throws (the printing system gone or not answering, the queue gone, a job refused or
  // failed) is the one failure, and from then on the run's calls are carried out quietly
  // (settings kept, nothing drawn or sent, EndDoc quiet) without asking the printing system
  // again, until a job finds its queue again as it starts (a lookup at most every moment):
  // that job is a job like any other and throws its own failure. Outside a run every member
  // throws as described above.
  void PrintRunBegins() override;
  void PrintRunEnds() override;

  // DrawingSurface: every member is the drawing model's (surface()).

  // The font that Print uses, sized for the device (the point size as set).
  QFont currentFont() const;

 private:
  // The drawing model, which asks the printer for its device.
  class Model;
  std::unique_ptr<Model> model_;
  QPainter* beginPainting();
  QPaintDevice& measuringDevice();
  double deviceDpiX() const;
  double deviceDpiY() const;
  QSizeF drawingAreaPixels() const;
  QColor textBackground() const;
  void checkAvailable() const;
  void checkCanMeasure() const;

  void makeDevice();
  void startJob();
  // Creates the running job's file: a numbered PDF file, or a system printer's spool file. Null
  // with *failure set when it cannot be created.
  std::unique_ptr<JobFile> createJobFile(std::string* failure);
  // Stops drawing a job that has failed (its file removed): the rest of the job draws nothing,
  // and its EndDoc throws the failure. An empty failure stands for the failed write's reason.
  void abandonJob(std::string failure);
  // True when the running job has failed (and is abandoned from now on).
  bool jobHasFailed();
  // Ends the running job and hands it on. With keepEventsGoing the GUI thread's events (all but
  // the user's input) go on while a system printer's job is sent; else the call simply waits.
  void finishJob(bool keepEventsGoing = false);
  void sendJob(const std::string& file, bool keepEventsGoing);
  [[noreturn]] void failJob(const std::string& message);
  int currentDpi() const;
  // The sheet in twips, turned to the orientation.
  QSizeF sheetTwips() const;
  bool isSystemPrinter() const {
    return destination_.kind == PrinterDestination::Kind::SystemPrinter;
  }
  // Asks the printing system for the queue when forced or when the last answer is stale.
  void lookUpQueue(bool force) const;
  void takeLookup(const cups::QueueLookup& found) const;

  PrinterDestination destination_;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  bool jobRunning_ = false;
  bool sheetHasInk_ = false;
  bool newSheetPending_ = false;
  int jobDpi_ = 0;
  std::unique_ptr<JobFile> jobFile_;
  std::string jobFailure_;  // why the running job failed; empty while it has not
  bool inPrintRun_ = false;
  // In a print run: the current job's failure has been thrown; the rest of the job is quiet.
  mutable bool quietJob_ = false;
  int nextJobNumber_ = 1;
  int nextSpoolNumber_ = 1;
  std::vector<std::string> writtenFiles_;
  std::function<void(const std::string&)> jobWritten_;
  std::vector<std::string> sentJobs_;
  std::function<void(const std::string&)> jobSent_;
  std::function<void(const std::string&)> jobFailed_;
  std::function<void(const JobWarning&)> jobWarning_;
  std::function<void(const JobWarning&)> jobWarningObserver_;
  std::unique_ptr<QTemporaryDir> spoolDir_;  // system printer: where a job's PDF is drawn
  JobSettings jobSettings_;
  // System printer: the destination the running job goes to and the options it is sent with,
  // both as checked when it started.
  std::shared_ptr<const cups::Destination> jobDestination_;
  std::vector<JobOption> jobOptions_;
  std::vector<JobOption> extraJobOptions_;

  // What the last lookup of a system queue found.
  mutable std::string queue_;
  mutable bool queueFound_ = false;
  mutable std::string queueMessage_;
  mutable std::chrono::steady_clock::time_point lookedUpAt_{};
  mutable bool lookedUp_ = false;
  mutable bool colourAvailable_ = true;
  // A look-up of the queue started and not taken yet.
  mutable std::shared_ptr<cups::LookupInFlight> lookupInFlight_;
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
