/*
 * Turns device records into datagram bytes and back. For re-addressing, SettingsRecord fills a
 * record and BuildSettingsDatagram puts it behind the settings magic; for a search, each received
 * datagram goes to ParseAnswer for its record and to DatagramText for its printable form. The
 * functions share no state.
 */
#include "discovery/net_datagrams.h"

#include <algorithm>
#include <cstring>

namespace quintara::discovery {

// Records are copied to and from the wire as one block, so padding in the struct would shift the
// fields.
static_assert(sizeof(NetDeviceRecord) == kRecordSize, "the record must be the 23 wire bytes");

NetDeviceRecord SettingsRecord(const std::uint8_t* mac, const std::uint8_t* ip,
                               const std::uint8_t* mask, const std::uint8_t* gateway,
                               std::uint8_t dhcp) {
  NetDeviceRecord record{};
  std::memcpy(record.mac, mac, sizeof record.mac);
  record.fixed1[0] = 0x22;
  record.fixed1[1] = 0x00;
  std::memcpy(record.ip, ip, sizeof record.ip);
  std::memcpy(record.mask, mask, sizeof record.mask);
  std::memcpy(record.gateway, gateway, sizeof record.gateway);
  record.fixed2[0] = 0x8C;
  record.fixed2[1] = 0x17;
  record.dhcp = dhcp;
  return record;
}

SettingsDatagram BuildSettingsDatagram(const NetDeviceRecord& record) {
  SettingsDatagram datagram{};
  std::memcpy(datagram.data(), kSettingsMagic.data(), kSettingsMagic.size());
  // The record follows the 10 magic bytes and fills offsets 10 to 32 of the 33.
  std::memcpy(datagram.data() + kSettingsMagic.size(), &record, kRecordSize);
  return datagram;
}

std::optional<NetDeviceRecord> ParseAnswer(std::span<const std::uint8_t> datagram) {
  // The size test must come first: it keeps memcmp and the copy below inside the span. Bytes
  // beyond the first 34 are ignored.
  if (datagram.size() < kAnswerSize ||
      std::memcmp(datagram.data(), kAnswerMagic.data(), kAnswerMagic.size()) != 0) {
    return std::nullopt;
  }
  NetDeviceRecord record;
  std::memcpy(&record, datagram.data() + kAnswerMagic.size(), kRecordSize);
  return record;
}

std::string_view DatagramText(std::span<const std::uint8_t> datagram) {
  auto end = std::find(datagram.begin(), datagram.end(), std::uint8_t{0});
  // The view borrows the datagram's bytes, so it must not outlive the buffer. Without a zero byte
  // it spans the whole datagram.
  return {reinterpret_cast<const char*>(datagram.data()),
          static_cast<std::size_t>(end - datagram.begin())};
}

}  // namespace quintara::discovery
