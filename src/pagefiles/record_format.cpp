#include "pagefiles/record_format.h"

#include <cstring>

namespace folivex::pagefiles {

void AppendField(std::string& out, std::string_view text) {
  const auto* quote =
      text.empty() ? nullptr : static_cast<const char*>(std::memchr(text.data(), '"', text.size()));
  if (quote == nullptr) {
    // The usual field: quote, text, quote, CR LF in one step (every record writes two).
    const std::size_t at = out.size();
    out.append(text.size() + 4, '"');
    char* p = out.data() + at + 1;
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p[text.size() + 1] = '\r';
    p[text.size() + 2] = '\n';
    return;
  }
  out += '"';
  for (std::size_t start = 0;;) {
    size_t q = text.find('"', start);
    if (q == std::string_view::npos) {
      out.append(text.substr(start));
      break;
    }
    out.append(text.substr(start, q + 1 - start));
    out += '"';
    start = q + 1;
  }
  out += "\"\r\n";
}

std::string_view ParseIt(std::string_view& rest) {
  const std::size_t at = rest.find(kPartSeparator);
  const std::string_view part = rest.substr(0, at);
  rest.remove_prefix(at == std::string_view::npos ? rest.size() : at + kPartSeparator.size());
  return part;
}

}  // namespace folivex::pagefiles
