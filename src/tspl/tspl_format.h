// How a TSPL command line is made from a row of the command table: the
// row's tests, then printf-style formatting into a line as long as it needs
// (a line is never cut or dropped). Pure: no I/O.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_format.h"
#include "languages/formats.h"

namespace quintara::tspl {

// A range one numeric argument must lie in; `argument` counts the format's
// arguments from 0, -1 marks an unused entry.
struct Bound {
  int argument = -1;
  int low = INT_MIN;
  int high = INT_MAX;
};

inline constexpr std::size_t kAnyLength = static_cast<std::size_t>(-1);

// One formatted command: its format and its tests (a failed test gives -1).
struct Command {
  const char* format;
  std::array<Bound, 2> bounds{};
  std::size_t longestText = kAnyLength;  // no text argument may be longer
};

namespace detail {

inline bool Passes(const Command& row, int argument, int value) {
  for (const Bound& bound : row.bounds)
    if (bound.argument == argument && (value < bound.low || value > bound.high)) return false;
  return true;
}
inline bool Passes(const Command&, int, char) {
  return true;
}
inline bool Passes(const Command& row, int, const char* text) {
  if (text == nullptr) return false;
  // Looking one byte past the limit is enough to know a text is too long.
  return row.longestText == kAnyLength || strnlen(text, row.longestText + 1) <= row.longestText;
}

}  // namespace detail

// A line of table row `kRow`, or nothing.
template <const Command& kRow>
using LineOf = std::optional<std::string>;

// The line of table row `kRow` for these arguments; nothing when a test
// fails, a text is NULL, or the line cannot be formatted at all.
template <const Command& kRow, class... Args>
LineOf<kRow> Format(Args... args) {
  static_assert(languages::FormatTakes<Args...>(kRow.format),
                "the arguments do not fit the row's format");
  int argument = 0;
  bool passes = true;
  ((passes = passes && detail::Passes(kRow, argument++, args)), ...);
  if (!passes) return std::nullopt;
  std::string line = FormatString(kRow.format, args...);
  // Every format carries text of its own, so only a line that printf cannot
  // produce (longer than INT_MAX bytes) comes out empty.
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace quintara::tspl
