// Writing characters as UTF-8, for texts the library hands back in UTF-16.
#pragma once

#include <cstddef>
#include <string>

namespace quintara::tools {

// `c` appended in UTF-8 (a code point up to 0x10FFFF, not a surrogate).
void AppendUtf8(std::string& out, char32_t c);

// UTF-16 code units as UTF-8, up to `count` units or the first zero one;
// a surrogate pair is one character, an unpaired surrogate becomes
// `unpaired`. `unit(i)` gives the i-th unit.
template <class Unit>
std::string Utf16ToUtf8(std::size_t count, Unit&& unit, char32_t unpaired) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = unit(i);
    if (c == 0) break;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
      const char32_t low = unit(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = unpaired;
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace quintara::tools
