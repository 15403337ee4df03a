/*
 * Serves all clients from one poll loop that never blocks on a single socket. Listen must succeed
 * before Run, which accepts connections, hands each read to the recorder, the preview and the
 * recogniser in turn, and queues the replies in the connection's outbox for Flush to send. The
 * recogniser's quiet deadlines and the pause after a failed accept set how long poll may wait.
 * Close ends a job and marks its connection with fd -1, and Run removes the marked entries at the
 * end of the turn.
 */
#include "server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "answers.h"

namespace emulator {
namespace {

// Replies that a client leaves unread beyond this are dropped.
constexpr std::size_t kOutboxLimit = 1 << 20;
constexpr std::size_t kReadSize = 64 * 1024;
// Reads per connection and loop turn, so one busy client cannot starve others.
constexpr int kReadsPerTurn = 16;

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Formatted with snprintf rather than string concatenation: GCC 12 at -O3
// raises a false -Wrestrict inside libstdc++ for `"[" + std::string(...)`
// (GCC bug 105329).
std::string AddressText(const sockaddr_storage& addr) {
  // The question marks remain when the address cannot be converted or belongs to another family.
  char host[INET6_ADDRSTRLEN] = "?";
  char text[INET6_ADDRSTRLEN + 16] = "?";
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
    std::snprintf(text, sizeof text, "%s:%u", host, static_cast<unsigned>(ntohs(a->sin_port)));
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
    std::snprintf(text, sizeof text, "[%s]:%u", host, static_cast<unsigned>(ntohs(a->sin6_port)));
  }
  return text;
}

}  // namespace

void LogLine(const std::string& line) {
  std::string text = line + "\n";
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // A partial write goes on from where it stopped; on any failure but an interrupt the rest of
    // the line is given up, as there is nowhere left to report it.
    ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

Server::Server(Options options, std::shared_ptr<const AnswerTable> table)
    : options_(std::move(options)), table_(std::move(table)) {}

Server::~Server() {
  for (auto& c : connections_) Close(c);
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string Server::Listen(std::string& address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(options_.listenHost.c_str(), options_.listenPort.c_str(), &hints, &found);
  if (rc != 0) {
    return "cannot use address " + options_.listenHost + ":" + options_.listenPort + ": " +
           gai_strerror(rc);
  }
  std::string error = "no address to listen on";
  // The first address that can be bound and listened on is used. An error from an earlier
  // candidate is cleared then, so the caller sees one only if all of them failed.
  for (addrinfo* ai = found; ai != nullptr; ai = ai->ai_next) {
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) {
      error = Errno("socket");
      continue;
    }
    // Lets a restarted emulator bind its port while old connections still linger in TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 64) != 0) {
      // The message is built before close, which could overwrite errno.
      error = Errno("cannot listen on " + options_.listenHost + ":" + options_.listenPort);
      ::close(fd);
      continue;
    }
    // Asks the socket for its address, because with port 0 the system picks the port.
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    address = AddressText(bound);
    listenFd_ = fd;
    error.clear();
    break;
  }
  freeaddrinfo(found);
  return error;
}

void Server::Accept() {
  for (;;) {
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &len,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Out of descriptors or memory, the waiting client stays in the queue and the listening
      // socket stays readable, so poll would return at once again and again. The pause keeps Run
      // from spinning; Close lifts it early, since it frees a descriptor.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        LogLine(Errno("accept (paused for a second)"));
        acceptPausedUntil_ = Clock::now() + std::chrono::seconds(1);
      } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
        LogLine(Errno("accept"));
      }
      return;
    }
    // Sends small replies at once instead of holding them back until earlier data is acknowledged.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Connection& c = connections_.emplace_back();
    c.fd = fd;
    c.number = ++jobs_;
    c.peer = AddressText(peer);
    c.recorder = std::make_unique<JobRecorder>(options_.outDir, c.number);
    c.preview = std::make_unique<JobPreview>(options_.renderDir, JobName(c.number));
    c.recogniser = std::make_unique<Recogniser>(table_, kFirmwareQuiet);
  }
}

bool Server::ReadFrom(Connection& c) {
  std::vector<std::uint8_t> buffer(kReadSize);
  // At most 16 reads of 64 KiB, so 1 MiB a turn; whatever remains keeps the socket readable and
  // the next poll reports it again. Returning false tells the caller to close the connection.
  for (int turn = 0; turn < kReadsPerTurn; ++turn) {
    ssize_t n = ::recv(c.fd, buffer.data(), buffer.size(), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      return false;  // reset or other failure: the job ends
    }
    if (n == 0) return false;
    std::span<const std::uint8_t> data(buffer.data(), static_cast<std::size_t>(n));
    c.recorder->Append(data);
    c.preview->Append(data);
    Send(c, c.recogniser->Feed(data, Clock::now()));
  }
  return true;
}

