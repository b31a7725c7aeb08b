// Records a page in the preview dialog, shows it and closes it; an error thrown by the library
// is caught here, by its type, with its public number; the dialog speaks German with the
// library's own translation. Exits with 0 when all of it works.
#include <QApplication>
#include <QString>

#include "folivex/errors.h"
#include "folivex/preview_print.h"
#include "folivex/qt/preview_print_dialog.h"
#include "folivex/qt/qt_values.h"
#include "folivex/qt/translations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (!folivex::qt::installTranslator(QLocale("de_DE"))) return 6;
  folivex::qt::PreviewPrintDialog dialog(nullptr, folivex::qt::PrinterDestination::none());
  if (dialog.windowTitle() != QStringLiteral("Druckvorschau")) return 7;
  folivex::PreviewPrint& control = dialog.control();
  int pagesShown = 0;
  QObject::connect(&dialog, &folivex::qt::PreviewPrintDialog::currentPageChanged,
                   [&](int page, int lastPage) {
                     if (page == 1 && lastPage == 1) ++pagesShown;
                     dialog.closePreview();
                   });
  control.PreviewLine(100, 100, 1000, 1000);
  folivex::qt::PreviewText(control, QStringLiteral("Größe"), false);
  try {
    control.setCopies(0);
    return 2;
  } catch (const folivex::ControlError& e) {
    if (e.number() != folivex::errors::kPropertyDoesNotExist) return 3;
  }
  if (control.Page() != 1) return 4;
  control.EndDocument();
  return pagesShown == 1 && control.Page() == 0 ? 0 : 5;
}
