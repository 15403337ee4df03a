#include "net_profile.h"

#include <arpa/inet.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace emulator {
namespace {

bool ParseMac(const std::string& text, std::array<std::uint8_t, 6>& mac) {
  if (text.size() != 17) return false;
  for (std::size_t i = 0; i < 6; ++i) {
    const char* pair = text.c_str() + 3 * i;
    if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
        !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
      return false;
    }
    if (i < 5 && pair[2] != ':' && pair[2] != '-') return false;
    mac[i] = static_cast<std::uint8_t>(std::strtoul(std::string(pair, 2).c_str(), nullptr, 16));
  }
  return true;
}

bool ParseAddress(const std::string& text, std::array<std::uint8_t, 4>& address) {
  in_addr parsed{};
  if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
  std::memcpy(address.data(), &parsed, address.size());  // network order: as written
  return true;
}

bool ParseByteValue(const std::string& text, std::uint8_t& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || value < 0 || value > 255) return false;
  out = static_cast<std::uint8_t>(value);
  return true;
}

}  // namespace

bool IsNetProfileOption(const std::string& option) {
  return option == "--mac" || option == "--ip" || option == "--mask" || option == "--gateway" ||
         option == "--dhcp";
}

bool ParseNetProfileOption(const std::string& option, const std::string& value, NetProfile& profile,
                           std::string& error) {
  bool ok = false;
  const char* wanted = "";
  if (option == "--mac") {
    ok = ParseMac(value, profile.mac);
    wanted = "a MAC address like 02:51:45:00:00:01";
  } else if (option == "--dhcp") {
    ok = ParseByteValue(value, profile.dhcp);
    wanted = "a byte value 0-255";
  } else {
    auto& field = option == "--ip"     ? profile.ip
                  : option == "--mask" ? profile.mask
                                       : profile.gateway;
    ok = ParseAddress(value, field);
    wanted = "a dotted IPv4 address";
  }
  if (!ok) error = option + " wants " + wanted + ", got \"" + value + "\"";
  return ok;
}

}  // namespace emulator
