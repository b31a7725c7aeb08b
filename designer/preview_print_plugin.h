// The Qt Designer plugin of Folivex: a collection of the custom widgets Designer offers, today the
// preview control, folivex::qt::PreviewPrintWidget.
//
// Inside Designer (once Designer has initialised the plugin) the widget is created in design
// mode: it records nothing, makes no store, and its error properties read 0; its persisted
// properties are edited in the property editor (colours with the colour editor, the font
// members through "ReportFont" with the font editor) and saved into the .ui file. QUiLoader
// uses the same plugin at run time, where the widget is created in run mode and reads the .ui's
// properties with ReadProperties.
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace folivex::qt::designer {

class PreviewPrintWidgetInterface : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit PreviewPrintWidgetInterface(QObject* parent = nullptr);

  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override { return false; }
  QString domXml() const override;
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override { return initialized_; }
  // Called by Designer: from then on the widgets are made for a form being designed.
  void initialize(QDesignerFormEditorInterface* core) override;

 private:
  bool initialized_ = false;
};

class WidgetCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
  Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

 public:
  explicit WidgetCollection(QObject* parent = nullptr);
  QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return widgets_; }

 private:
  QList<QDesignerCustomWidgetInterface*> widgets_;
};

}  // namespace folivex::qt::designer
