/*
 * Walks the system's interface list and copies out the IPv4 address pairs that pass the filters,
 * for the search and the settings broadcast to bind to.
 */
#include "discovery/net_interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <memory>

namespace quintara::discovery {

std::optional<std::vector<LocalAddress>> BroadcastCapableAddresses() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  // Frees the list on each way out, also when push_back throws. The results are copied by value,
  // so nothing points into the list afterwards.
  std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(list, &::freeifaddrs);
  std::vector<LocalAddress> found;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    // An entry may have no address at all, so the null test precedes the family test.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (!(flags & IFF_UP) || (flags & IFF_LOOPBACK) || !(flags & IFF_BROADCAST)) continue;
    if (entry->ifa_broadaddr == nullptr || entry->ifa_broadaddr->sa_family != AF_INET) continue;
    LocalAddress local;
    local.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
    local.broadcast = reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr)->sin_addr;
    found.push_back(local);
  }
  return found;
}

}  // namespace quintara::discovery
