// A property bag kept in a settings file, for hosts that save their forms between runs.
#pragma once

#include <QSettings>
#include <QString>

#include "folivex/export.h"
#include "folivex/platform.h"

namespace folivex::qt {

// Keys are stored under a group (one per control); booleans, whole numbers, numbers and texts
// keep their types through the file. A key that is not in the file reads as the default.
class FOLIVEX_EXPORT SettingsPropertyBag : public PropertyBag {
 public:
  SettingsPropertyBag(QSettings& settings, QString group);

  PropertyValue ReadProperty(const std::string& name, const PropertyValue& defaultValue) override;
  void WriteProperty(const std::string& name, const PropertyValue& value,
                     const PropertyValue& defaultValue) override;

 private:
  QSettings& settings_;
  QString group_;
};

}  // namespace folivex::qt
