// The Designer plugin: QUiLoader builds a form's control through it and the control reads the
// form's properties with ReadProperties (its order, its conversions, its failure); inside
// Designer the plugin makes the control in design mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QTimer>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

#include "support/message_box_answerer.h"
#include "ui_form.h"

namespace {

constexpr const char* kClass = "folivex::qt::PreviewPrintWidget";

// A form with one control whose persisted properties are the given <property> elements.
QByteArray Form(const QByteArray& properties) {
  return folivex::testing::ReportForm(
      "  <widget class=\"folivex::qt::PreviewPrintWidget\" name=\"preview\">\n" + properties +
      "\n  </widget>");
}

QByteArray Prop(const char* name, const char* type, const char* value) {
  return QByteArray("   <property name=\"") + name + "\"><" + type + ">" + value + "</" + type +
         "></property>\n";
}

using folivex::testing::BoxAnswerer;

class UiForm : public ::testing::Test {
 protected:
  // Loads the form; the control's widget comes from the plugin found through QT_PLUGIN_PATH.
  QObject* Load(const QByteArray& ui) {
    form_ = folivex::testing::LoadForm(loader_, ui);
    if (!form_) return nullptr;
    return form_->findChild<QWidget*>("preview");
  }

  QUiLoader loader_;
  std::unique_ptr<QWidget> form_;
};

TEST_F(UiForm, ThePluginIsFoundAndOffersTheControl) {
  EXPECT_TRUE(loader_.availableWidgets().contains(kClass))
      << loader_.availableWidgets().join(", ").toStdString();
}

// The values of the form reach the control through ReadProperties and its conversions: a whole
// number for a single, a number with a fraction for a 16-bit member (rounded, halves to even),
// a text that reads as a number, a colour as its RGB value. A persisted error number is readable
// at run time; what the form does not name keeps its starting value.
TEST_F(UiForm, TheControlReadsTheFormsPropertiesWithItsConversions) {
  BoxAnswerer boxes;
  QObject* preview =
      Load(Form(Prop("FontBold", "bool", "true") + Prop("FontSize", "number", "12") +
                Prop("DrawWidth", "double", "2.5") + Prop("copies", "string", "3") +
                Prop("FontName", "string", "Liberation Serif") +
                Prop("PageHeight", "double", "20160") + Prop("ErrorNumber", "number", "1234") +
                "   <property name=\"ForeColor\"><color><red>255</red><green>0</green>"
                "<blue>0</blue></color></property>\n"));
  ASSERT_NE(preview, nullptr);
  EXPECT_STREQ(preview->metaObject()->className(), kClass) << "not made by the plugin";
  EXPECT_EQ(preview->property("FontBold"), QVariant(true));
  EXPECT_EQ(preview->property("FontSize").toDouble(), 12.0);
  EXPECT_EQ(preview->property("DrawWidth").toInt(), 2);
  EXPECT_EQ(preview->property("copies").toInt(), 3);
  EXPECT_EQ(preview->property("FontName").toString(), "Liberation Serif");
  EXPECT_EQ(preview->property("PageHeight").toDouble(), 20160.0);
  EXPECT_EQ(preview->property("ErrorNumber").toInt(), 1234);
  EXPECT_EQ(preview->property("ForeColor").value<QColor>(), QColor(255, 0, 0));
  // Not in the form: the starting values.
  EXPECT_EQ(preview->property("DrawMode").toInt(), 1);
  EXPECT_EQ(preview->property("FontTransparent"), QVariant(true));
  EXPECT_EQ(preview->property("PrintQuality").toInt(), -4);
  // The font members make the font the font editor shows.
  const QFont font = preview->property("ReportFont").value<QFont>();
  EXPECT_EQ(font.family(), "Liberation Serif");
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(boxes.texts.empty());
}

// A value that cannot be converted fails the reading there: the message box, the stored error,
// the keys read before it taken, those after it at their defaults.
TEST_F(UiForm, AnUnconvertibleValueShowsTheFailureOfPropertyLoading) {
  BoxAnswerer boxes;
  QObject* preview = Load(Form(Prop("FontName", "string", "Liberation Serif") +  // read 3rd
                               Prop("DrawWidth", "string", "wide") +             // read 6th
                               Prop("DrawMode", "number", "13") +                // read 9th
                               Prop("FontBold", "bool", "true")));               // read 18th
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->property("ErrorNumber").toInt(), static_cast<int>(0x80040270u));
  EXPECT_EQ(preview->property("ErrorSource").toString(), "ReadProperties");
  EXPECT_EQ(preview->property("ErrorDescription").toString(), "Error reading default properties.");
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0].rfind("ReadProperties Error ", 0), 0u) << boxes.texts[0];
  EXPECT_EQ(preview->property("FontName").toString(), "Liberation Serif");
  EXPECT_EQ(preview->property("DrawMode").toInt(), 1);
  EXPECT_EQ(preview->property("FontBold"), QVariant(false));
}

