#include "common/net_text.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace quintara::tools {

std::optional<Mac> ParseMac(const std::string& text) {
  if (text.size() != 17) return std::nullopt;
  const char separator = text[2];
  if (separator != ':' && separator != '-') return std::nullopt;
  Mac mac{};
  for (std::size_t i = 0; i < 6; ++i) {
    const char hi = text[3 * i], lo = text[3 * i + 1];
    if (!std::isxdigit(static_cast<unsigned char>(hi)) ||
        !std::isxdigit(static_cast<unsigned char>(lo)) || (i < 5 && text[3 * i + 2] != separator)) {
      return std::nullopt;
    }
    mac[i] = static_cast<std::uint8_t>(std::stoi(text.substr(3 * i, 2), nullptr, 16));
  }
  return mac;
}

std::optional<Ipv4> ParseIpv4(const std::string& text) {
  in_addr address{};
  if (inet_pton(AF_INET, text.c_str(), &address) != 1) return std::nullopt;
  Ipv4 ip{};
  std::memcpy(ip.data(), &address.s_addr, 4);  // network order: the dotted groups in order
  return ip;
}

std::string MacText(const std::uint8_t* mac) {
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3],
                mac[4], mac[5]);
  return text;
}

std::string Ipv4Text(const std::uint8_t* ip) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip[0], ip[1], ip[2], ip[3]);
  return text;
}

}  // namespace quintara::tools
