// Conversion of the values a property bag holds to the types of the control's members.
// A value that cannot be converted throws PlatformError 13 (type mismatch), one outside the
// member's range 6 (overflow).
#pragma once

#include <cstdint>
#include <string>

#include "folivex/platform.h"

namespace folivex::property_values {

bool ToBoolean(const PropertyValue& value);
float ToSingle(const PropertyValue& value);
std::int16_t ToInt16(const PropertyValue& value);
std::int32_t ToInt32(const PropertyValue& value);
std::string ToText(const PropertyValue& value);

}  // namespace folivex::property_values
