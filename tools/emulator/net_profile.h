// The network settings the emulated printer reports to discovery, and the
// command-line options that set them (--mac, --ip, --mask, --gateway, --dhcp).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace emulator {

struct NetProfile {
  std::array<std::uint8_t, 6> mac = {0x02, 0x51, 0x45, 0x00, 0x00, 0x01};  // locally administered
  std::array<std::uint8_t, 4> ip = {192, 168, 1, 100};
  std::array<std::uint8_t, 4> mask = {255, 255, 255, 0};
  std::array<std::uint8_t, 4> gateway = {192, 168, 1, 1};
  std::uint8_t dhcp = 0;
};

// True for the options above (each takes a value).
bool IsNetProfileOption(const std::string& option);
// Stores `value` of such an option in `profile`; false with a message in
// `error` when the value is not a MAC (six hex pairs split by ':' or '-'), a
// dotted IPv4 address, or a byte value.
bool ParseNetProfileOption(const std::string& option, const std::string& value, NetProfile& profile,
                           std::string& error);

}  // namespace emulator
