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
// what was written. Every record writes two fields, and most texts hold no quote: the text is
// copied eight bytes at a time (the last eight bytes of the text end it, over bytes copied
// already), four at a time when it is shorter, each word checked for a quote. A text holding a
// quote goes over in runs up to each quote, and each quote is written twice.
inline char* WriteFieldAt(char* at, std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  constexpr std::uint64_t kQuotes = kOnes * static_cast<unsigned char>('"');
  // True when a byte of the word is a quote (a zero byte of word ^ kQuotes).
  auto quoted = [](std::uint64_t word) {
    const std::uint64_t differs = word ^ kQuotes;
    return ((differs - kOnes) & ~differs & kHighs) != 0;
  };
  *at++ = '"';
  const char* const p = text.data();
  const std::size_t n = text.size();
  bool plain = true;
  if (n >= 8) {
    std::uint64_t word;
    for (std::size_t i = 0; i + 8 <= n && plain; i += 8) {
      std::memcpy(&word, p + i, 8);
      plain = !quoted(word);
      std::memcpy(at + i, &word, 8);
    }
    if (plain && n % 8 != 0) {
      std::memcpy(&word, p + n - 8, 8);
      plain = !quoted(word);
      std::memcpy(at + n - 8, &word, 8);
    }
  } else if (n >= 4) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    plain = !quoted(first | (std::uint64_t{last} << 32));
    std::memcpy(at, &first, 4);
    std::memcpy(at + n - 4, &last, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      at[i] = p[i];
      plain = plain && p[i] != '"';
    }
  }
  if (plain) {
    at += n;
  } else {
    const char* from = p;
    const char* const end = p + n;
    while (from != end) {
      const auto* quote =
          static_cast<const char*>(std::memchr(from, '"', static_cast<std::size_t>(end - from)));
      const char* const stop = quote != nullptr ? quote + 1 : end;
      std::memcpy(at, from, static_cast<std::size_t>(stop - from));
      at += stop - from;
      if (quote != nullptr) *at++ = '"';
      from = stop;
    }
  }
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
