// Network discovery for the emulated printer (--discovery): a UDP socket on
// port 9000 of every address that answers the search broadcast with the
// printer's record and takes new settings sent to its MAC address.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "net_profile.h"

namespace emulator {

// What one datagram makes the printer do: the reply to send back to its
// sender (empty for none) and the line to log.
struct DiscoveryOutcome {
  std::vector<std::uint8_t> reply;
  std::string log;
};

// The printer's side of the protocol, without sockets.
class DiscoveryAnswerer {
 public:
  explicit DiscoveryAnswerer(const NetProfile& profile);
  DiscoveryOutcome Handle(std::span<const std::uint8_t> datagram, const std::string& from);
  const NetProfile& profile() const { return profile_; }

 private:
  NetProfile profile_;
};

// Serves discovery on its own thread until destroyed.
class DiscoveryResponder {
 public:
  explicit DiscoveryResponder(const NetProfile& profile) : answerer_(profile) {}
  ~DiscoveryResponder();
  DiscoveryResponder(const DiscoveryResponder&) = delete;
  DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

  // Binds UDP 0.0.0.0:9000 and starts serving; "" and the bound address in
  // `address`, or an error message.
  std::string Start(std::string& address);

 private:
  void Serve();

  DiscoveryAnswerer answerer_;
  int socket_ = -1;
  int stop_ = -1;  // an eventfd: readable once the responder is to end
  std::thread thread_;
};

}  // namespace emulator
