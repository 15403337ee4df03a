// Re-addressing a network printer: the settings broadcast.
#pragma once

#include "quintara.h"

namespace quintara::discovery {

// Broadcasts the settings datagram for `record` to 255.255.255.255:9000 from
// port 9600 of each broadcast-capable local address; no answer is awaited.
// 0 when it went out, or when there is no such address; -8 when a socket
// cannot be made or configured, when the interface list cannot be read, or
// when the datagram went out from none of the addresses.
int BroadcastSettings(const NetDeviceRecord& record);

}  // namespace quintara::discovery
