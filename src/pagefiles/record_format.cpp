#include "pagefiles/record_format.h"

#include <cstring>

namespace folivex::pagefiles {

char* WriteFieldAt(char* at, std::string_view text) {
  *at++ = '"';
  for (;;) {
    const auto* quote = text.empty()
                            ? nullptr
                            : static_cast<const char*>(std::memchr(text.data(), '"', text.size()));
    // Up to and including the next quote, which is written twice; the rest at the end.
    const std::size_t length =
        quote == nullptr ? text.size() : static_cast<std::size_t>(quote - text.data()) + 1;
    if (length != 0) std::memcpy(at, text.data(), length);
    at += length;
    if (quote == nullptr) break;
    *at++ = '"';
    text.remove_prefix(length);
  }
  *at++ = '"';
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

void AppendField(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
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
