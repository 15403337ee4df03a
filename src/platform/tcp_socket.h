// IPv4 TCP client sockets: connect with a time limit, send every byte, and
// receive with or without a deadline. Sends never raise SIGPIPE.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/deadline.h"
#include "platform/unique_fd.h"

namespace quintara::platform {

// Dotted-decimal IPv4 only ("192.168.1.50"); false for host names, IPv6,
// short forms ("127.1"), and any white space.
bool ParseIpv4(const std::string& text, in_addr* out);

struct ConnectOptions {
  // The socket's mode for the rest of its life once connected. The connect
  // itself is always non-blocking and waited for up to `limit`, so neither
  // mode can hang on a peer that drops connection attempts (the system's
  // own SYN retries last over two minutes).
  bool nonBlocking = false;
  std::chrono::milliseconds limit{5000};
  // SO_SNDBUF to request, when above 0.
  int sendBuffer = 0;
};

// A connected socket, or an invalid descriptor when creating, configuring or
// connecting failed (refused, unreachable, timed out).
UniqueFd ConnectTcp(in_addr address, std::uint16_t port, const ConnectOptions& options);

enum class SendStatus {
  kDone,     // every byte handed to the socket
  kFailed,   // a send failed (reset, broken pipe, ...)
  kStalled,  // a non-blocking socket took nothing more within the stall limit
};

// Sends all `length` bytes, looping over partial sends, always with
// MSG_NOSIGNAL. On a non-blocking socket whose buffer is full it waits for
// room, each wait at most `stall`; the limit restarts whenever bytes go out.
SendStatus SendAll(int fd, const std::uint8_t* data, std::size_t length,
                   std::chrono::milliseconds stall);

// One receive of at most `capacity` bytes. A non-blocking socket is polled
// until data or an event arrives or the deadline passes; a blocking one
// waits in recv (pass Deadline::Never()). Returns the byte count, 0 when the
// peer closed the connection, -1 on an error or when the deadline passed.
long Receive(int fd, std::uint8_t* buffer, std::size_t capacity, const Deadline& deadline);

}  // namespace quintara::platform
