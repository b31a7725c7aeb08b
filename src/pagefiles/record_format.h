// The page-file format: fields, and the "!@" join of the parts of a multi-part value and its
// splitting. The number texts and conversions the records use are those of base/conversions.h,
// named here too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/conversions.h"

namespace folivex::pagefiles {

inline constexpr std::string_view kPartSeparator = "!@";

// Appends one field as written to a page file: a double quote, the text with every embedded
// double quote doubled, a double quote, CR LF.
void AppendField(std::string& out, std::string_view text);
// The same field written at `at`, which has room for FieldRoom(text) bytes; returns the end of
// what was written.
char* WriteFieldAt(char* at, std::string_view text);
// The most bytes the field of text can take: every byte a quote, written twice.
inline std::size_t FieldRoom(std::string_view text) {
  return 2 * text.size() + 4;
}

// Splits off the first part of a multi-part value: returns the text in front of the first "!@"
// and leaves the text after it in rest; with no separator returns the whole rest and empties
// it, so that every part asked for after the last is empty.
std::string_view ParseIt(std::string_view& rest);

using base::AppendNumberText;
using base::BooleanText;
using base::Flag;
using base::IsNumber;
using base::LenientNumber;
using base::NumberText;
using base::PlainText;
using base::Single;
using base::StrictNumber;
using base::StrictSingle;
using base::TrimBlanks;
using base::WholeInt16;
using base::WholeInt32;

}  // namespace folivex::pagefiles
