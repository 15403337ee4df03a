// The tables' printf formats checked against the arguments a caller fills
// them with, at compile time: a row and the call that formats it cannot
// disagree.
#pragma once

#include <string_view>
#include <type_traits>

namespace quintara::languages {

// The printf conversion each argument type of the tables' formats takes.
template <class T>
constexpr char ConversionFor() {
  if constexpr (std::is_same_v<T, int>) return 'd';
  if constexpr (std::is_same_v<T, char>) return 'c';
  if constexpr (std::is_same_v<T, const char*>) return 's';
  return '?';
}

// True when `format` has exactly one conversion per argument, in order and
// of the argument's type.
template <class... Args>
consteval bool FormatTakes(std::string_view format) {
  constexpr char wanted[] = {ConversionFor<Args>()..., '\0'};
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i == format.size()) return false;
    if (format[i] == '%') continue;
    if (next == sizeof...(Args) || format[i] != wanted[next]) return false;
    ++next;
  }
  return next == sizeof...(Args);
}

}  // namespace quintara::languages
