// The page-file format: fields, and the "!@" join of the parts of a multi-part value and its
// splitting. The number texts and conversions the records use are those of base/conversions.h,
// named here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/conversions.h"

namespace folivex::pagefiles {

inline constexpr std::string_view kPartSeparator = "!@";

// Appends one field as written to a page file: a double quote, the text with every embedded
// double quote doubled, a double quote, CR LF.
void AppendField(std::string& out, std::string_view text);
// The most bytes the field of text can take: every byte a quote, written twice.
inline std::size_t FieldRoom(std::string_view text) {
  return 2 * text.size() + 4;
}
// The same field written at `at`, which has room for FieldRoom(text) bytes; returns the end of
// what was written. Every record writes two fields, so the text is taken eight bytes at a time
// and a word without a quote is copied whole; a word holding one is taken byte by byte. A whole
// word always fits: the room allows every byte of the text twice.
inline char* WriteFieldAt(char* at, std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  constexpr std::uint64_t kQuotes = kOnes * static_cast<unsigned char>('"');
  auto byte = [&at](char c) {
    *at++ = c;
    if (c == '"') *at++ = '"';
  };
  const char* p = text.data();
  std::size_t left = text.size();
  *at++ = '"';
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t differs = word ^ kQuotes;  // a zero byte where the text has a quote
    if (((differs - kOnes) & ~differs & kHighs) == 0) {
      std::memcpy(at, &word, 8);
      at += 8;
    } else {
      for (int i = 0; i < 8; ++i) byte(p[i]);
    }
  }
  for (; left > 0; ++p, --left) byte(*p);
  *at++ = '"';
  *at++ = '\r';
  *at++ = '\n';
  return at;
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
