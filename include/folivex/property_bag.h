// An in-memory property bag that hosts can use to save and load the control's properties.
#pragma once

#include <map>
#include <string>

#include "folivex/export.h"
#include "folivex/platform.h"

namespace folivex {

class FOLIVEX_EXPORT MemoryPropertyBag : public PropertyBag {
 public:
  PropertyValue ReadProperty(const std::string& name, const PropertyValue& defaultValue) override;
  void WriteProperty(const std::string& name, const PropertyValue& value,
                     const PropertyValue& defaultValue) override;

  bool contains(const std::string& name) const { return values_.count(name) != 0; }
  const PropertyValue& value(const std::string& name) const { return values_.at(name); }
  void set(const std::string& name, PropertyValue value) { values_[name] = std::move(value); }
  const std::map<std::string, PropertyValue>& values() const { return values_; }

 private:
  std::map<std::string, PropertyValue> values_;
};

}  // namespace folivex
