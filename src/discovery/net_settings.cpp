#include "discovery/net_settings.h"

#include "discovery/net_datagrams.h"
#include "discovery/net_interfaces.h"
#include "discovery/net_udp.h"

namespace quintara::discovery {

int BroadcastSettings(const NetDeviceRecord& record) {
  auto addresses = BroadcastCapableAddresses();
  if (!addresses) return QUINTARA_ERROR_DEVICE;
  if (addresses->empty()) return QUINTARA_OK;
  const SettingsDatagram datagram = BuildSettingsDatagram(record);
  bool sent = false;
  for (const LocalAddress& local : *addresses) {
    UdpSocket socket = OpenUdp(local.address, kHostPort, /*broadcast=*/true);
    if (socket.status == UdpOpenStatus::kCreateFailed ||
        socket.status == UdpOpenStatus::kConfigureFailed) {
      return QUINTARA_ERROR_DEVICE;
    }
    // A taken port (a search running) skips this address; the others still send.
    if (socket.status != UdpOpenStatus::kOpen) continue;
    if (SendDatagram(socket.fd.get(), datagram, LimitedBroadcast(), kPrinterPort)) sent = true;
  }
  // Every address had one try: a datagram that left from none of them is a
  // failure, not a success the caller cannot tell from a real one.
  return sent ? QUINTARA_OK : QUINTARA_ERROR_DEVICE;
}

}  // namespace quintara::discovery
