// Finding network printers: the search broadcast from every local address
// and the answers that come back within the time-out.
#pragma once

#include "quintara.h"

namespace quintara::discovery {

// Sends the search from port 9600 of each broadcast-capable local address
// and reads answers until the time-out (T to T + 1 seconds, as the whole
// seconds of a clock count them; one reading without waiting for T < 0),
// waiting in poll between them. Each full answer goes to `callback` (when
// not NULL); every datagram is printed as a "Response from server" line.
// 0 after the search, -1 when no socket could be bound and send.
int SearchNetDevices(int timeoutSeconds, NetDeviceCallback callback, void* context);

}  // namespace quintara::discovery
