#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace quintara::platform {

bool ParseIpv4(const std::string& text, in_addr* out) {
  // inet_pton takes exactly four decimal parts of 0-255, nothing before or after.
  return ::inet_pton(AF_INET, text.c_str(), out) == 1;
}

UniqueFd ConnectTcp(in_addr address, std::uint16_t port, const ConnectOptions& options) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP));
  if (!fd) return {};
  if (options.sendBuffer > 0 && ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDBUF, &options.sendBuffer,
                                             sizeof options.sendBuffer) != 0)
    return {};

  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  target.sin_addr = address;
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    // EINPROGRESS: the connect was started and finishes when the socket
    // turns writable; SO_ERROR then tells whether it succeeded. Anything
    // else (ECONNREFUSED at once, ENETUNREACH, ...) fails now.
    if (errno != EINPROGRESS) return {};
    if (PollUntil(fd.get(), POLLOUT, Deadline(options.limit)) != 1) return {};
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return {};
  }
  if (!options.nonBlocking) {
    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
  }
  return fd;
}

SendStatus SendAll(int fd, const std::uint8_t* data, std::size_t length,
                   std::chrono::milliseconds stall) {
  std::size_t sent = 0;
  while (sent < length) {
    ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Full send buffer: wait for room. An error or hang-up also wakes the
      // poll, and the next send reports it.
      int ready = PollUntil(fd, POLLOUT, Deadline(stall));
      if (ready == 0) return SendStatus::kStalled;
      if (ready < 0) return SendStatus::kFailed;
      continue;
    }
    return SendStatus::kFailed;
  }
  return SendStatus::kDone;
}

long Receive(int fd, std::uint8_t* buffer, std::size_t capacity, const Deadline& deadline) {
  for (;;) {
    ssize_t n = ::recv(fd, buffer, capacity, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    // Nothing there yet on a non-blocking socket: sleep in poll until data,
    // a close or an error arrives, or the time is up.
    int ready = PollUntil(fd, POLLIN, deadline);
    if (ready != 1) return -1;
  }
}

}  // namespace quintara::platform
