// Conversion of the values a property bag holds to the types of the control's members.
// A value that cannot be converted throws PlatformError 13 (type mismatch), one outside the
// member's range 6 (overflow). A number that is not finite is outside the range of every member
// that holds a number or a flag; a text member takes its text like that of any other number.
#pragma once

#include <cstdint>
#include <string>

#include "folivex/platform.h"

namespace folivex::property_values {

// The largest page side the control takes, in twips: 200 inches, as the page-side properties
// accept it.
inline constexpr float kLargestPageSide = 200.0f * 1440.0f;

bool ToBoolean(const PropertyValue& value);
float ToSingle(const PropertyValue& value);
std::int16_t ToInt16(const PropertyValue& value);
std::int32_t ToInt32(const PropertyValue& value);
std::string ToText(const PropertyValue& value);

// Singles with the range of the members they are read into: a page side is above 0 and at most
// kLargestPageSide, a font size above 0 and at most kLargestFontSize. Outside it: 6 (overflow).
float ToPageSide(const PropertyValue& value);
float ToFontSize(const PropertyValue& value);

}  // namespace folivex::property_values
