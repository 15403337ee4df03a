// The datagrams of network discovery and re-addressing: what is sent, and
// the bounded reading of what comes back. Pure functions, no sockets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "quintara.h"

namespace quintara::discovery {

// Printers listen on this port; the library sends from and listens on the other.
inline constexpr std::uint16_t kPrinterPort = 9000;
inline constexpr std::uint16_t kHostPort = 9600;
// At most this many bytes of an answer are read.
inline constexpr std::size_t kAnswerCapacity = 100;

inline constexpr std::string_view kSearchMagic = "QD0001FIND";
inline constexpr std::string_view kAnswerMagic = "QD0001FOUND";
inline constexpr std::string_view kSettingsMagic = "QD0001SAVE";
inline constexpr std::size_t kRecordSize = 23;
inline constexpr std::size_t kAnswerSize = kAnswerMagic.size() + kRecordSize;      // 34
inline constexpr std::size_t kSettingsSize = kSettingsMagic.size() + kRecordSize;  // 33

// The search: "QD0001FIND", nothing else.
inline std::span<const std::uint8_t> SearchDatagram() {
  return {reinterpret_cast<const std::uint8_t*>(kSearchMagic.data()), kSearchMagic.size()};
}

using SettingsDatagram = std::array<std::uint8_t, kSettingsSize>;

// The record a settings datagram carries: the caller's fields with the fixed
// pairs 22 00 and 8C 17.
NetDeviceRecord SettingsRecord(const std::uint8_t* mac, const std::uint8_t* ip,
                               const std::uint8_t* mask, const std::uint8_t* gateway,
                               std::uint8_t dhcp);
SettingsDatagram BuildSettingsDatagram(const NetDeviceRecord& record);

// The record of an answer: the 23 bytes after "QD0001FOUND". None for another
// datagram, and for an answer too short to hold the whole record (its missing
// bytes would be undefined).
std::optional<NetDeviceRecord> ParseAnswer(std::span<const std::uint8_t> datagram);

// A datagram as printed text: its bytes up to the first zero byte, never
// beyond the bytes received.
std::string_view DatagramText(std::span<const std::uint8_t> datagram);

}  // namespace quintara::discovery
