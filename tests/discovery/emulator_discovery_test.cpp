// The emulator's --discovery across a veth link: the library finds it with
// the record its flags set, and settings sent to its MAC (and only those)
// change what it reports.
#include <memory>

#include "discovery_fixture.h"
#include "peer_process.h"

namespace discovery_test {
namespace {

#ifdef QUINTARA_EMULATOR_PATH

class EmulatorDiscovery : public BroadcastTest<1> {
 protected:
  void SetUp() override {
    BroadcastTest::SetUp();
    if (IsSkipped()) return;
    emulator_ = std::make_unique<PeerProcess>(
        namespaces_.peer(),
        std::vector<std::string>{QUINTARA_EMULATOR_PATH, "--listen", "127.0.0.1:0", "--discovery",
                                 "--mac", "02:51:45:AB:CD:EF", "--ip", "10.77.1.2", "--mask",
                                 "255.255.255.0", "--gateway", "10.77.1.254", "--dhcp", "1"});
    ASSERT_EQ(emulator_->WaitForLines("discovery on 0.0.0.0:9000", 1).size(), 1u)
        << emulator_->Output();
  }

  std::vector<Bytes> Search() {
    SearchOutcome got = SearchFrom(namespaces_.host(), 1);
    EXPECT_EQ(got.result, 0);
    return got.records;
  }

  std::unique_ptr<PeerProcess> emulator_;
};

const Bytes kMac = B({0x02, 0x51, 0x45, 0xAB, 0xCD, 0xEF});

Bytes Record(const Bytes& ip, const Bytes& mask, const Bytes& gateway, int dhcp) {
  return Cat({kMac, B({0x22, 0x00}), ip, mask, gateway, B({0x8C, 0x17}), B({dhcp})});
}

TEST_F(EmulatorDiscovery, AnswersWithItsRecordAndTakesSettingsForItsMac) {
  const Bytes mask = B({255, 255, 255, 0});
  EXPECT_EQ(Search(), std::vector<Bytes>{Record(B({10, 77, 1, 2}), mask, B({10, 77, 1, 254}), 1)})
      << emulator_->Output();

  // Settings for another printer are logged and left alone.
  const Bytes otherMac = B({0x02, 0x51, 0x45, 0xAB, 0xCD, 0xEE});
  ASSERT_EQ(SetInfoFrom(namespaces_.host(), otherMac, B({10, 77, 1, 9}), mask, B({10, 77, 1, 1}), 0),
            0);
  ASSERT_TRUE(emulator_->WaitForLog("settings for 02:51:45:AB:CD:EE ignored")) << emulator_->Output();

  ASSERT_EQ(SetInfoFrom(namespaces_.host(), kMac, B({10, 77, 1, 50}), mask, B({10, 77, 1, 1}), 0),
            0);
  ASSERT_TRUE(emulator_->WaitForLog("new settings: MAC 02:51:45:AB:CD:EF, IP 10.77.1.50, mask "
                                    "255.255.255.0, gateway 10.77.1.1, DHCP 0"))
      << emulator_->Output();
  EXPECT_EQ(Search(), std::vector<Bytes>{Record(B({10, 77, 1, 50}), mask, B({10, 77, 1, 1}), 0)})
      << emulator_->Output();
}

#endif  // QUINTARA_EMULATOR_PATH

}  // namespace
}  // namespace discovery_test
