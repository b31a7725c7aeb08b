#include <QApplication>

#include "folivex/preview_print.h"
#include "folivex/qt/preview_print_widget.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  folivex::qt::PreviewPrintWidget widget(nullptr, folivex::qt::PrinterDestination::none());
  folivex::PreviewPrint& control = widget.control();
  control.PreviewLine(100, 100, 1000, 1000);
  return control.Page() == 1 ? 0 : 1;
}
