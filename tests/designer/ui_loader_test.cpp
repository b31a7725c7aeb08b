// folivex::qt::UiLoader in an application linked to Folivex, as a host links the package (the
// default build links it statically): a form loaded with it holds the application's own
// PreviewPrintWidget, reached with qobject_cast, whose control reads the form's properties as
// the plugin's does; every other widget of the form is made by QUiLoader as before. The Designer
// plugin is found as well (QT_PLUGIN_PATH), as in an application that has it installed.
#include "folivex/qt/ui_loader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QLabel>
#include <QMetaProperty>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "folivex/qt/preview_print_widget.h"
#include "ui_form.h"

namespace {

using folivex::qt::PreviewPrintWidget;

// A form with the control and two of Qt's widgets in a layout.
QByteArray Form() {
  return folivex::testing::ReportForm(R"(  <layout class="QVBoxLayout" name="column">
   <item>
    <widget class="QLabel" name="title">
     <property name="text"><string>Monthly report</string></property>
    </widget>
   </item>
   <item>
    <widget class="folivex::qt::PreviewPrintWidget" name="preview">
     <property name="FontBold"><bool>true</bool></property>
     <property name="FontName"><string>Liberation Serif</string></property>
     <property name="DrawWidth"><double>2.5</double></property>
     <property name="PageHeight"><double>20160</double></property>
     <property name="DrawMode"><number>13</number></property>
     <property name="ForeColor"><color><red>255</red><green>0</green><blue>0</blue></color></property>
    </widget>
   </item>
   <item>
    <widget class="QPushButton" name="ok">
     <property name="text"><string>OK</string></property>
    </widget>
   </item>
  </layout>)");
}

std::unique_ptr<QWidget> Load(QUiLoader& loader) {
  return folivex::testing::LoadForm(loader, Form());
}

// The Qt properties the control persists, with their values.
std::map<std::string, QVariant> Persisted(const QObject& widget) {
  std::map<std::string, QVariant> values;
  const QMetaObject* meta = widget.metaObject();
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    if (p.isStored()) values[p.name()] = p.read(&widget);
  }
  return values;
}

TEST(UiLoader, TheFormsControlIsTheApplicationsOwnAndReadsTheFormsProperties) {
  folivex::qt::UiLoader loader;
  std::unique_ptr<QWidget> form = Load(loader);
  ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
  auto* preview = qobject_cast<PreviewPrintWidget*>(form->findChild<QWidget*>("preview"));
  ASSERT_NE(preview, nullptr) << "the control is not the application's PreviewPrintWidget";
  EXPECT_EQ(form->findChild<PreviewPrintWidget*>("preview"), preview);
  EXPECT_EQ(preview->parentWidget(), form.get());
  EXPECT_GE(form->layout()->indexOf(preview), 0) << "not in the form's layout";

  // The form's values through ReadProperties and its conversions (2.5 to a 16-bit number rounds
  // to the even 2); what the form does not name keeps its starting value.
  folivex::PreviewPrint& control = preview->control();
  EXPECT_TRUE(control.FontBold());
  EXPECT_EQ(control.FontName(), "Liberation Serif");
  EXPECT_EQ(control.DrawWidth(), 2);
  EXPECT_EQ(control.PageHeight(), 20160.0f);
  EXPECT_EQ(control.drawMode(), 13);
  EXPECT_EQ(control.ForeColor(), 0x0000FF);
  EXPECT_FALSE(control.FontItalic());
  EXPECT_EQ(control.PageWidth(), 12240.0f);
  // The control runs: it records.
  control.PreviewText("Total", false);
  EXPECT_EQ(control.ErrorNumber(), 0);

  // Qt's own widgets as QUiLoader makes them.
  auto* title = form->findChild<QLabel*>("title");
  auto* ok = form->findChild<QPushButton*>("ok");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(title->text(), "Monthly report");
  EXPECT_EQ(ok->text(), "OK");
}

// The same form through the plugin (a plain QUiLoader): the control the plugin makes holds the
// same persisted values as the application's. Linked statically, the plugin's control is of its
// own copy of the library, the case this loader is for.
TEST(UiLoader, TheControlHoldsTheFormsValuesAsThePluginsControlDoes) {
  QUiLoader plain;
  ASSERT_TRUE(plain.availableWidgets().contains(folivex::qt::UiLoader::controlClassName()))
      << "the Designer plugin is not found";
  std::unique_ptr<QWidget> viaPlugin = Load(plain);
  ASSERT_NE(viaPlugin, nullptr);
  QWidget* pluginsControl = viaPlugin->findChild<QWidget*>("preview");
  ASSERT_NE(pluginsControl, nullptr);
  ASSERT_EQ(pluginsControl->metaObject()->className(), folivex::qt::UiLoader::controlClassName());
#ifdef FOLIVEX_STATIC_WIDGETS
  EXPECT_EQ(qobject_cast<PreviewPrintWidget*>(pluginsControl), nullptr)
      << "the plugin's control is of the application's library: not the static case";
#endif

  folivex::qt::UiLoader loader;
  std::unique_ptr<QWidget> own = Load(loader);
  ASSERT_NE(own, nullptr);
  auto* ownControl = qobject_cast<PreviewPrintWidget*>(own->findChild<QWidget*>("preview"));
  ASSERT_NE(ownControl, nullptr);
  const auto expected = Persisted(*pluginsControl);
  const auto seen = Persisted(*ownControl);
  EXPECT_GE(expected.size(), 26u);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(seen.at("FontBold"), QVariant(true));
  EXPECT_EQ(ownControl->geometry().size(), pluginsControl->geometry().size());
}

}  // namespace
