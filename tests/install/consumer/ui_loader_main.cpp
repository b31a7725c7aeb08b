// Loads a form holding the control with folivex::qt::UiLoader from the installed headers and
// reaches the control. Exits with 0 when the form's control is the application's own
// PreviewPrintWidget and read the form's value.
#include <QApplication>
#include <QBuffer>
#include <memory>

#include "folivex/qt/ui_loader.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QBuffer ui;
  ui.setData(R"(<ui version="4.0"><class>F</class><widget class="QWidget" name="F">
<widget class="folivex::qt::PreviewPrintWidget" name="preview">
<property name="DrawMode"><number>13</number></property></widget></widget>
<customwidgets><customwidget><class>folivex::qt::PreviewPrintWidget</class><extends>QWidget</extends>
<header>folivex/qt/preview_print_widget.h</header></customwidget></customwidgets></ui>)");
  ui.open(QIODevice::ReadOnly);
  folivex::qt::UiLoader loader;
  std::unique_ptr<QWidget> form(loader.load(&ui));
  if (!form) return 2;
  auto* preview = form->findChild<folivex::qt::PreviewPrintWidget*>("preview");
  if (preview == nullptr) return 3;
  return preview->control().drawMode() == 13 ? 0 : 4;
}
