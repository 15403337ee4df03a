// The few UDP socket calls discovery makes. Sockets are non-blocking: no
// send or receive of discovery ever waits outside a bounded poll.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <span>

#include "platform/unique_fd.h"

namespace quintara::discovery {

// 255.255.255.255, where the search and the settings go.
inline in_addr LimitedBroadcast() {
  return in_addr{htonl(INADDR_BROADCAST)};
}

enum class UdpOpenStatus {
  kOpen,
  kCreateFailed,     // no socket (descriptors or memory ran out)
  kConfigureFailed,  // broadcast could not be enabled
  kBindFailed,       // the address and port are taken or not local
};

struct UdpSocket {
  platform::UniqueFd fd;  // valid only for kOpen
  UdpOpenStatus status = UdpOpenStatus::kCreateFailed;
};

// A UDP socket bound to address:port; `broadcast` enables sending to
// broadcast addresses (SO_BROADCAST).
UdpSocket OpenUdp(in_addr address, std::uint16_t port, bool broadcast);

// One datagram to address:port; true when the system took it.
bool SendDatagram(int fd, std::span<const std::uint8_t> bytes, in_addr address, std::uint16_t port);

enum class ReceiveStatus { kDatagram, kNothing, kFailed };

// One datagram of at most buffer.size() bytes (a longer one is cut), without
// waiting; its length in *length for kDatagram.
ReceiveStatus ReceiveDatagram(int fd, std::span<std::uint8_t> buffer, std::size_t* length);

}  // namespace quintara::discovery
