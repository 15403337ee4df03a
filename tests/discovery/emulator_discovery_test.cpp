// The emulator's --discovery across a veth link: the library finds it with
// the record its flags set, and settings sent to its MAC (and only those)
// change what it reports.
#include <memory>

#include "emulator_peer.h"

namespace discovery_test {
namespace {

#ifdef QUINTARA_EMULATOR_PATH

class EmulatorDiscovery : public EmulatorPeerTest {
 protected:
  EmulatorDiscovery() : EmulatorPeerTest({"--dhcp", "1"}) {}

  std::vector<Bytes> Search() {
    SearchOutcome got = SearchFrom(namespaces_.host(), 1);
    EXPECT_EQ(got.result, 0);
    return got.records;
  }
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
  ASSERT_EQ(
      SetInfoFrom(namespaces_.host(), otherMac, B({10, 77, 1, 9}), mask, B({10, 77, 1, 1}), 0), 0);
  ASSERT_TRUE(emulator_->WaitForLog("settings for 02:51:45:AB:CD:EE ignored"))
      << emulator_->Output();

  ASSERT_EQ(SetInfoFrom(namespaces_.host(), kMac, B({10, 77, 1, 50}), mask, B({10, 77, 1, 1}), 0),
            0);
  ASSERT_TRUE(
      emulator_->WaitForLog("new settings: MAC 02:51:45:AB:CD:EF, IP 10.77.1.50, mask "
                            "255.255.255.0, gateway 10.77.1.1, DHCP 0"))
      << emulator_->Output();
  EXPECT_EQ(Search(), std::vector<Bytes>{Record(B({10, 77, 1, 50}), mask, B({10, 77, 1, 1}), 0)})
      << emulator_->Output();
}

#endif  // QUINTARA_EMULATOR_PATH

}  // namespace
}  // namespace discovery_test
