#include "discovery_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "answers.h"
#include "common/net_text.h"
#include "server.h"

namespace emulator {
namespace {

constexpr std::uint16_t kDiscoveryPort = 9000;
constexpr std::string_view kFind = "QD0001FIND";
constexpr std::string_view kFound = "QD0001FOUND";
constexpr std::string_view kSave = "QD0001SAVE";
// The record: MAC, a fixed pair, IP, mask, gateway, a fixed pair, DHCP byte.
constexpr std::size_t kRecordSize = 23;
// Both pairs are sent in every record but not compared when a record is received.
constexpr std::uint8_t kFixed1[2] = {0x22, 0x00};
constexpr std::uint8_t kFixed2[2] = {0x8C, 0x17};

// The size test comes first so that memcmp never reads past a short datagram. Bytes after the
// magic are allowed.
bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

void Append(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t count) {
  out.insert(out.end(), bytes, bytes + count);
}

// Offsets in the result: MAC 0, pair 6, IP 8, mask 12, gateway 16, pair 20, DHCP 22, which makes
// 23 bytes. Handle reads a save by the same offsets, so a change of layout must be made in both
// and in kRecordSize.
std::vector<std::uint8_t> Record(const NetProfile& p) {
  std::vector<std::uint8_t> record;
  Append(record, p.mac.data(), p.mac.size());
  Append(record, kFixed1, sizeof kFixed1);
  Append(record, p.ip.data(), p.ip.size());
  Append(record, p.mask.data(), p.mask.size());
  Append(record, p.gateway.data(), p.gateway.size());
  Append(record, kFixed2, sizeof kFixed2);
  record.push_back(p.dhcp);
  return record;
}

using quintara::tools::Ipv4Text;
using quintara::tools::MacText;

std::string SettingsText(const NetProfile& p) {
  return "MAC " + MacText(p.mac.data()) + ", IP " + Ipv4Text(p.ip.data()) + ", mask " +
         Ipv4Text(p.mask.data()) + ", gateway " + Ipv4Text(p.gateway.data()) + ", DHCP " +
         std::to_string(p.dhcp);
}

}  // namespace

DiscoveryAnswerer::DiscoveryAnswerer(const NetProfile& profile) : profile_(profile) {}

// Every path sets the log line, but only a search fills the reply; saves and ignored datagrams get
// no answer on the network.
DiscoveryOutcome DiscoveryAnswerer::Handle(std::span<const std::uint8_t> datagram,
                                           const std::string& from) {
  DiscoveryOutcome outcome;
  const std::string prefix = "discovery: " + from + ": ";
  if (StartsWith(datagram, kFind)) {
    outcome.reply.assign(kFound.begin(), kFound.end());
    const auto record = Record(profile_);
    outcome.reply.insert(outcome.reply.end(), record.begin(), record.end());
    outcome.log = prefix + "search answered with " + SettingsText(profile_);
    return outcome;
  }
  if (!StartsWith(datagram, kSave)) {
    outcome.log = prefix + "ignored " + DescribeBytes(datagram);
    return outcome;
  }
  // The magic takes 10 bytes and the record 23, so 33 bytes is the least accepted. This check must
  // precede the reads through r below; bytes beyond the record are ignored.
  if (datagram.size() < kSave.size() + kRecordSize) {
    outcome.log = prefix + "settings ignored: " + std::to_string(datagram.size()) +
                  " bytes, too short for a record";
    return outcome;
  }
  const std::uint8_t* r = datagram.data() + kSave.size();
  // The MAC selects the printer a save is meant for. It is compared but never replaced.
  if (std::memcmp(r, profile_.mac.data(), profile_.mac.size()) != 0) {
    outcome.log = prefix + "settings for " + MacText(r) + " ignored: not this printer";
    return outcome;
  }
  std::memcpy(profile_.ip.data(), r + 8, 4);
  std::memcpy(profile_.mask.data(), r + 12, 4);
  std::memcpy(profile_.gateway.data(), r + 16, 4);
  profile_.dhcp = r[22];
  outcome.log = prefix + "new settings: " + SettingsText(profile_);
  return outcome;
}

DiscoveryResponder::~DiscoveryResponder() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    if (::write(stop_, &one, sizeof one) == sizeof one)
      thread_.join();
    else
      thread_.detach();  // cannot happen with an eventfd below its limit
  }
  if (stop_ >= 0) ::close(stop_);
  if (socket_ >= 0) ::close(socket_);
}

std::string DiscoveryResponder::Start(std::string& address) {
  socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  stop_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (socket_ < 0 || stop_ < 0) return std::string("discovery socket: ") + std::strerror(errno);
  int one = 1;
  ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(kDiscoveryPort);
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    return "cannot listen for discovery on UDP 0.0.0.0:" + std::to_string(kDiscoveryPort) + ": " +
           std::strerror(errno);
  }
  address = "0.0.0.0:" + std::to_string(kDiscoveryPort);
  thread_ = std::thread([this] { Serve(); });
  return "";
}

void DiscoveryResponder::Serve() {
  std::vector<std::uint8_t> buffer(2048);
  for (;;) {
    pollfd fds[2] = {{stop_, POLLIN, 0}, {socket_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      LogLine(std::string("discovery: poll: ") + std::strerror(errno));
      return;
    }
    // Tested before the socket, so a stop wins over datagrams that became ready at the same time.
    if (fds[0].revents != 0) return;
    // Empties the queue before polling again; EAGAIN is the normal way out and is not logged.
    for (;;) {
      sockaddr_in peer{};
      socklen_t length = sizeof peer;
      ssize_t n = ::recvfrom(socket_, buffer.data(), buffer.size(), 0,
                             reinterpret_cast<sockaddr*>(&peer), &length);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
          LogLine(std::string("discovery: receive: ") + std::strerror(errno));
        }
        break;
      }
      char host[INET_ADDRSTRLEN] = "?";
      ::inet_ntop(AF_INET, &peer.sin_addr, host, sizeof host);
      const std::string from = std::string(host) + ":" + std::to_string(ntohs(peer.sin_port));
      DiscoveryOutcome outcome =
          answerer_.Handle(std::span(buffer.data(), static_cast<std::size_t>(n)), from);
      // A failed send is appended to the outcome's text, so each datagram still gives a single log
      // line.
      if (!outcome.reply.empty() &&
          ::sendto(socket_, outcome.reply.data(), outcome.reply.size(), MSG_NOSIGNAL,
                   reinterpret_cast<const sockaddr*>(&peer), length) < 0) {
        outcome.log += " (reply not sent: " + std::string(std::strerror(errno)) + ")";
      }
      LogLine(outcome.log);
    }
  }
}

}  // namespace emulator
