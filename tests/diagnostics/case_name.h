// Test case names from the readable names of table rows.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace quintara::testing {

// "SetWriteQuery -1" -> "SetWriteQuery__1": letters and digits kept, the rest '_'.
inline std::string TestName(std::string_view readable) {
  std::string name;
  for (char ch : readable) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

}  // namespace quintara::testing
