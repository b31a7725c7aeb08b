/*
 * Keeps property values in memory by name; reading a name it does not hold gives the caller's
 * default.
 */
#include "folivex/property_bag.h"

namespace folivex {

PropertyValue MemoryPropertyBag::ReadProperty(const std::string& name,
                                              const PropertyValue& defaultValue) {
  auto it = values_.find(name);
  return it == values_.end() ? defaultValue : it->second;
}

void MemoryPropertyBag::WriteProperty(const std::string& name, const PropertyValue& value,
                                      const PropertyValue&) {
  // Stored even when equal to the default; a later write replaces it.
  values_[name] = value;
}

}  // namespace folivex
