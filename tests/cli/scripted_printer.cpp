#include "scripted_printer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace cli_test {

ScriptedPrinter::ScriptedPrinter(quintara::testing::Bytes reply) : reply_(std::move(reply)) {
  listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  stop_ = eventfd(0, EFD_CLOEXEC);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  // The port is still 0 at bind, so the system picks a free one and getsockname reads it back. On
  // failure no thread starts and port_ stays 0.
  if (listen_ < 0 || stop_ < 0 ||
      bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listen_, 4) != 0 ||
      getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    return;
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

ScriptedPrinter::~ScriptedPrinter() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    (void)!write(stop_, &one, sizeof one);
    thread_.join();
  }
  if (listen_ >= 0) close(listen_);
  if (stop_ >= 0) close(stop_);
}

std::string ScriptedPrinter::Port() const {
  return "NET,127.0.0.1," + std::to_string(port_);
}

// One poll over the listener, every connection and the stop event.
void ScriptedPrinter::Serve() {
  std::vector<pollfd> fds = {{stop_, POLLIN, 0}, {listen_, POLLIN, 0}};
  for (;;) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) break;
    if (fds[1].revents != 0) {
      int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    }
    for (std::size_t i = 2; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      std::uint8_t buffer[4096];
      ssize_t n = recv(fds[i].fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        close(fds[i].fd);
        // Entry i is erased and i steps back, so the loop's ++i lands on the connection that moved
        // into its place.
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i--));
        continue;
      }
      if (!reply_.empty()) (void)send(fds[i].fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    }
  }
  for (std::size_t i = 2; i < fds.size(); ++i) close(fds[i].fd);
}

}  // namespace cli_test
