// Loads a form holding the control with QUiLoader and reads back a property the form set.
// Exits with 0 when the control came from the Folivex plugin and read the form's value.
#include <QApplication>
#include <QBuffer>
#include <QUiLoader>
#include <QWidget>
#include <cstring>
#include <memory>

#include "form_with_control.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QBuffer ui;
  ui.setData(kFormWithControl);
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
