// The property bags of the read_properties_fuzzer's inputs: arbitrary values of any type under
// the control's persisted keys (and under one key the control does not read).
//
// An input is a list of entries, one after the other; a key given twice holds its last value.
// An entry is a byte that chooses the key (its value modulo kKeyChoices: the 26 persisted keys
// in the order WriteProperties writes them, then a key of no meaning), a byte that chooses the
// type (modulo 6), and the value's bytes:
//   0  empty                      no bytes
//   1  boolean                    one byte, true when odd
//   2  32-bit whole number        four bytes, little-endian
//   3  number (a double)          eight bytes, little-endian, any bit pattern (NaN, infinities)
//   4  text                       a length byte, then that many bytes (fewer at the input's end)
//   5  a number at an edge        one byte, an index into kEdgeNumbers (modulo its size)
// An entry cut short by the end of the input takes what bytes there are, zeros for the rest.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "folivex/property_bag.h"

namespace folivex::fuzz {

inline constexpr std::array<const char*, 26> kPersistedKeys = {
    "FontBold",    "FontItalic",  "FontStrikethru",   "FontTransparent", "FontUnderline",
    "PageHeight",  "PageWidth",   "ForeColor",        "FillColor",       "ColorMode",
    "ErrorNumber", "ErrorSource", "ErrorDescription", "BackColor",       "FontName",
    "FontSize",    "DrawStyle",   "DrawWidth",        "FillStyle",       "DrawMode",
    "Output",      "Orientation", "PaperBin",         "PaperSize",       "PrintQuality",
    "copies"};
inline constexpr std::size_t kKeyChoices = kPersistedKeys.size() + 1;

// The bag an input describes.
MemoryPropertyBag DecodeBag(std::string_view input);
// The input that describes a bag's values (for the seeds; a value of a key the list does not
// hold is left out).
std::string EncodeBag(const MemoryPropertyBag& bag);

}  // namespace folivex::fuzz
