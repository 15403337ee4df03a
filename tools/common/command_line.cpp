/*
 * Splits and checks argument text for programs that walk argv themselves. OptionValue works on
 * what SplitArgument returns, and the parsers answer bad input with an empty optional, leaving the
 * message to the caller.
 */
#include "common/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace quintara::tools {

Argument SplitArgument(const char* argument) {
  Argument a{argument, std::nullopt};
  if (a.name.rfind("--", 0) == 0) {
    // "--a=b=c" becomes "--a" with the value "b=c", and "--a=" has an empty value, which still
    // counts as given.
    if (const auto eq = a.name.find('='); eq != std::string::npos) {
      a.inlineValue = a.name.substr(eq + 1);
      a.name.resize(eq);
    }
  }
  return a;
}

bool Among(std::string_view name, std::span<const std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<std::string> OptionValue(const Argument& option, int& at, int argc,
                                       const char* const* argv) {
  if (option.inlineValue) return option.inlineValue;
  // Takes the next argument whatever it looks like, even one starting with "--".
  if (at + 1 < argc) return std::string(argv[++at]);
  return std::nullopt;
}

std::optional<std::uint8_t> ParseByte(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  // The end check rejects leftovers: "12x" fails, and so does "09", where octal reading stops at
  // the 9.
  if (errno != 0 || *end != '\0' || value < 0 || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
  // Searching from the right keeps IPv6 colons in the host: "[::1]:9100" gives "::1" and 9100.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = text.substr(0, colon), port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (host.find_first_of(" /") != std::string_view::npos) return std::nullopt;
  // Five digits at most, so the number cannot overflow on its way to 65535.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != port.npos)
    return std::nullopt;
  int number = 0;
  for (char c : port) number = number * 10 + (c - '0');
  if (number > 65535) return std::nullopt;
  return ListenAddress{std::string(host), number};
}

}  // namespace quintara::tools
