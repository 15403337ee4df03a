/*
 * Reads the decimal number that ends a name after a given prefix.
 */
#include "ports/name_number.h"

namespace quintara {

std::optional<int> NumberAfterPrefix(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  // Nine digits reach at most 999999999, so the loop cannot overflow an int.
  if (digits.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace quintara
