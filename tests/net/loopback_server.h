// A small TCP server on 127.0.0.1 for network-port tests and benchmarks: one
// thread accepts clients and reads what they send, woken by poll; tests wait
// on its events through a condition variable, never by sleeping.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quintara::testing {

using namespace std::chrono_literals;

// Opens an IPv4 TCP socket bound to 127.0.0.1:port (0 = any free port);
// -1 when that fails. `receiveBuffer` > 0 sets SO_RCVBUF before the bind, so
// accepted sockets advertise a small window.
inline int BindLoopback(std::uint16_t port, int receiveBuffer = 0) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (receiveBuffer > 0)
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline std::uint16_t LocalPort(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

class LoopbackServer {
 public:
  struct Options {
    std::uint16_t port = 0;             // 0: any free port
    int receiveBuffer = 0;              // SO_RCVBUF of accepted sockets when > 0
    std::size_t readChunk = 64 * 1024;  // bytes taken per receive (small = slow reader)
    bool reading = true;                // false: accept but never read (a stuck printer)
    bool keepData = true;               // false: only count the bytes (benchmarks)
  };

  LoopbackServer() : LoopbackServer(Options{}) {}
  explicit LoopbackServer(Options options) : options_(options) {
    listen_ = BindLoopback(options.port, options.receiveBuffer);
    if (listen_ < 0 || ::listen(listen_, 16) != 0) {
      error_ = std::strerror(errno);
      return;
    }
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
      error_ = std::strerror(errno);
      return;
    }
    port_ = LocalPort(listen_);
    thread_ = std::thread([this] { Run(); });
  }

  ~LoopbackServer() {
    if (thread_.joinable()) {
      Do([this] { stop_ = true; });
      thread_.join();
    }
    for (const Client& c : clients_)
      if (c.fd >= 0) ::close(c.fd);
    if (listen_ >= 0) ::close(listen_);
    if (wake_ >= 0) ::close(wake_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool ok() const { return thread_.joinable(); }
  const std::string& error() const { return error_; }
  std::uint16_t port() const { return port_; }

  // Waits until `count` clients have been accepted.
  bool WaitForClients(std::size_t count, std::chrono::milliseconds limit = 10s) {
    return WaitUntil(limit, [&] { return clients_.size() >= count; });
  }
  // Waits until the newest client has sent at least `count` bytes in all.
  bool WaitForBytes(std::size_t count, std::chrono::milliseconds limit = 10s) {
    return WaitUntil(limit, [&] { return !clients_.empty() && clients_.back().total >= count; });
  }
  // Waits until the newest client closed its side (end of stream or error).
  bool WaitForPeerClosed(std::chrono::milliseconds limit = 10s) {
    return WaitUntil(limit, [&] { return !clients_.empty() && clients_.back().ended; });
  }

  std::size_t clients() {
    std::lock_guard lock(mutex_);
    return clients_.size();
  }
  // What the newest client has sent so far.
  std::vector<std::uint8_t> Received() {
    std::lock_guard lock(mutex_);
    return clients_.empty() ? std::vector<std::uint8_t>{} : clients_.back().data;
  }

  // Sends to the newest client; false when there is none or the send failed.
  bool Send(const std::vector<std::uint8_t>& bytes) {
    bool sent = false;
    Do([&] {
      if (clients_.empty() || clients_.back().fd < 0) return;
      int fd = clients_.back().fd;
      std::size_t done = 0;
      while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
      }
      sent = true;
    });
    return sent;
  }
  // Closes the newest client in order (the port sees end of stream).
  void CloseClient() { EndClient(false); }
  // Closes the newest client with SO_LINGER 0: the port gets a reset.
  void ResetClient() { EndClient(true); }

 private:
  struct Client {
    int fd = -1;
    std::vector<std::uint8_t> data;
    std::size_t total = 0;  // bytes received, kept or not
    bool ended = false;
  };

  // Runs `action` on the server thread and waits until it is done, so the
  // client descriptors are only ever touched by that thread.
  void Do(std::function<void()> action) {
    std::unique_lock lock(mutex_);
    action_ = std::move(action);
    std::uint64_t one = 1;
    if (::write(wake_, &one, sizeof one) < 0) {
    }
    changed_.wait(lock, [&] { return !action_; });
  }

  template <class Predicate>
  bool WaitUntil(std::chrono::milliseconds limit, Predicate ready) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, ready);
  }

  void EndClient(bool reset) {
    Do([&] {
      if (clients_.empty() || clients_.back().fd < 0) return;
      Client& c = clients_.back();
      if (reset) {
        linger hard{1, 0};
        ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      }
      ::close(c.fd);
      c.fd = -1;
      c.ended = true;
    });
  }

  void Run() {
    std::vector<std::uint8_t> chunk(options_.readChunk);
    for (;;) {
      std::vector<pollfd> set{{wake_, POLLIN, 0}, {listen_, POLLIN, 0}};
      std::vector<std::size_t> polled;  // client index of each later entry
      {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < clients_.size(); ++i) {
          if (clients_[i].fd < 0 || clients_[i].ended || !options_.reading) continue;
          set.push_back({clients_[i].fd, POLLIN, 0});
          polled.push_back(i);
        }
      }
      if (::poll(set.data(), set.size(), -1) < 0 && errno != EINTR) return;

      std::lock_guard lock(mutex_);
      if (set[0].revents != 0) {
        std::uint64_t count = 0;
        if (::read(wake_, &count, sizeof count) < 0) {
        }
        if (action_) {
          action_();
          action_ = nullptr;
          changed_.notify_all();
        }
        if (stop_) return;
      }
      if (set[1].revents & POLLIN) {
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          clients_.push_back(Client{fd, {}, 0, false});
          changed_.notify_all();
        }
      }
      for (std::size_t k = 0; k < polled.size(); ++k) {
        if (set[k + 2].revents == 0) continue;
        Client& c = clients_[polled[k]];
        if (c.fd < 0) continue;  // closed by an action in this round
        ssize_t n = ::recv(c.fd, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (n > 0) {
          if (options_.keepData) c.data.insert(c.data.end(), chunk.begin(), chunk.begin() + n);
          c.total += static_cast<std::size_t>(n);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          c.ended = true;
        }
        changed_.notify_all();
      }
    }
  }

  Options options_;
  int listen_ = -1;
  int wake_ = -1;
  std::uint16_t port_ = 0;
  std::string error_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> action_;
  bool stop_ = false;
  std::vector<Client> clients_;
};

}  // namespace quintara::testing
