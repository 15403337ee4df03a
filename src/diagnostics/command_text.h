// Command texts of the configuration and download exports, built to the
// length their caller-supplied fields need (never cut or dropped).
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quintara {

// The parts joined in one allocation of exactly the needed size.
inline std::string JoinText(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string text(size, '\0');
  char* at = text.data();
  for (std::string_view part : parts) {
    if (!part.empty()) std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  return text;
}

}  // namespace quintara
