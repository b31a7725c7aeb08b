/*
 * Turns the exception a record reader has caught into one error report, and builds the source text
 * that places it.
 */
#include "playback/reader_support.h"

#include "base/platform_errors.h"
#include "core/error_table.h"
#include "folivex/constants.h"

namespace folivex::playback {

namespace pe = platform_errors;

void ReportReaderFailure(Player& c, std::string_view separator, std::string_view source) {
  PlatformError e = pe::Caught();
  std::string description(errors::kTextUnknownError);
  description += separator;
  description += e.description();
  c.core.Report(errors::kUnknownError, description, source);
}

// Adds no blank after the prefix: "SetFontSize - Page", page 3 and "12" give "SetFontSize - Page3
// var 12".
std::string VarSource(std::string_view prefix, std::int32_t page, std::string_view value) {
  std::string source(prefix);
  source += pagefiles::PlainText(page);
  source += errors::kSourceVar;
  // Still empty when reading the field itself failed.
  source += value;
  return source;
}

}  // namespace folivex::playback
