/*
 * Keeps a control's properties in a QSettings group, two entries to a property: the value as text
 * and the name of its type. WriteProperty turns the variant into that pair, and ReadProperty uses
 * the type name to rebuild the same alternative. Both build their keys with the same two helpers,
 * so entries written under one group are found only by a bag with that group.
 */
#include "folivex/qt/settings_property_bag.h"

#include <QVariant>

namespace folivex::qt {

namespace {

QString Key(const QString& group, const std::string& name) {
  return group + "/" + QString::fromStdString(name);
}

// The value's type is stored next to it: an ini file would otherwise hand everything back as
// text.
QString TypeKey(const QString& group, const std::string& name) {
  return group + "/" + QString::fromStdString(name) + ".type";
}

}  // namespace

// The settings are held by reference and must outlive the bag.
SettingsPropertyBag::SettingsPropertyBag(QSettings& settings, QString group)
    : settings_(settings), group_(std::move(group)) {}

PropertyValue SettingsPropertyBag::ReadProperty(const std::string& name,
                                                const PropertyValue& defaultValue) {
  QString key = Key(group_, name);
  if (!settings_.contains(key)) return defaultValue;
  QVariant v = settings_.value(key);
  QString type = settings_.value(TypeKey(group_, name)).toString();
  if (type == "bool") return v.toString() == "true";
  if (type == "int") {
    bool ok = false;
    int i = v.toString().toInt(&ok);
    // Text that does not parse falls through to the last return: "12x" stored as an int comes back
    // as the string "12x".
    if (ok) return std::int32_t{i};
  }
  if (type == "double") {
    bool ok = false;
    double d = v.toString().toDouble(&ok);
    if (ok) return d;
  }
  if (type == "empty") return std::monostate{};
  // Anything else is handed over as the text it is; the control converts it or refuses it.
  return v.toString().toStdString();
}

void SettingsPropertyBag::WriteProperty(const std::string& name, const PropertyValue& value,
                                        const PropertyValue&) {
  struct Visitor {
    // The entry is written even without a value, so a later read finds the key and gives empty
    // instead of the default.
    std::pair<QVariant, QString> operator()(std::monostate) const { return {QString(), "empty"}; }
    std::pair<QVariant, QString> operator()(bool b) const {
      return {QString(b ? "true" : "false"), "bool"};
    }
    std::pair<QVariant, QString> operator()(std::int32_t i) const {
      return {QString::number(i), "int"};
    }
    std::pair<QVariant, QString> operator()(double d) const {
      // Seventeen significant digits bring back the exact double: 0.1 is stored as
      // 0.10000000000000001 and reads as 0.1 again.
      return {QString::number(d, 'g', 17), "double"};
    }
    std::pair<QVariant, QString> operator()(const std::string& t) const {
      return {QString::fromStdString(t), "text"};
    }
  };
  auto [v, type] = std::visit(Visitor{}, value);
  settings_.setValue(Key(group_, name), v);
  settings_.setValue(TypeKey(group_, name), type);
  // Writing out now lets a failure surface at this property, as an exception, instead of passing
  // unnoticed later.
  settings_.sync();
  if (settings_.status() != QSettings::NoError) throw PlatformError(75, "Path/File access error");
}

}  // namespace folivex::qt
