// folivex::qt::PrintChoiceDialog: where a print run from the preview goes.
//
// "Print Document" and "Print Page" of a PreviewPrintWidget with its print dialog enabled
// (PreviewPrintDialog enables it) open this dialog first: the printing system's queues (its
// default selected) and "Save as PDF…" with a file name, the number of copies, and for "Print
// Document" the pages to print. "Print" prints the choice; "Cancel" prints nothing.
//
// Its parts carry object names, for hosts and tests that drive it: "Destination" (a combo box),
// "FileName" and "Browse" (the PDF file), "Copies" (a spin box; 0 reads "As recorded"),
// "AllPages" and "PageRange" (radio buttons), "FromPage" and "ToPage" (spin boxes), "Buttons"
// (the dialog's button box).
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "folivex/export.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace folivex::qt {

struct PrintChoice {
  enum class Kind { SystemPrinter, PdfFile };

  Kind kind = Kind::SystemPrinter;
  // SystemPrinter: the queue, on the server (empty for the one the user's CUPS configuration
  // names).
  std::string queue;
  std::string server;
  // PdfFile: the one file the whole choice is written to, each page on its section's paper.
  std::string file;
  // Copies of every print job; 0 keeps the copies each section was recorded with.
  int copies = 0;
  // The pages, 1 to the document's last page; both 0 for the whole document.
  int firstPage = 0;
  int lastPage = 0;
};

class FOLIVEX_EXPORT PrintChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  struct Options {
    // The queues to offer, in order, and the one selected at first (the system's default; the
    // first queue when it is not among them). Without queues "Save as PDF…" is selected.
    std::vector<std::string> printers;
    std::string defaultPrinter;
    std::string server;
    // The PDF file offered at first.
    QString pdfFile;
    // "Print Document" offers a page range of 1 to lastPage; "Print Page" prints currentPage.
    bool pageRange = true;
    int currentPage = 1;
    int lastPage = 1;
  };

  explicit PrintChoiceDialog(const Options& options, QWidget* parent = nullptr);

  // What the dialog holds now (after exec() returned Accepted: what the user chose).
  PrintChoice choice() const;

  // Accepts only a choice that can be printed: a PDF needs a file name.
  void accept() override;

 private:
  void updateParts();

  Options options_;
  QComboBox* destination_ = nullptr;
  QLineEdit* fileName_ = nullptr;
  QPushButton* browse_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QRadioButton* allPages_ = nullptr;
  QRadioButton* pageRange_ = nullptr;
  QSpinBox* fromPage_ = nullptr;
  QSpinBox* toPage_ = nullptr;
};

}  // namespace folivex::qt
