#include "discovery/net_search.h"

#include <poll.h>

#include <array>
#include <chrono>
#include <climits>
#include <vector>

#include "core/diagnostic_output.h"
#include "discovery/net_datagrams.h"
#include "discovery/net_interfaces.h"
#include "discovery/net_udp.h"

namespace quintara::discovery {

namespace {

using Clock = std::chrono::steady_clock;
using platform::UniqueFd;

// The search goes on while the whole seconds elapsed since the start are at
// most the time-out, so it ends when the clock's seconds reach start + T + 1.
Clock::time_point SearchEnd(Clock::time_point start, int timeoutSeconds) {
  auto wholeStart = std::chrono::floor<std::chrono::seconds>(start.time_since_epoch());
  return Clock::time_point(wholeStart + std::chrono::seconds(timeoutSeconds) +
                           std::chrono::seconds(1));
}

// One socket per local address, each bound to address:9600 and sending the
// search. Answers broadcast back reach no socket bound to a unicast address
// on Linux, so sockets bound to each subnet's broadcast address and to
// 255.255.255.255 (port 9600) receive those; they are bound before the
// search goes out, so no early answer is missed. Empty when no address could
// send the search.
std::vector<UniqueFd> OpenSearchSockets(const std::vector<LocalAddress>& addresses) {
  std::vector<UniqueFd> senders;
  std::vector<in_addr> broadcasts;
  for (const LocalAddress& local : addresses) {
    UdpSocket socket = OpenUdp(local.address, kHostPort, /*broadcast=*/true);
    if (socket.status == UdpOpenStatus::kCreateFailed ||
        socket.status == UdpOpenStatus::kConfigureFailed) {
      break;  // the system refuses sockets: search with those made so far
    }
    if (socket.status != UdpOpenStatus::kOpen) continue;  // taken: the next address
    senders.push_back(std::move(socket.fd));
    bool known = false;
    for (in_addr b : broadcasts) known = known || b.s_addr == local.broadcast.s_addr;
    if (!known) broadcasts.push_back(local.broadcast);
  }
  if (senders.empty()) return senders;
  broadcasts.push_back(LimitedBroadcast());
  std::vector<UniqueFd> listeners;
  for (in_addr broadcast : broadcasts) {
    // Taken (another search) or refused: answers sent to the host's own
    // address still arrive.
    UdpSocket listener = OpenUdp(broadcast, kHostPort, /*broadcast=*/false);
    if (listener.status == UdpOpenStatus::kOpen) listeners.push_back(std::move(listener.fd));
  }
  std::erase_if(senders, [](const UniqueFd& fd) {
    return !SendDatagram(fd.get(), SearchDatagram(), LimitedBroadcast(), kPrinterPort);
  });
  if (senders.empty()) return senders;
  for (UniqueFd& fd : listeners) senders.push_back(std::move(fd));
  return senders;
}

void Deliver(std::span<const std::uint8_t> datagram, NetDeviceCallback callback, void* context) {
  if (auto record = ParseAnswer(datagram); record && callback != nullptr) {
    callback(&*record, context);
  }
  const std::string_view text = DatagramText(datagram);
  EmitDiagnosticFormat(kDiagnosticOut, "Response from server: %.*s\n",
                       static_cast<int>(text.size()), text.data());
}

// Reads one datagram from each socket in turn for as long as any had one
// (only one round when `once`); a socket whose receive fails is closed and
// left out. Stops at `end`, so a flood of datagrams cannot hold the search.
void ReadAnswers(std::vector<UniqueFd>& sockets, bool once, Clock::time_point end,
                 NetDeviceCallback callback, void* context) {
  std::array<std::uint8_t, kAnswerCapacity> buffer;
  for (;;) {
    bool any = false;
    for (UniqueFd& fd : sockets) {
      std::size_t length = 0;
      switch (ReceiveDatagram(fd.get(), buffer, &length)) {
        case ReceiveStatus::kDatagram:
          any = true;
          Deliver(std::span(buffer.data(), length), callback, context);
          break;
        case ReceiveStatus::kFailed: fd.reset(); break;
        case ReceiveStatus::kNothing: break;
      }
    }
    std::erase_if(sockets, [](const UniqueFd& fd) { return !fd; });
    if (once || !any || Clock::now() >= end) return;
  }
}

// Waits until a socket has a datagram or `end` comes (a poll with no
// descriptors left simply sleeps until then).
void WaitForAnswers(const std::vector<UniqueFd>& sockets, Clock::time_point end) {
  std::vector<pollfd> polled;
  for (const UniqueFd& fd : sockets) polled.push_back({fd.get(), POLLIN, 0});
  auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
  if (left <= 0) return;
  // EINTR and early wake-ups return to the caller, which reads and checks the time.
  ::poll(polled.data(), polled.size(), left > INT_MAX ? INT_MAX : static_cast<int>(left));
}

}  // namespace

int SearchNetDevices(int timeoutSeconds, NetDeviceCallback callback, void* context) {
  auto addresses = BroadcastCapableAddresses();
  if (!addresses) return QUINTARA_ERROR_ARGUMENT;
  std::vector<UniqueFd> sockets = OpenSearchSockets(*addresses);
  if (sockets.empty()) return QUINTARA_ERROR_ARGUMENT;
  const bool once = timeoutSeconds < 0;
  const Clock::time_point end = SearchEnd(Clock::now(), timeoutSeconds);
  for (;;) {
    ReadAnswers(sockets, once, end, callback, context);
    if (once || Clock::now() >= end) break;
    WaitForAnswers(sockets, end);
  }
  return QUINTARA_OK;
}

}  // namespace quintara::discovery
