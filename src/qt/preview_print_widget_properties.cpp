// The form's properties of PreviewPrintWidget: the control's 26 persisted properties as Qt
// properties, for Qt Designer, uic and QUiLoader (see the header).
#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QMetaType>
#include <QtGlobal>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "folivex/control_error.h"
#include "folivex/property_bag.h"
#include "folivex/qt/colors.h"
#include "folivex/qt/preview_print_widget.h"
#include "print_session.h"

namespace folivex::qt {

namespace {

// How a property reads: its kind decides the Qt type of the value.
enum class Kind { Boolean, Number, Colour, Whole, Text };

// One entry ties a property's name to the functions that read it from the control and write it
// back, so persisted and setPersisted need no branch of their own for each property.
struct Key {
  const char* name;
  Kind kind;
  std::function<QVariant(PreviewPrint&)> read;
  // The control's setter for a later write in run mode; none for the read-only error properties.
  std::function<void(PreviewPrint&, const QVariant&)> write;
};

// The sign alone picks the form: 255 goes out as a QColor, a negative number as a plain int.
// ColourValue takes both forms back.
QVariant Colour(std::int32_t value) {
  // A system colour keeps its value, so that it is saved as such.
  if (value < 0) return QVariant(value);
  return QVariant(colorFromValue(value));
}

std::int32_t ColourValue(const QVariant& v) {
  // Only a variant that holds a QColor goes through valueFromColor. Anything else is read as an
  // int, so a negative value from Colour passes unchanged, and text that is no number gives 0.
  if (v.metaType() == QMetaType::fromType<QColor>()) return valueFromColor(v.value<QColor>());
  return v.toInt();
}

// Used for DrawWidth and copies, whose setters are given 16 bits. There is no range check: 300
// stays 300, while 65537 keeps only its low 16 bits and becomes 1.
std::int16_t Whole16(const QVariant& v) {
  return static_cast<std::int16_t>(v.toInt());
}

// The table is built on the first call and is constant afterwards, so the pointers Find hands out
// stay valid until the program exits.
const std::vector<Key>& Keys() {
  using C = PreviewPrint;
  // The lambdas capture nothing and get the control at each call, so one table serves every
  // widget. Floats and 16-bit values are widened with double{...} and int{...}: the braces compile
  // only while the conversion cannot lose anything, so a getter changed to a wider type that no
  // longer fits is caught here.
  static const std::vector<Key> keys = {
      {"FontBold", Kind::Boolean, [](C& c) { return QVariant(c.FontBold()); },
       [](C& c, const QVariant& v) { c.setFontBold(v.toBool()); }},
      {"FontItalic", Kind::Boolean, [](C& c) { return QVariant(c.FontItalic()); },
       [](C& c, const QVariant& v) { c.setFontItalic(v.toBool()); }},
      {"FontStrikethru", Kind::Boolean, [](C& c) { return QVariant(c.FontStrikethru()); },
       [](C& c, const QVariant& v) { c.setFontStrikethru(v.toBool()); }},
      {"FontTransparent", Kind::Boolean, [](C& c) { return QVariant(c.FontTransparent()); },
       [](C& c, const QVariant& v) { c.setFontTransparent(v.toBool()); }},
      {"FontUnderline", Kind::Boolean, [](C& c) { return QVariant(c.FontUnderline()); },
       [](C& c, const QVariant& v) { c.setFontUnderline(v.toBool()); }},
      {"PageHeight", Kind::Number, [](C& c) { return QVariant(double{c.PageHeight()}); },
       [](C& c, const QVariant& v) { c.setPageHeight(v.toFloat()); }},
      {"PageWidth", Kind::Number, [](C& c) { return QVariant(double{c.PageWidth()}); },
       [](C& c, const QVariant& v) { c.setPageWidth(v.toFloat()); }},
      {"ForeColor", Kind::Colour, [](C& c) { return Colour(c.ForeColor()); },
       [](C& c, const QVariant& v) { c.setForeColor(ColourValue(v)); }},
      {"FillColor", Kind::Colour, [](C& c) { return Colour(c.fillColor()); },
       [](C& c, const QVariant& v) { c.setFillColor(ColourValue(v)); }},
      {"ColorMode", Kind::Whole, [](C& c) { return QVariant(c.ColorMode()); },
       [](C& c, const QVariant& v) { c.setColorMode(v.toInt()); }},
      {"ErrorNumber", Kind::Whole, [](C& c) { return QVariant(c.ErrorNumber()); }, {}},
      {"ErrorSource",
       Kind::Text,
       [](C& c) { return QVariant(QString::fromStdString(c.ErrorSource())); },
       {}},
      {"ErrorDescription",
       Kind::Text,
       [](C& c) { return QVariant(QString::fromStdString(c.ErrorDescription())); },
       {}},
      {"BackColor", Kind::Colour, [](C& c) { return Colour(c.BackColor()); },
       [](C& c, const QVariant& v) { c.setBackColor(ColourValue(v)); }},
      {"FontName", Kind::Text, [](C& c) { return QVariant(QString::fromStdString(c.FontName())); },
       [](C& c, const QVariant& v) { c.setFontName(v.toString().toStdString()); }},
      {"FontSize", Kind::Number, [](C& c) { return QVariant(double{c.FontSize()}); },
       [](C& c, const QVariant& v) { c.setFontSize(v.toFloat()); }},
      {"DrawStyle", Kind::Whole, [](C& c) { return QVariant(c.DrawStyle()); },
       [](C& c, const QVariant& v) { c.setDrawStyle(v.toInt()); }},
      {"DrawWidth", Kind::Whole, [](C& c) { return QVariant(int{c.DrawWidth()}); },
       [](C& c, const QVariant& v) { c.setDrawWidth(Whole16(v)); }},
      {"FillStyle", Kind::Whole, [](C& c) { return QVariant(c.FillStyle()); },
       [](C& c, const QVariant& v) { c.setFillStyle(v.toInt()); }},
      {"DrawMode", Kind::Whole, [](C& c) { return QVariant(c.drawMode()); },
       [](C& c, const QVariant& v) { c.setDrawMode(v.toInt()); }},
      {"Output", Kind::Whole, [](C& c) { return QVariant(c.Output()); },
       [](C& c, const QVariant& v) { c.setOutput(v.toInt()); }},
      {"Orientation", Kind::Whole, [](C& c) { return QVariant(c.Orientation()); },
       [](C& c, const QVariant& v) { c.setOrientation(v.toInt()); }},
      {"PaperBin", Kind::Whole, [](C& c) { return QVariant(c.PaperBin()); },
       [](C& c, const QVariant& v) { c.setPaperBin(v.toInt()); }},
      {"PaperSize", Kind::Whole, [](C& c) { return QVariant(c.PaperSize()); },
       [](C& c, const QVariant& v) { c.setPaperSize(v.toInt()); }},
      {"PrintQuality", Kind::Whole, [](C& c) { return QVariant(c.PrintQuality()); },
       [](C& c, const QVariant& v) { c.setPrintQuality(v.toInt()); }},
      {"copies", Kind::Whole, [](C& c) { return QVariant(int{c.copies()}); },
       [](C& c, const QVariant& v) { c.setCopies(Whole16(v)); }},
  };
  return keys;
}

// The match is exact and case-sensitive: "copies" is found, "Copies" is not. An unknown name gives
// nullptr, which both callers must test before they use the entry.
const Key* Find(const char* name) {
  for (const Key& k : Keys())
    if (std::strcmp(k.name, name) == 0) return &k;
  return nullptr;
}

// A form's value as the property bag holds it: booleans, whole numbers, numbers and texts keep
// their types, a colour becomes its RGB value, anything else its text (which the control's
// conversion may refuse).
PropertyValue BagValue(const QVariant& v) {
  switch (v.metaType().id()) {
    // An invalid variant has this type id. It is stored as an empty value; the default branch
    // would turn it into an empty text instead.
    case QMetaType::UnknownType:
      return std::monostate{};
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      // These types fit in 32 bits whatever they hold, so no range check is needed: a UShort of
      // 65535 stays 65535.
      return static_cast<std::int32_t>(v.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
      // Comparing as a double lets one test serve signed and unsigned types, and both 32-bit
      // limits are exact in a double. A LongLong of 40 is stored as the whole number 40; a UInt of
      // 3000000000 lies above 2147483647 and is stored as a double.
      const double d = v.toDouble();
      if (d >= std::numeric_limits<std::int32_t>::min() &&
          d <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(v.toLongLong());
      return d;
    }
    case QMetaType::Double:
    case QMetaType::Float:
      return v.toDouble();
    case QMetaType::QColor:
      return valueFromColor(v.value<QColor>());
    default:
      // Text goes in as UTF-8 and stays text even when it looks like a number: "12" is not turned
      // into 12 here.
      return v.toString().toStdString();
  }
}

}  // namespace

QVariant PreviewPrintWidget::persisted(const char* key) const {
  // The table's readers take the control by non-const reference, because they share that parameter
  // type with the writers, so a const getter has to cast.
  auto* self = const_cast<PreviewPrintWidget*>(this);
  const Key* k = Find(key);
  // An unknown name reads as an invalid QVariant, not as an error.
  if (k == nullptr) return {};
  return k->read(self->control());
}

// A write takes one of two routes: into the pending bag, to be applied together with others, or
// straight to the control's setter. An unknown name is ignored on both.
void PreviewPrintWidget::setPersisted(const char* key, const QVariant& value) {
  const Key* k = Find(key);
  if (k == nullptr) return;
  PrintSession& s = session();
  // A direct write needs run mode and a form that has been applied; applyPendingProperties sets
  // the latter. This test comes before the one for a missing writer, so a read-only property named
  // by a form still goes into the bag.
  if (!host().UserMode() || !s.formLoaded()) {
    // Part of a form being loaded (or designed): read with the others at the next apply.
    const bool first = !s.propertiesPending();
    // pendingProperties() creates the bag when there is none, so whether one was pending has to be
    // asked before this call.
    s.pendingProperties().set(key, BagValue(value));
    if (first) {
      // One queued call serves the whole batch: ten properties set in a row post one apply, which
      // runs once control is back in the event loop. The widget is the call's context, so Qt drops
      // the call if the widget is destroyed first.
      QMetaObject::invokeMethod(
          this, [this] { session().applyPendingProperties(); }, Qt::QueuedConnection);
    }
    return;
  }
  // The read-only properties have an empty function here, and calling it would throw
  // std::bad_function_call. The write is ignored instead.
  if (!k->write) return;
  try {
    k->write(control(), value);
  } catch (const ControlError& e) {
    // A refused value ends as a warning in the log, and the caller gets no result to test.
    // Exceptions of other types pass through.
    qWarning("folivex: %s refused: %s", key, e.what());
  }
}

QFont PreviewPrintWidget::ReportFont() const {
  QFont f(FontName().toString());
  const double size = FontSize().toDouble();
  // QFont accepts only sizes above 0. With any other size the font keeps the default size it was
  // constructed with.
  if (size > 0) f.setPointSizeF(size);
  f.setBold(FontBold().toBool());
  f.setItalic(FontItalic().toBool());
  f.setUnderline(FontUnderline().toBool());
  f.setStrikeOut(FontStrikethru().toBool());
  return f;
}

// The font is split into six separate properties, and whatever else a QFont holds, such as its
// exact weight or letter spacing, is not kept.
void PreviewPrintWidget::setReportFont(const QFont& font) {
  setFontName(font.family());
  // A font sized in pixels reports a point size of -1. The report's size then stays as it was,
  // while the name and the styles still change.
  if (font.pointSizeF() > 0) setFontSize(font.pointSizeF());
  setFontBold(font.bold());
  setFontItalic(font.italic());
  setFontUnderline(font.underline());
  setFontStrikethru(font.strikeOut());
}

}  // namespace folivex::qt
