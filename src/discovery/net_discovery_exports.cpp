// The C exports of network discovery and re-addressing.
#include "core/c_boundary.h"
#include "discovery/net_datagrams.h"
#include "discovery/net_search.h"
#include "discovery/net_settings.h"

// The search runs inside this call, so callback and context are needed only until it returns. A
// null callback is accepted.
extern "C" QUINTARA_API int SearchEscNetDevice(int timeoutSeconds, NetDeviceCallback callback,
                                               void* context) {
  return quintara::Guarded(
      [&] { return quintara::discovery::SearchNetDevices(timeoutSeconds, callback, context); });
}

extern "C" QUINTARA_API int SetEscNetInfo(const unsigned char* mac, const unsigned char* ip,
                                          const unsigned char* mask, const unsigned char* gateway,
                                          int dhcp) {
  return quintara::Guarded([&]() -> int {
    // SettingsRecord copies from these pointers without a check, so a null must be stopped here,
    // before anything is sent.
    if (mac == nullptr || ip == nullptr || mask == nullptr || gateway == nullptr) {
      return QUINTARA_ERROR_ARGUMENT;
    }
    // Just the low byte of dhcp reaches the record: 1 stays 1, but 256 becomes 0.
    return quintara::discovery::BroadcastSettings(quintara::discovery::SettingsRecord(
        mac, ip, mask, gateway, static_cast<std::uint8_t>(dhcp & 0xFF)));
  });
}
