// Reading "--name value" and "--name=value" options and the listening
// address of a server, for the programs that read their arguments by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quintara::tools {

// One argument, split at its first '=' when it is a long option.
struct Argument {
  std::string name;
  std::optional<std::string> inlineValue;  // "--name=value": value
};
Argument SplitArgument(const char* argument);

// Whether `name` is one of `names`.
bool Among(std::string_view name, std::span<const std::string_view> names);

// The option's value: the one after '=', else the next argument (`at`
// moves past it); nothing when the arguments end first.
std::optional<std::string> OptionValue(const Argument& option, int& at, int argc,
                                       const char* const* argv);

// A byte value in decimal, 0x hex or 0 octal ("0x12", "18", "022").
std::optional<std::uint8_t> ParseByte(const std::string& text);

// "HOST:PORT", "[IPV6]:PORT" or ":PORT" (an empty host: every address). The
// port is 0-65535 in decimal; a host with a space or '/' is no address.
struct ListenAddress {
  std::string host;
  int port = 0;
};
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

}  // namespace quintara::tools