// A number no setter takes and no surface draws (a page side or font size out of range, or no
// finite number at all) fails the reading as a value that cannot be converted.
TEST_F(UiForm, AValueNoSetterTakesShowsTheFailureOfPropertyLoading) {
  for (const QByteArray& property :
       {Prop("PageHeight", "double", "nan"), Prop("PageWidth", "double", "3e6"),
        Prop("FontSize", "double", "1e9"), Prop("FontSize", "number", "0")}) {
    SCOPED_TRACE(property.toStdString());
    BoxAnswerer boxes;
    QObject* preview = Load(Form(property));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->property("ErrorNumber").toInt(), static_cast<int>(0x80040270u));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"ReadProperties Error 6 Overflow"});
    EXPECT_EQ(preview->property("PageHeight").toDouble(), 15840.0);
    EXPECT_EQ(preview->property("PageWidth").toDouble(), 12240.0);
    EXPECT_EQ(preview->property("FontSize").toDouble(), 10.0);
  }
}

// Designer initialises the plugin and then asks it for widgets: those are in design mode. The
// error properties read 0 there whatever was written, while the other properties take what the
// property editor gives them, without the control's checks.
TEST(DesignerPlugin, MakesTheControlInDesignModeWithEditablePersistedProperties) {
  QPluginLoader plugin(QStringLiteral(FOLIVEX_DESIGNER_PLUGIN));
  ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();
  auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(plugin.instance());
  ASSERT_NE(collection, nullptr);
  QDesignerCustomWidgetInterface* control = nullptr;
  for (QDesignerCustomWidgetInterface* w : collection->customWidgets())
    if (w->name() == kClass) control = w;
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->includeFile(), "folivex/qt/preview_print_widget.h");
  EXPECT_FALSE(control->isContainer());
  EXPECT_TRUE(control->domXml().contains("name=\"DrawMode\""));
  EXPECT_TRUE(control->domXml().contains(kClass));

  // Before Designer initialised it (QUiLoader at run time) the widget runs.
  std::unique_ptr<QWidget> running(control->createWidget(nullptr));
  running->setProperty("ErrorNumber", 77);
  EXPECT_EQ(running->property("ErrorNumber").toInt(), 77);

  control->initialize(nullptr);
  ASSERT_TRUE(control->isInitialized());
  std::unique_ptr<QWidget> designed(control->createWidget(nullptr));
  ASSERT_NE(designed, nullptr);
  designed->setProperty("ErrorNumber", 77);
  designed->setProperty("DrawWidth", 0);  // a value the control's setter refuses
  designed->setProperty("ForeColor", QColor(0, 128, 255));
  designed->setProperty("ReportFont", QFont("DejaVu Sans", 14));
  EXPECT_EQ(designed->property("ErrorNumber").toInt(), 0);
  EXPECT_EQ(designed->property("DrawWidth").toInt(), 0);
  EXPECT_EQ(designed->property("ForeColor").value<QColor>(), QColor(0, 128, 255));
  EXPECT_EQ(designed->property("FontName").toString(), "DejaVu Sans");
  EXPECT_EQ(designed->property("FontSize").toDouble(), 14.0);
  // The editors Designer picks follow the values' types.
  EXPECT_EQ(designed->property("ForeColor").metaType(), QMetaType::fromType<QColor>());
  EXPECT_EQ(designed->property("FontBold").metaType(), QMetaType::fromType<bool>());
  EXPECT_EQ(designed->property("ReportFont").metaType(), QMetaType::fromType<QFont>());
  EXPECT_FALSE(designed->metaObject()
                   ->property(designed->metaObject()->indexOfProperty("ErrorNumber"))
                   .isDesignable());
}

}  // namespace
