#include "server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "answers.h"

namespace emulator {
namespace {

// Replies that a client leaves unread beyond this are dropped.
constexpr std::size_t kOutboxLimit = 64 * 1024;
constexpr std::size_t kReadSize = 64 * 1024;
// Reads per connection and loop turn, so one busy client cannot starve others.
constexpr int kReadsPerTurn = 16;
// Connections taken per loop turn, so a flood of them cannot starve the others.
constexpr int kAcceptsPerTurn = 64;

// What the descriptor limit has to leave room for. A connection holds its
// socket, its job file and, during a download, the downloaded file. Each
// drawing thread may hold a few font files and the page file it writes.
// The spare covers the connection accepted before the longest idle one is
// closed for it, and what the process opens now and then.
constexpr std::size_t kDescriptorsPerConnection = 3;
constexpr std::size_t kDescriptorsPerDrawing = 10;
constexpr std::size_t kSpareDescriptors = 8;
// However many descriptors there are, poll() over more connections than
// this would only slow every answer.
constexpr std::size_t kMaxConnections = 4096;

std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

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

// The descriptors this process has open.
std::size_t OpenDescriptors(std::size_t limit) {
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    std::size_t count = 0;
    while (const dirent* entry = ::readdir(dir))
      if (entry->d_name[0] != '.') ++count;
    ::closedir(dir);
    return count > 0 ? count - 1 : 0;  // less the directory's own
  }
  std::size_t count = 0;
  for (std::size_t fd = 0; fd < std::min<std::size_t>(limit, 65536); ++fd)
    if (::fcntl(static_cast<int>(fd), F_GETFD) >= 0) ++count;
  return count;
}

// Milliseconds for poll() until `when`, 0 when it has passed.
int MillisUntil(Clock::time_point when, Clock::time_point now) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

}  // namespace

Server::Server(Options options, std::shared_ptr<const AnswerTable> table)
    : options_(std::move(options)),
      table_(std::move(table)),
      budget_(options_.memoryBudget),
      previews_(options_.renderDir.empty() ? 0 : options_.renderThreads),
      readBuffer_(kReadSize) {}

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
  for (addrinfo* ai = found; ai != nullptr; ai = ai->ai_next) {
    int fd =
        ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) {
      error = Errno("socket");
      continue;
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 128) != 0) {
      error = Errno("cannot listen on " + options_.listenHost + ":" + options_.listenPort);
      ::close(fd);
      continue;
    }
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

std::size_t Server::ConnectionLimit() const {
  const std::size_t used = OpenDescriptors(descriptorLimit_);
  const std::size_t reserve = kSpareDescriptors + previews_.threads() * kDescriptorsPerDrawing;
  if (descriptorLimit_ <= used + reserve + kDescriptorsPerConnection) return 1;
  return std::clamp<std::size_t>(
      (descriptorLimit_ - used - reserve) / kDescriptorsPerConnection - 1, 1, kMaxConnections);
}

void Server::Accept() {
  for (int turn = 0; turn < kAcceptsPerTurn; ++turn) {
    sockaddr_storage peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &len,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if ((errno == EMFILE || errno == ENFILE) &&
          CloseLongestIdle(nullptr,
                           "closed to make room for a new connection: descriptors ran out")) {
        continue;
      }
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        LogLine(Errno("accept (paused for a second)"));
        acceptPausedUntil_ = Clock::now() + std::chrono::seconds(1);
      } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
        LogLine(Errno("accept"));
      }
      return;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Connection* c = nullptr;
    try {
      c = &connections_.emplace_back();
    } catch (const std::bad_alloc&) {
      ::close(fd);
      LogLine("a connection was closed at once: out of memory (accepting paused for a second)");
      acceptPausedUntil_ = Clock::now() + std::chrono::seconds(1);
      return;
    }
    c->fd = fd;
    ++open_;
    c->number = ++jobs_;
    c->lastInput = Clock::now();
    try {
      c->peer = AddressText(peer);
      c->recorder = std::make_unique<JobRecorder>(options_.outDir, c->number);
      // Something beside the connections took the descriptors kept for it.
      if (c->recorder->OutOfDescriptors() &&
          CloseLongestIdle(c, "closed to make room for a new connection: descriptors ran out")) {
        c->recorder = std::make_unique<JobRecorder>(options_.outDir, c->number);
      }
      c->preview = std::make_unique<JobPreview>(options_.renderDir, JobName(c->number), budget_);
      c->recogniser = std::make_unique<Recogniser>(table_, kFirmwareQuiet);
    } catch (const std::bad_alloc&) {
      Close(*c, "closed at once: out of memory");
      continue;
    }
    if (open_ > maxConnections_) {
      CloseLongestIdle(c, "closed to make room for a new connection: " + std::to_string(open_ - 1) +
                              " were open, as many as the descriptor limit of " +
                              std::to_string(descriptorLimit_) + " leaves room for");
    }
  }
}

