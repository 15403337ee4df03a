/*
 * Wraps the socket calls so that callers see a status instead of errno. OpenUdp creates,
 * configures and binds a socket, and its descriptor then serves SendDatagram and ReceiveDatagram.
 * Interrupted sends and receives are repeated here, while a socket that is not ready is reported
 * at once.
 */
#include "discovery/net_udp.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>

namespace quintara::discovery {

namespace {

sockaddr_in SocketAddress(in_addr address, std::uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  // The port is converted to network byte order here; the address must arrive in that order
  // already.
  result.sin_port = htons(port);
  result.sin_addr = address;
  return result;
}

}  // namespace

UdpSocket OpenUdp(in_addr address, std::uint16_t port, bool broadcast) {
  UdpSocket result;
  platform::UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  // The status still has its initial value, kCreateFailed.
  if (!fd) return result;
  int one = 1;
  if (broadcast && ::setsockopt(fd.get(), SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) {
    result.status = UdpOpenStatus::kConfigureFailed;
    return result;
  }
  sockaddr_in local = SocketAddress(address, port);
  // The callers tell this failure from the earlier ones: a failed bind concerns one address, so
  // they go on with the next.
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    result.status = UdpOpenStatus::kBindFailed;
    return result;
  }
  // Ownership passes to the result only now; on the earlier returns the local owner closes the
  // socket.
  result.fd = std::move(fd);
  result.status = UdpOpenStatus::kOpen;
  return result;
}

bool SendDatagram(int fd, std::span<const std::uint8_t> bytes, in_addr address,
                  std::uint16_t port) {
  sockaddr_in to = SocketAddress(address, port);
  for (;;) {
    ssize_t sent = ::sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                            reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A partly accepted datagram counts as not sent.
    if (sent >= 0) return static_cast<std::size_t>(sent) == bytes.size();
    if (errno != EINTR) return false;
  }
}

ReceiveStatus ReceiveDatagram(int fd, std::span<std::uint8_t> buffer, std::size_t* length) {
  for (;;) {
    ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    // Zero is a valid result for UDP: an empty datagram, reported as kDatagram with length 0.
    if (got >= 0) {
      // Without MSG_TRUNC the count never exceeds the buffer; bound it anyway.
      *length = static_cast<std::size_t>(got) < buffer.size() ? static_cast<std::size_t>(got)
                                                              : buffer.size();
      return ReceiveStatus::kDatagram;
    }
    if (errno == EINTR) continue;
    // Nothing is queued at the moment, so the socket stays usable, unlike after kFailed.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return ReceiveStatus::kNothing;
    return ReceiveStatus::kFailed;
  }
}

}  // namespace quintara::discovery
