#include "ports/port_string.h"

namespace quintara {

std::vector<std::u16string_view> SplitPortString(std::u16string_view text) {
  std::vector<std::u16string_view> fields;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t comma = text.find(u',', start);
    if (comma == std::u16string_view::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  // An empty text, or one ending in a comma: nothing more to add, except that
  // a text that is only separators still yields its empty leading fields.
  if (text.empty()) fields.push_back(text);
  return fields;
}

}  // namespace quintara
