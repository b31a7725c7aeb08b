// Loads a form holding the control with QUiLoader and reads back a property the form set.
// Exits with 0 when the control came from the Folivex plugin and read the form's value.
#include <QApplication>
#include <QBuffer>
#include <QUiLoader>
#include <QWidget>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QBuffer ui;
  ui.setData(R"(<ui version="4.0"><class>F</class><widget class="QWidget" name="F">
<widget class="folivex::qt::PreviewPrintWidget" name="preview">
<property name="DrawMode"><number>13</number></property></widget></widget>
<customwidgets><customwidget><class>folivex::qt::PreviewPrintWidget</class><extends>QWidget</extends>
<header>folivex/qt/preview_print_widget.h</header></customwidget></customwidgets></ui>)");
  ui.open(QIODevice::ReadOnly);
  QUiLoader loader;
  std::unique_ptr<QWidget> form(loader.load(&ui));
  if (!form) return 2;
  QWidget* preview = form->findChild<QWidget*>("preview");
  if (preview == nullptr ||
      std::strcmp(preview->metaObject()->className(), "folivex::qt::PreviewPrintWidget") != 0)
    return 3;
  return preview->property("DrawMode").toInt() == 13 ? 0 : 4;
}
