// A printer on loopback TCP that answers requests late or in pieces: each
// rule names a request and, for its first, second, ... occurrence in what
// the library sends, the pieces of the answer with the delay before each.
// One thread accepts a single connection, reads it, and answers in order.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/loopback_server.h"
#include "support/bytes.h"

namespace quintara::testing {

struct AnswerPiece {
  std::chrono::milliseconds delay;  // after the request, or after the piece before
  Bytes bytes;
};
using Answer = std::vector<AnswerPiece>;

struct AnswerRule {
  Bytes request;
  std::vector<Answer> answers;  // one per occurrence; later occurrences get none
};

class AnsweringPrinter {
 public:
  explicit AnsweringPrinter(std::vector<AnswerRule> rules) : rules_(std::move(rules)) {
    listen_ = BindLoopback(0);
    if (listen_ < 0 || ::listen(listen_, 1) != 0) return;
    port_ = LocalPort(listen_);
    thread_ = std::thread([this] { Run(); });
  }
  ~AnsweringPrinter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) ::close(listen_);
  }
  AnsweringPrinter(const AnsweringPrinter&) = delete;
  AnsweringPrinter& operator=(const AnsweringPrinter&) = delete;

  bool ok() const { return thread_.joinable(); }
  std::string PortString() const { return "NET,127.0.0.1," + std::to_string(port_); }

 private:
  // Waits for `fd` to be readable for at most 20 ms, so that stop_ is seen.
  static bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 20) > 0;
  }

  void Run() {
    int client = -1;
    while (!stop_ && client < 0)
      if (Readable(listen_)) client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    Bytes received;
    std::vector<std::size_t> searchFrom(rules_.size(), 0), occurrence(rules_.size(), 0);
    std::uint8_t chunk[4096];
    while (!stop_) {
      if (!Readable(client)) continue;
      const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      received.insert(received.end(), chunk, chunk + n);
      for (std::size_t r = 0; r < rules_.size(); ++r) {
        const Bytes& request = rules_[r].request;
        for (;;) {
          auto at = std::search(received.begin() + static_cast<std::ptrdiff_t>(searchFrom[r]),
                                received.end(), request.begin(), request.end());
          if (at == received.end()) break;
          searchFrom[r] = static_cast<std::size_t>(at - received.begin()) + request.size();
          const std::size_t k = occurrence[r]++;
          if (k < rules_[r].answers.size()) Send(client, rules_[r].answers[k]);
        }
      }
    }
    ::close(client);
  }

  static void Send(int client, const Answer& answer) {
    for (const AnswerPiece& piece : answer) {
      std::this_thread::sleep_for(piece.delay);  // the lateness is what is tested
      ::send(client, piece.bytes.data(), piece.bytes.size(), MSG_NOSIGNAL);
    }
  }

  std::vector<AnswerRule> rules_;
  int listen_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace quintara::testing
