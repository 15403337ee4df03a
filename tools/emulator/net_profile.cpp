#include "net_profile.h"

#include "common/command_line.h"
#include "common/net_text.h"

namespace emulator {
bool IsNetProfileOption(const std::string& option) {
  return option == "--mac" || option == "--ip" || option == "--mask" || option == "--gateway" ||
         option == "--dhcp";
}

bool ParseNetProfileOption(const std::string& option, const std::string& value, NetProfile& profile,
                           std::string& error) {
  bool ok = false;
  const char* wanted = "";
  if (option == "--mac") {
    const auto mac = quintara::tools::ParseMac(value);
    if (mac) profile.mac = *mac;
    ok = mac.has_value();
    wanted = "a MAC address like 02:51:45:00:00:01";
  } else if (option == "--dhcp") {
    const auto byte = quintara::tools::ParseByte(value);
    if (byte) profile.dhcp = *byte;
    ok = byte.has_value();
    wanted = "a byte value 0-255";
  } else {
    auto& field = option == "--ip"     ? profile.ip
                  : option == "--mask" ? profile.mask
                                       : profile.gateway;
    const auto address = quintara::tools::ParseIpv4(value);
    if (address) field = *address;
    ok = address.has_value();
    wanted = "a dotted IPv4 address";
  }
  if (!ok) error = option + " wants " + wanted + ", got \"" + value + "\"";
  return ok;
}

}  // namespace emulator
