// quintara list against a fake sysfs mounted over /sys for the tool alone,
// and quintara discover / set-address by real broadcast between network
// namespaces. Both need root; they are skipped with a message otherwise.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "discovery_fixture.h"
#include "emulator_peer.h"
#include "net_namespaces.h"
#include "peer_process.h"
#include "support/fake_devices.h"

namespace cli_test {
namespace {

using discovery_test::NamespacePair;
using discovery_test::PeerProcess;

// The minor number decides both names the tool is expected to print: minor 0 is USB001 on
// /dev/usb/lp0, minor 2 is USB003 on /dev/usb/lp2.
quintara::testing::FakeUsbPrinter UsbPrinter(int minor, const std::string& product) {
  quintara::testing::FakeUsbPrinter printer;
  printer.minor = minor;
  printer.product = product;
  return printer;
}

// Runs the tool in a private mount namespace whose /sys is `sysfs`.
CliResult RunWithSysfs(const std::string& sysfs, const std::vector<std::string>& args) {
  // With sh -c the first word after the script becomes $0, here the sysfs path, and the rest
  // become "$@": the tool's path, which Run appends after the prefix, and its arguments. The &&
  // keeps the tool from running on the real /sys when the mount fails, and exec makes the exit
  // status the tool's own.
  return RunQuintara(args, {"unshare", "--mount", "--", "sh", "-c",
                            "mount --bind \"$0\" /sys && exec \"$@\"", sysfs});
}

// Tries the same unshare call with a harmless command. The output is stored in either case, but
// the callers use it only as the reason for skipping.
bool CanMountPrivately(std::string& why) {
  discovery_test::CommandResult probe =
      discovery_test::RunCommand({"unshare", "--mount", "--", "true"});
  why = probe.output;
  return probe.exitCode == 0;
}

TEST(List, ShowsEachPrinterAndPortWithItsPortString) {
  std::string why;
  if (!CanMountPrivately(why))
    GTEST_SKIP() << "no private mount namespace here (needs root): " << why;
  quintara::testing::FakeDeviceTree devices;
  devices.AddUsbPrinter(UsbPrinter(0, "Label Printer 200"));
  // Minor 1 is left out on purpose of the numbering: the port must follow the minor (USB003), not
  // the place in the list (USB002).
  devices.AddUsbPrinter(UsbPrinter(2, "Receipt 80"));
  devices.AddTty("ttyS0", quintara::testing::TtyKind::kDriver, "serial8250");
  devices.AddTty("ttyUSB0", quintara::testing::TtyKind::kDriver, "ftdi_sio");
  // A virtual terminal must not be listed; the exact comparison with two serial ports below would
  // fail if it were.
  devices.AddTty("tty1", quintara::testing::TtyKind::kVirtual);

  CliResult json = RunWithSysfs(devices.Sysfs(), {"list", "--json"});
  ASSERT_EQ(json.exitCode, 0) << Describe(json);
  nlohmann::json doc = ParseJson(json);
  ASSERT_TRUE(doc.is_object());
  const nlohmann::json usb = {{{"port", "USB,USB001"},
                               {"name", "USB001"},
                               {"description", "Label Printer 200"},
                               {"device", "/dev/usb/lp0"}},
                              {{"port", "USB,USB003"},
                               {"name", "USB003"},
                               {"description", "Receipt 80"},
                               {"device", "/dev/usb/lp2"}}};
  // COM numbers count the listed ports, so ttyUSB0 is COM2 although its own number is 0. The
  // comparison is exact: an extra key in an entry fails too.
  const nlohmann::json serial = {
      {{"port", "COM1,9600"}, {"name", "COM1"}, {"device", "/dev/ttyS0"}},
      {{"port", "COM2,9600"}, {"name", "COM2"}, {"device", "/dev/ttyUSB0"}}};
  EXPECT_EQ(doc["usb"], usb);
  EXPECT_EQ(doc["serial"], serial);

  CliResult text = RunWithSysfs(devices.Sysfs(), {"list"});
  ASSERT_EQ(text.exitCode, 0) << Describe(text);
  EXPECT_NE(text.out.find("  USB,USB003     Receipt 80"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("  COM2,9600      /dev/ttyUSB0"), std::string::npos) << text.out;
}

TEST(List, AnUnreadableSerialListIsAFailureThatKeepsTheUsbList) {
  std::string why;
  if (!CanMountPrivately(why))
    GTEST_SKIP() << "no private mount namespace here (needs root): " << why;
  quintara::testing::FakeDeviceTree devices;
  devices.AddUsbPrinter(UsbPrinter(0, "Label Printer 200"));
  // Takes away only the serial side, so the USB half of the list must still come out.
  devices.RemoveTtyClass();
  CliResult run = RunWithSysfs(devices.Sysfs(), {"list"});
  EXPECT_EQ(run.exitCode, 1) << Describe(run);
  EXPECT_NE(run.out.find("USB,USB001"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("cannot list the serial ports"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(-21)"), std::string::npos) << run.err;

  // With --json the failure is reported inside the document, next to the printers that were found.
  nlohmann::json doc = ParseJson(RunWithSysfs(devices.Sysfs(), {"list", "--json"}));
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["ok"], false);
  EXPECT_EQ(doc["error"]["code"], -21);
  EXPECT_EQ(doc["usb"].size(), 1u);
}

class Discover : public discovery_test::EmulatorPeerTest {
 protected:
  CliResult InHost(const std::vector<std::string>& args) {
    return RunQuintara(args, {"ip", "netns", "exec", namespaces_.host()});
  }
};

// The steps build on each other: the first search sees the starting address, set-address changes
// it, and the second search must find the printer at the new one.
TEST_F(Discover, FindsThePrinterAndGivesItANewAddress) {
  CliResult found = InHost({"discover", "--timeout", "1", "--json"});
  ASSERT_EQ(found.exitCode, 0) << Describe(found);
  nlohmann::json doc = ParseJson(found);
  ASSERT_TRUE(doc.is_object());
  const nlohmann::json printers = {{{"mac", "02:51:45:AB:CD:EF"},
                                    {"ip", "10.77.1.2"},
                                    {"mask", "255.255.255.0"},
                                    {"gateway", "10.77.1.254"},
                                    {"dhcp", false},
                                    {"port", "NET,10.77.1.2,9100"}}};
  EXPECT_EQ(doc["printers"], printers);
  // The library's line for the answer is in the document, its bytes escaped.
  ASSERT_EQ(doc["diagnostics"].size(), 1u);
  // rfind with position 0 is a prefix test, so whatever follows in the line is not checked. The
  // six address bytes are 02 51 45 AB CD EF: 51 and 45 are the printable letters Q and E and stay
  // as they are, the other four appear as \x escapes.
  EXPECT_EQ(doc["diagnostics"][0].get<std::string>().rfind(
                "Response from server: QD0001FOUND\\x02QE\\xAB\\xCD\\xEF\"", 0),
            0u)
      << doc["diagnostics"];

  // The address is given in lower case and expected back in upper case, in the tool's message and
  // in the emulator's log.
  CliResult set = InHost({"set-address", "--mac", "02:51:45:ab:cd:ef", "--ip", "10.77.1.50",
                          "--mask", "255.255.255.0", "--gateway", "10.77.1.1"});
  ASSERT_EQ(set.exitCode, 0) << Describe(set);
  EXPECT_EQ(set.out,
            "sent to 02:51:45:AB:CD:EF: address 10.77.1.50, mask 255.255.255.0, gateway 10.77.1.1, "
            "DHCP off\n");
  // The tool's message only says that the settings were sent. Waiting for the emulator's log makes
  // sure they have arrived before the next search, which would otherwise race with them.
  ASSERT_TRUE(emulator_->WaitForLog("new settings: MAC 02:51:45:AB:CD:EF, IP 10.77.1.50"))
      << emulator_->Output();

  // The library's line for the answer is on standard error with --verbose.
  CliResult text = InHost({"discover", "--timeout", "1", "--verbose"});
  ASSERT_EQ(text.exitCode, 0) << Describe(text);
  EXPECT_NE(
      text.out.find("02:51:45:AB:CD:EF  10.77.1.50       255.255.255.0    10.77.1.1        off"),
      std::string::npos)
      << text.out;
  EXPECT_NE(text.err.find("printer: Response from server: QD0001FOUND"), std::string::npos)
      << text.err;
}

TEST(DiscoverAlone, WithoutABroadcastInterfaceTheSearchFails) {
  NamespacePair loopbackOnly(0);
  if (!loopbackOnly.error().empty()) {
    GTEST_SKIP() << "network namespaces cannot be made here: " << loopbackOnly.error();
  }
  // The timeout is 0 because the search is expected to fail before there is any answer to wait
  // for.
  CliResult run =
      RunQuintara({"discover", "--timeout", "0"}, {"ip", "netns", "exec", loopbackOnly.host()});
  EXPECT_EQ(run.exitCode, 1) << Describe(run);
  // Said as the cause, not as the library's text for -1 (arguments, pointers, port strings).
  EXPECT_EQ(run.err,
            "quintara: cannot search: no network interface to search from (an interface that is "
            "up, not loopback, with a broadcast address) (-1)\n");
}

}  // namespace
}  // namespace cli_test
