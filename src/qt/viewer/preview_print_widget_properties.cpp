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
#include <string_view>
#include <type_traits>

#include "folivex/control_error.h"
#include "folivex/persisted_properties.h"
#include "folivex/property_bag.h"
#include "folivex/qt/colors.h"
#include "folivex/qt/preview_print_widget.h"
#include "qt/dialogs/print_session.h"

namespace folivex::qt {

namespace {

// How a property reads: its kind decides the Qt type of the value.
enum class Kind { Boolean, Number, Colour, Whole, Text };

struct Key {
  const char* name;
  Kind kind;
  std::function<QVariant(PreviewPrint&)> read;
  // The control's setter for a later write in run mode; none for the read-only error properties.
  std::function<void(PreviewPrint&, const QVariant&)> write;
};

QVariant Colour(std::int32_t value) {
  // A system colour keeps its value, so that it is saved as such.
  if (value < 0) return QVariant(value);
  return QVariant(colorFromValue(value));
}

std::int32_t ColourValue(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<QColor>()) return valueFromColor(v.value<QColor>());
  return v.toInt();
}

std::int16_t Whole16(const QVariant& v) {
  return static_cast<std::int16_t>(v.toInt());
}

// The control's value of a property as the widget reads it.
template <class T>
QVariant Read(T value, bool colour) {
  if constexpr (std::is_same_v<T, std::string>)
    return QVariant(QString::fromStdString(value));
  else if constexpr (std::is_same_v<T, float>)
    return QVariant(double{value});
  else if constexpr (std::is_same_v<T, std::int16_t>)
    return QVariant(int{value});
  else if (colour)
    return Colour(value);
  else
    return QVariant(value);
}

// A widget's value as the control's setter of type T takes it.
template <class T>
T Written(const QVariant& v, bool colour) {
  if constexpr (std::is_same_v<T, std::string>)
    return v.toString().toStdString();
  else if constexpr (std::is_same_v<T, bool>)
    return v.toBool();
  else if constexpr (std::is_same_v<T, float>)
    return v.toFloat();
  else if constexpr (std::is_same_v<T, std::int16_t>)
    return Whole16(v);
  else
    return colour ? ColourValue(v) : v.toInt();
}

constexpr Kind KindOf(std::string_view kind) {
  if (kind == "Flag") return Kind::Boolean;
  if (kind == "Colour") return Kind::Colour;
  if (kind == "Whole") return Kind::Whole;
  if (kind == "Text") return Kind::Text;
  return Kind::Number;
}

const std::vector<Key>& Keys() {
  using C = PreviewPrint;
#define FOLIVEX_SETTABLE_KEY(Key, Getter, Setter, Type, Default, ReadPosition, Reads) \
  {#Key, KindOf(#Reads),                                                              \
   [](C& c) { return Read<Type>(c.Getter(), KindOf(#Reads) == Kind::Colour); },       \
   [](C& c, const QVariant& v) { c.Setter(Written<Type>(v, KindOf(#Reads) == Kind::Colour)); }},
#define FOLIVEX_READ_ONLY_KEY(Key, Getter, Setter, Type, Default, ReadPosition, Reads) \
  {#Key, KindOf(#Reads), [](C& c) { return Read<Type>(c.Getter(), false); }, {}},
  static const std::vector<Key> keys = {
      FOLIVEX_PERSISTED_PROPERTIES(FOLIVEX_SETTABLE_KEY, FOLIVEX_READ_ONLY_KEY)};
#undef FOLIVEX_SETTABLE_KEY
#undef FOLIVEX_READ_ONLY_KEY
  return keys;
}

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
      return static_cast<std::int32_t>(v.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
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
      return v.toString().toStdString();
  }
}

}  // namespace

QVariant PreviewPrintWidget::persisted(const char* key) const {
  auto* self = const_cast<PreviewPrintWidget*>(this);
  const Key* k = Find(key);
  if (k == nullptr) return {};
  return k->read(self->control());
}

void PreviewPrintWidget::setPersisted(const char* key, const QVariant& value) {
  const Key* k = Find(key);
  if (k == nullptr) return;
  PrintSession& s = session();
  if (!host().UserMode() || !s.formLoaded()) {
    // Part of a form being loaded (or designed): read with the others at the next apply.
    const bool first = !s.propertiesPending();
    s.pendingProperties().set(key, BagValue(value));
    if (first) {
      QMetaObject::invokeMethod(
          this, [this] { session().applyPendingProperties(); }, Qt::QueuedConnection);
    }
    return;
  }
  if (!k->write) return;
  try {
    k->write(control(), value);
  } catch (const ControlError& e) {
    qWarning("folivex: %s refused: %s", key, e.what());
  }
}

QFont PreviewPrintWidget::ReportFont() const {
  QFont f(FontName().toString());
  const double size = FontSize().toDouble();
  if (size > 0) f.setPointSizeF(size);
  f.setBold(FontBold().toBool());
  f.setItalic(FontItalic().toBool());
  f.setUnderline(FontUnderline().toBool());
  f.setStrikeOut(FontStrikethru().toBool());
  return f;
}

void PreviewPrintWidget::setReportFont(const QFont& font) {
  setFontName(font.family());
  if (font.pointSizeF() > 0) setFontSize(font.pointSizeF());
  setFontBold(font.bold());
  setFontItalic(font.italic());
  setFontUnderline(font.underline());
  setFontStrikethru(font.strikeOut());
}

}  // namespace folivex::qt