bool Server::CloseLongestIdle(const Connection* keep, const std::string& why) {
  Connection* oldest = nullptr;
  for (auto& c : connections_) {
    if (c.fd >= 0 && &c != keep && c.recogniser && (!oldest || c.lastInput < oldest->lastInput))
      oldest = &c;
  }
  if (oldest == nullptr) return false;
  // What it sent before now is part of its job.
  if (Serve(*oldest, POLLIN)) {
    Close(*oldest, why);
  } else {
    Close(*oldest);
  }
  return true;
}

bool Server::ReadFrom(Connection& c) {
  for (int turn = 0; turn < kReadsPerTurn; ++turn) {
    ssize_t n = ::recv(c.fd, readBuffer_.data(), readBuffer_.size(), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      return false;  // reset or other failure: the job ends
    }
    if (n == 0) return false;
    const auto now = Clock::now();
    c.lastInput = now;
    std::span<const std::uint8_t> data(readBuffer_.data(), static_cast<std::size_t>(n));
    c.recorder->Append(data);
    c.preview->Append(data);
    Send(c, c.recogniser->Feed(data, now));
  }
  return true;
}

void Server::Send(Connection& c, std::vector<Reply> replies) {
  for (auto& reply : replies) {
    std::string line = JobName(c.number) + ": " + reply.what;
    if (!reply.bytes.empty()) line += " -> " + DescribeBytes(reply.bytes);
    if (c.outbox.size() - c.outboxSent + reply.bytes.size() > kOutboxLimit) {
      if (!c.dropNoted) line += " (dropped: the client reads no replies)";
      c.dropNoted = true;
    } else {
      c.outbox.insert(c.outbox.end(), reply.bytes.begin(), reply.bytes.end());
    }
    LogLine(line);
  }
}

bool Server::Flush(Connection& c) {
  while (c.outboxSent < c.outbox.size()) {
    ssize_t n = ::send(c.fd, c.outbox.data() + c.outboxSent, c.outbox.size() - c.outboxSent,
                       MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      break;
    }
    c.outboxSent += static_cast<std::size_t>(n);
  }
  if (c.outboxSent == c.outbox.size()) {
    c.outbox.clear();
    c.outboxSent = 0;
    if (c.outbox.capacity() > kOutboxLimit) Bytes().swap(c.outbox);
  } else if (c.outboxSent >= 4096) {
    c.outbox.erase(c.outbox.begin(), c.outbox.begin() + static_cast<std::ptrdiff_t>(c.outboxSent));
    c.outboxSent = 0;
  }
  return true;
}

bool Server::Serve(Connection& c, short revents) {
  try {
    bool alive = true;
    if (revents & (POLLIN | POLLHUP | POLLERR)) alive = ReadFrom(c);
    if (alive) {
      Send(c, c.recogniser->Expire(Clock::now()));
      alive = Flush(c);
    }
    return alive;
  } catch (const std::bad_alloc&) {
    OutOfMemory(c);
    return true;
  }
}

void Server::OutOfMemory(Connection& c) {
  Bytes().swap(c.outbox);
  c.outboxSent = 0;
  if (c.preview) c.preview->Drop("out of memory");
  try {
    LogLine(JobName(c.number) + ": out of memory: its preview and unsent replies are dropped");
  } catch (const std::bad_alloc&) {
  }
}

