// folivex::qt::UiLoader: a QUiLoader that makes the forms' preview controls from the
// application's own Folivex.
//
// QUiLoader makes a form's custom widgets through the Designer plugins it finds. The Folivex
// plugin carries a copy of the library of its own; an application linked to the static package
// then gets a control of the plugin's copy, which is not the application's PreviewPrintWidget
// class: qobject_cast<PreviewPrintWidget*> gives nullptr and control() cannot be reached. This
// loader makes every folivex::qt::PreviewPrintWidget of a form itself, with the library the
// application is linked to, and leaves every other class to QUiLoader (Qt's widgets and the other
// plugins' widgets, as before). The form's properties then reach the control as they reach the
// plugin's: QUiLoader sets them on the widget once it is made, and the control reads them with
// ReadProperties, in its order and with its conversions, before it is first used.
//
//   folivex::qt::UiLoader loader;
//   std::unique_ptr<QWidget> form(loader.load(&file));
//   auto* preview = form->findChild<folivex::qt::PreviewPrintWidget*>("preview");
//   preview->control().PreviewText("Total", false);
//
// The class is defined here, in the header, so that it is compiled into the application and
// makes the application's own widgets; link Qt6::UiTools (Debian: qt6-tools-dev) as QUiLoader
// needs. It works the same with the shared package, where the application and the plugin share
// one library.
#pragma once

#include <QString>
#include <QUiLoader>
#include <QWidget>

#include "folivex/qt/preview_print_widget.h"

namespace folivex::qt {

class UiLoader : public QUiLoader {
 public:
  explicit UiLoader(QObject* parent = nullptr) : QUiLoader(parent) {}

  // The class name a form gives the control (the name the Designer plugin offers).
  static QString controlClassName() {
    return QString::fromLatin1(PreviewPrintWidget::staticMetaObject.className());
  }

  QWidget* createWidget(const QString& className, QWidget* parent = nullptr,
                        const QString& name = QString()) override {
    if (className != controlClassName()) return QUiLoader::createWidget(className, parent, name);
    // As the plugin makes it at run time: running, printing to PDF files in the documents
    // folder until the host chooses otherwise.
    auto* widget = new PreviewPrintWidget(parent);
    widget->setObjectName(name);
    return widget;
  }
};

}  // namespace folivex::qt
