// Loads a form holding the control with folivex::qt::UiLoader from the installed headers and
// reaches the control. Exits with 0 when the form's control is the application's own
// PreviewPrintWidget and read the form's value.
#include <QApplication>
#include <QBuffer>
#include <memory>

#include "folivex/qt/ui_loader.h"
#include "form_with_control.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QBuffer ui;
  ui.setData(kFormWithControl);
  ui.open(QIODevice::ReadOnly);
  folivex::qt::UiLoader loader;
  std::unique_ptr<QWidget> form(loader.load(&ui));
  if (!form) return 2;
  auto* preview = form->findChild<folivex::qt::PreviewPrintWidget*>("preview");
  if (preview == nullptr) return 3;
  return preview->control().drawMode() == 13 ? 0 : 4;
}
