// MAC and IPv4 addresses as people type and read them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quintara::tools {

using Mac = std::array<std::uint8_t, 6>;
using Ipv4 = std::array<std::uint8_t, 4>;

// Six hex pairs separated by ':' or '-' ("02:51:45:00:00:01").
std::optional<Mac> ParseMac(const std::string& text);
// Dotted decimal ("192.168.1.90").
std::optional<Ipv4> ParseIpv4(const std::string& text);

std::string MacText(const std::uint8_t* mac);  // "02:51:45:00:00:01"
std::string Ipv4Text(const std::uint8_t* ip);  // "192.168.1.90"

}  // namespace quintara::tools
