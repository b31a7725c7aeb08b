/*
 * Builds quoted fields in a string and splits joined values part by part.
 */
#include "pagefiles/record_format.h"

#include <cstring>

namespace folivex::pagefiles {

void AppendField(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  // Room for the worst case comes first because WriteFieldAt writes through a raw pointer; a"b
  // reserves 10 bytes and keeps 8.
  out.resize(at + FieldRoom(text));
  out.resize(static_cast<std::size_t>(WriteFieldAt(out.data() + at, text) - out.data()));
}

std::string_view ParseIt(std::string_view& rest) {
  const std::size_t at = rest.find(kPartSeparator);
  const std::string_view part = rest.substr(0, at);
  rest.remove_prefix(at == std::string_view::npos ? rest.size() : at + kPartSeparator.size());
  return part;
}

}  // namespace folivex::pagefiles