void Server::Close(Connection& c, const std::string& why) {
  if (c.fd < 0) return;
  ::close(c.fd);
  c.fd = -1;
  --open_;
  acceptPausedUntil_.reset();
  Bytes().swap(c.outbox);
  // A download cut short is discarded (and logged) before the job is.
  c.recogniser.reset();
  std::string line = JobName(c.number) + " from " + c.peer + ": ";
  if (c.recorder) {
    std::string error;
    std::string path = c.recorder->Finish(error);
    line += std::to_string(c.recorder->bytes()) + " bytes";
    if (!path.empty()) line += ", recorded to " + path;
    if (!error.empty()) line += ", not recorded: " + error;
  } else {
    line += "not recorded";
  }
  if (!why.empty()) line += " (" + why + ")";
  LogLine(line);
  if (!c.preview) return;
  if (c.preview->NeedsDrawing()) {
    previews_.Submit(std::move(c.preview));
  } else {
    LogLines(c.preview->Finish());
  }
  c.preview.reset();
}

std::string Server::Run(int stopFd) {
  rlimit files{};
  descriptorLimit_ = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                         ? static_cast<std::size_t>(files.rlim_cur)
                         : std::size_t{1} << 20;
  maxConnections_ = ConnectionLimit();
  const auto idle = options_.idleTimeout;
  const std::string idleNote =
      "closed: nothing received for " + std::to_string(idle.count()) + " s";
  std::vector<pollfd> fds;
  std::vector<Connection*> polled;
  for (;;) {
    try {
      // The nearest firmware quiet deadline, idle time-out or end of an
      // accept pause bounds the wait.
      const auto now = Clock::now();
      std::optional<Clock::time_point> wake;
      auto soonest = [&](Clock::time_point t) {
        if (!wake || t < *wake) wake = t;
      };
      if (acceptPausedUntil_ && now >= *acceptPausedUntil_) acceptPausedUntil_.reset();
      if (acceptPausedUntil_) soonest(*acceptPausedUntil_);
      for (auto& c : connections_) {
        if (auto deadline = c.recogniser->Deadline()) soonest(*deadline);
        if (idle.count() > 0) soonest(c.lastInput + idle);
      }
      fds.clear();
      polled.clear();
      fds.push_back({stopFd, POLLIN, 0});
      fds.push_back({listenFd_, static_cast<short>(acceptPausedUntil_ ? 0 : POLLIN), 0});
      for (auto& c : connections_) {
        short events = POLLIN;
        if (c.outboxSent < c.outbox.size()) events |= POLLOUT;
        fds.push_back({c.fd, events, 0});
        polled.push_back(&c);
      }
      int ready = ::poll(fds.data(), fds.size(), wake ? MillisUntil(*wake, now) : -1);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return Errno("poll");
      }
      if (fds[0].revents != 0) break;
      if (fds[1].revents & POLLIN) Accept();
      for (std::size_t i = 0; i < polled.size(); ++i) {
        Connection& c = *polled[i];
        if (c.fd >= 0 && !Serve(c, fds[i + 2].revents)) Close(c);
      }
      // Quiet deadlines of connections that had nothing to read, and the
      // idle time-out.
      const auto after = Clock::now();
      for (auto& c : connections_) {
        if (c.fd < 0) continue;
        if (c.recogniser->Deadline() && !Serve(c, 0)) {
          Close(c);
        } else if (idle.count() > 0 && after - c.lastInput >= idle) {
          Close(c, idleNote);
        }
      }
    } catch (const std::bad_alloc&) {
      // Whatever failed is tried again on the next turn; the connections
      // stay as they are.
      acceptPausedUntil_ = Clock::now() + std::chrono::seconds(1);
    }
    connections_.remove_if([](const Connection& c) { return c.fd < 0; });
  }
  // No new connections while the open ones are completed and the previews drawn.
  ::close(listenFd_);
  listenFd_ = -1;
  for (auto& c : connections_) Close(c);
  connections_.clear();
  return "";
}

bool Server::FinishPreviews(int stopFd, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (!previews_.Idle()) {
    const auto now = Clock::now();
    if (now >= deadline) break;
    pollfd fds[2] = {{stopFd, POLLIN, 0}, {previews_.finishedFd(), POLLIN, 0}};
    if (::poll(fds, 2, MillisUntil(deadline, now)) < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) break;  // stopped again: no more waiting
    std::uint64_t count = 0;
    if (fds[1].revents != 0) [[maybe_unused]]
      ssize_t n = ::read(previews_.finishedFd(), &count, sizeof count);
  }
  if (previews_.Idle()) return true;
  const std::vector<std::string> drawing = previews_.Abandon();
  for (const auto& name : drawing)
    LogLine(name + ": preview not drawn: the emulator stopped while drawing it");
  return drawing.empty();
}

}  // namespace emulator