void Server::Send(Connection& c, std::vector<Reply> replies) {
  for (auto& reply : replies) {
    std::string line = JobName(c.number) + ": " + reply.what;
    if (!reply.bytes.empty()) line += " -> " + DescribeBytes(reply.bytes);
    // A reply is queued whole or not at all, so the client never gets part of one. The drop is
    // noted in the log only the first time for a connection.
    if (c.outbox.size() + reply.bytes.size() > kOutboxLimit) {
      if (!c.dropNoted) line += " (dropped: the client reads no replies)";
      c.dropNoted = true;
    } else {
      c.outbox.insert(c.outbox.end(), reply.bytes.begin(), reply.bytes.end());
    }
    LogLine(line);
  }
}

bool Server::Flush(Connection& c) {
  while (!c.outbox.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process. A full socket buffer counts as success: the rest stays in the outbox,
    // and Run then asks for POLLOUT.
    ssize_t n = ::send(c.fd, c.outbox.data(), c.outbox.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    c.outbox.erase(c.outbox.begin(), c.outbox.begin() + n);
  }
  return true;
}

void Server::Close(Connection& c) {
  // Makes a second call harmless, so a connection already closed is not finished or logged twice.
  if (c.fd < 0) return;
  ::close(c.fd);
  c.fd = -1;
  std::string error;
  std::string path = c.recorder->Finish(error);
  std::string line = JobName(c.number) + " from " + c.peer + ": " +
                     std::to_string(c.recorder->bytes()) + " bytes";
  if (!path.empty()) line += ", recorded to " + path;
  if (!error.empty()) line += ", not recorded: " + error;
  LogLine(line);
  for (const std::string& preview : c.preview->Finish()) LogLine(preview);
  acceptPausedUntil_.reset();
}

std::string Server::Run(int stopFd) {
  std::vector<pollfd> fds;
  std::vector<Connection*> polled;
  for (;;) {
    // The nearest firmware quiet deadline bounds the wait.
    int timeout = -1;
    const auto now = Clock::now();
    if (acceptPausedUntil_ && now >= *acceptPausedUntil_) acceptPausedUntil_.reset();
    if (acceptPausedUntil_) {
      timeout = static_cast<int>(
          std::chrono::ceil<std::chrono::milliseconds>(*acceptPausedUntil_ - now).count());
    }
    for (auto& c : connections_) {
      if (auto deadline = c.recogniser->Deadline()) {
        // Rounded up, since rounding down would wake the loop just before the deadline and make it
        // spin on zero timeouts. With 300 ms left on one connection and 120 on another, the wait
        // is 120; a deadline already past gives 0.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
        int ms = left < 0 ? 0 : static_cast<int>(left);
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
      }
    }
    fds.clear();
    polled.clear();
    fds.push_back({stopFd, POLLIN, 0});
    fds.push_back({listenFd_, static_cast<short>(acceptPausedUntil_ ? 0 : POLLIN), 0});
    for (auto& c : connections_) {
      short events = POLLIN;
      if (!c.outbox.empty()) events |= POLLOUT;
      fds.push_back({c.fd, events, 0});
      polled.push_back(&c);
    }
    int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Errno("poll");
    }
    // Any event on stopFd ends the loop, a hang-up included.
    if (fds[0].revents != 0) break;
    if (fds[1].revents & POLLIN) Accept();
    // Connections accepted just now are not in polled and wait for the next turn. The pointers
    // stay valid because the container is a list, and nothing is removed from it until the loops
    // are done.
    for (std::size_t i = 0; i < polled.size(); ++i) {
      Connection& c = *polled[i];
      const short revents = fds[i + 2].revents;
      bool alive = true;
      // Hang-ups and errors go through recv too, so bytes that arrived before them are still read.
      if (revents & (POLLIN | POLLHUP | POLLERR)) alive = ReadFrom(c);
      if (alive) {
        // Expiry comes after reading, so bytes already waiting prolong the collection before its
        // deadline is checked. Flush then tries at once, without waiting for a POLLOUT.
        Send(c, c.recogniser->Expire(Clock::now()));
        alive = Flush(c);
      }
      if (!alive) Close(c);
    }
    // Quiet deadlines of connections that had nothing to read.
    for (auto& c : connections_) {
      if (c.fd >= 0 && c.recogniser->Deadline()) {
        Send(c, c.recogniser->Expire(Clock::now()));
        if (!Flush(c)) Close(c);
      }
    }
    connections_.remove_if([](const Connection& c) { return c.fd < 0; });
  }
  for (auto& c : connections_) Close(c);
  connections_.clear();
  return "";
}

}  // namespace emulator
