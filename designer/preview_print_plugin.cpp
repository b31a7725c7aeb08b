/*
 * Describes the preview control to Qt Designer and builds instances of it for forms. The
 * collection is the plugin's entry point: its constructor makes the one interface object, which
 * Designer asks for the strings, the icon and the starting XML before it requests widgets. A
 * single flag on that object, set by initialize() and not cleared here, decides which kind of
 * widget createWidget() builds.
 */
#include "preview_print_plugin.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "folivex/qt/preview_print_widget.h"

namespace folivex::qt::designer {

PreviewPrintWidgetInterface::PreviewPrintWidgetInterface(QObject* parent) : QObject(parent) {}

// Must equal the class attribute in domXml(), namespace included, because forms are matched to
// this plugin by that name.
QString PreviewPrintWidgetInterface::name() const {
  return QStringLiteral("folivex::qt::PreviewPrintWidget");
}
QString PreviewPrintWidgetInterface::group() const {
  return QStringLiteral("Folivex");
}
QString PreviewPrintWidgetInterface::toolTip() const {
  return QStringLiteral("Print preview: record a document, preview and print it");
}
QString PreviewPrintWidgetInterface::whatsThis() const {
  return QStringLiteral(
      "The Folivex print-preview control. Record a document through control() and end it with "
      "EndDocument(): the preview runs in the widget, or every page is printed.");
}
// uic writes this path into the code it generates, so it must resolve on the include path of every
// project that uses such a form.
QString PreviewPrintWidgetInterface::includeFile() const {
  return QStringLiteral("folivex/qt/preview_print_widget.h");
}

QIcon PreviewPrintWidgetInterface::icon() const {
  // A page with lines of text.
  QPixmap pm(22, 22);
  // A new pixmap holds undefined pixels; clearing it first keeps the margin around the page
  // see-through.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(30, 60, 140));
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 14, 19);
  // Four lines, at y = 5, 8, 11 and 14, each three pixels in from the page's sides.
  for (int y = 5; y <= 15; y += 3) p.drawLine(7, y, 15, y);
  return QIcon(pm);
}

// A new control on a form starts with the control's starting values, every persisted property
// named, so that the form keeps them all.
QString PreviewPrintWidgetInterface::domXml() const {
  // Properties are applied by name, so renaming one in the widget means renaming it here too. The
  // notr mark keeps the font name out of translation.
  return QStringLiteral(R"(<ui language="c++">
 <widget class="folivex::qt::PreviewPrintWidget" name="previewPrint">
  <property name="geometry"><rect><x>0</x><y>0</y><width>352</width><height>364</height></rect></property>
  <property name="FontBold"><bool>false</bool></property>
  <property name="FontItalic"><bool>false</bool></property>
  <property name="FontStrikethru"><bool>false</bool></property>
  <property name="FontTransparent"><bool>true</bool></property>
  <property name="FontUnderline"><bool>false</bool></property>
  <property name="PageHeight"><double>15840</double></property>
  <property name="PageWidth"><double>12240</double></property>
  <property name="ForeColor"><color><red>0</red><green>0</green><blue>0</blue></color></property>
  <property name="FillColor"><color><red>255</red><green>255</green><blue>255</blue></color></property>
  <property name="ColorMode"><number>1</number></property>
  <property name="BackColor"><color><red>255</red><green>255</green><blue>255</blue></color></property>
  <property name="FontName"><string notr="true">Courier New</string></property>
  <property name="FontSize"><double>10</double></property>
  <property name="DrawStyle"><number>0</number></property>
  <property name="DrawWidth"><number>1</number></property>
  <property name="FillStyle"><number>1</number></property>
  <property name="DrawMode"><number>1</number></property>
  <property name="Output"><number>1</number></property>
  <property name="Orientation"><number>1</number></property>
  <property name="PaperBin"><number>1</number></property>
  <property name="PaperSize"><number>1</number></property>
  <property name="PrintQuality"><number>-4</number></property>
  <property name="copies"><number>1</number></property>
 </widget>
</ui>
)");
}

QWidget* PreviewPrintWidgetInterface::createWidget(QWidget* parent) {
  if (!initialized_) return new PreviewPrintWidget(parent);
  // A form being designed prints nowhere and records nothing.
  auto* widget = new PreviewPrintWidget(parent, PrinterDestination::none());
  // Set before the widget is handed back, so the form's properties arrive when design mode is
  // already on.
  widget->host().setUserMode(false);
  return widget;
}

// Affects later createWidget() calls only; widgets already made keep their mode, and a repeated
// call changes nothing.
void PreviewPrintWidgetInterface::initialize(QDesignerFormEditorInterface*) {
  initialized_ = true;
}

// The list holds plain pointers; the interface object is freed as a QObject child of the
// collection.
WidgetCollection::WidgetCollection(QObject* parent) : QObject(parent) {
  widgets_.append(new PreviewPrintWidgetInterface(this));
}

}  // namespace folivex::qt::designer
