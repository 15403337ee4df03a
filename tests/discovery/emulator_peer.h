// The emulator answering discovery in the peer namespace of a one-link
// broadcast test, with the record MAC 02:51:45:AB:CD:EF, IP 10.77.1.2, mask
// 255.255.255.0 and gateway 10.77.1.254 (DHCP as the options say). Needs
// QUINTARA_EMULATOR_PATH.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "discovery_fixture.h"
#include "peer_process.h"

namespace discovery_test {

class EmulatorPeerTest : public BroadcastTest<1> {
 protected:
  // Options after the record's, e.g. {"--dhcp", "1"}.
  explicit EmulatorPeerTest(std::vector<std::string> extraOptions = {})
      : extraOptions_(std::move(extraOptions)) {}

  void SetUp() override {
    BroadcastTest::SetUp();
    if (IsSkipped()) return;
    std::vector<std::string> argv{QUINTARA_EMULATOR_PATH,
                                  "--listen",
                                  "127.0.0.1:0",
                                  "--discovery",
                                  "--mac",
                                  "02:51:45:AB:CD:EF",
                                  "--ip",
                                  "10.77.1.2",
                                  "--mask",
                                  "255.255.255.0",
                                  "--gateway",
                                  "10.77.1.254"};
    argv.insert(argv.end(), extraOptions_.begin(), extraOptions_.end());
    emulator_ = std::make_unique<PeerProcess>(namespaces_.peer(), argv);
    ASSERT_EQ(emulator_->WaitForLines("discovery on 0.0.0.0:9000", 1).size(), 1u)
        << emulator_->Output();
  }

  std::unique_ptr<PeerProcess> emulator_;

 private:
  std::vector<std::string> extraOptions_;
};

}  // namespace discovery_test
