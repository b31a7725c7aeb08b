// What the record readers share: the parts of a multi-part value, the conversions named by the
// record catalogue, and the report of a failed reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pagefiles/record_format.h"
#include "playback/player.h"

namespace folivex::playback {

// The parts of a multi-part value, taken one after another with ParseIt. A value with fewer
// parts than asked for yields empty parts; surplus parts are never looked at.
// The parts are views into the value the object holds: they stay valid while it lives.
class PartReader {
 public:
  // The value is not copied: it must outlive the parts read from it.
  explicit PartReader(std::string_view value) : rest_(value) {}
  PartReader(const PartReader&) = delete;
  PartReader& operator=(const PartReader&) = delete;

  // The next part, split off with ParseIt.
  std::string_view Next() { return pagefiles::ParseIt(rest_); }

 private:
  std::string_view rest_;
};

// The conversions of the record catalogue. Each throws PlatformError where the text is not a
// number (strict only) or the result does not fit.
inline std::int16_t LenientWhole16(std::string_view v) {
  return pagefiles::WholeInt16(pagefiles::LenientNumber(v));
}
inline std::int32_t LenientWhole32(std::string_view v) {
  return pagefiles::WholeInt32(pagefiles::LenientNumber(v));
}
inline std::int16_t StrictWhole16(std::string_view v) {
  return pagefiles::WholeInt16(pagefiles::StrictNumber(v));
}
inline std::int32_t StrictWhole32(std::string_view v) {
  return pagefiles::WholeInt32(pagefiles::StrictNumber(v));
}

// The line feed that separates "Unknown error occurred" from the failure's description in most
// reader reports.
inline constexpr std::string_view kLineFeed = "\n";

// Inside a catch block: reports the failure being handled as a failed reader, 0x800402C8 with
// "Unknown error occurred", the separator and the failure's description.
void ReportReaderFailure(Player& c, std::string_view separator, std::string_view source);

// A reader's source with the value part: prefix, the page in digits, " var ", the value as read.
std::string VarSource(std::string_view prefix, std::int32_t page, std::string_view value);

}  // namespace folivex::playback
