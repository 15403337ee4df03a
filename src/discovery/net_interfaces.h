// The local IPv4 addresses discovery broadcasts from: those of interfaces
// that are up, are not loopback and have a broadcast address. The host name
// is no guide here: it often resolves to 127.0.1.1, and a broadcast sent from
// a loopback address never leaves the machine.
#pragma once

#include <netinet/in.h>

#include <optional>
#include <vector>

namespace quintara::discovery {

struct LocalAddress {
  in_addr address;    // the interface's own address
  in_addr broadcast;  // its subnet's broadcast address
};

// In the order the system lists them; empty when there are none. None (no
// list at all) when the system's interface list cannot be read.
std::optional<std::vector<LocalAddress>> BroadcastCapableAddresses();

}  // namespace quintara::discovery
