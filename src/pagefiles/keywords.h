// The keywords of the page-file records, one constant a record (kText, kLine, ...), made from the
// record catalogue: a keyword that is not in the catalogue cannot be written.
#pragma once

#include <string_view>

#include "pagefiles/record_catalogue.h"

namespace folivex::keywords {

#define FOLIVEX_KEYWORD(Name, Keyword, Shape, Reader) \
  inline constexpr std::string_view k##Name = Keyword;
FOLIVEX_RECORDS(FOLIVEX_KEYWORD)
#undef FOLIVEX_KEYWORD

// The value of the "NonPrintableArea" record.
inline constexpr std::string_view kNonPrintableAreaValue = "S2";

}  // namespace folivex::keywords
