// ListComPorts over a fake sysfs tree: which ttys are real ports, their COM
// numbers, the records and the size protocol.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "listing_records.h"
#include "quintara.h"
#include "support/fake_devices.h"
#include "support/pty_pair.h"

namespace quintara::testing {
namespace {

constexpr std::uint8_t kUntouched = 0xAA;

struct Listed {
  std::u16string path;
  std::u16string com;
};

std::vector<Listed> ListAll(int* result) {
  int needed = -1;
  *result = ListComPorts(nullptr, 0, &needed);
  if (*result != 0 && *result != -19) return {};
  Bytes buffer(static_cast<std::size_t>(needed));
  *result = ListComPorts(buffer.data(), static_cast<unsigned>(buffer.size()), &needed);
  std::vector<Listed> listed;
  for (int i = 0; i * kRecord < needed; ++i) {
    EXPECT_TRUE(ZeroPadded(buffer, i));
    listed.push_back({RecordAt(buffer, i).first, RecordAt(buffer, i).second});
  }
  return listed;
}

TEST(ListComPorts, RealPortsNumberedByFamilyThenNumber) {
  PtyPair pty;
  FakeDeviceTree devices;
  // Listed, whatever the order the directory gives them in.
  devices.AddTty("ttyUSB10", TtyKind::kDriver, "ftdi_sio");
  devices.AddTty("ttyACM0", TtyKind::kDriver, "cdc_acm");
  devices.AddTty("ttyUSB2", TtyKind::kDriver, "pl2303");
  devices.AddTty("ttyAMA0", TtyKind::kDriver, "uart-pl011");  // another family: last
  // Left out: virtual ttys, ttys without a driver, 8250-family names whose
  // probe fails (no device node, or a node that is no UART).
  devices.AddTty("console", TtyKind::kVirtual);
  devices.AddTty("ptmx", TtyKind::kVirtual);
  devices.AddTty("tty0", TtyKind::kNoDriver);
  devices.AddTty("ttyS0", TtyKind::kDriver, "serial8250");
  devices.AddTty("ttyS1", TtyKind::kDriver, "serial-base/drivers/port", pty.SlavePath());

  int result = 0;
  const auto listed = ListAll(&result);
  ASSERT_EQ(result, 0);
  const std::string dev = devices.Dev();
  // Text 1 is the device path, cut to 31 units.
  const auto path = [&](const std::string& name) { return U((dev + "/" + name).substr(0, 31)); };
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0].path, path("ttyUSB2"));
  EXPECT_EQ(listed[0].com, u"COM1");
  EXPECT_EQ(listed[1].path, path("ttyUSB10"));
  EXPECT_EQ(listed[1].com, u"COM2");
  EXPECT_EQ(listed[2].path, path("ttyACM0"));
  EXPECT_EQ(listed[2].com, u"COM3");
  EXPECT_EQ(listed[3].path, path("ttyAMA0"));
  EXPECT_EQ(listed[3].com, u"COM4");
}

TEST(ListComPorts, SizeProtocol) {
  FakeDeviceTree devices;
  int needed = -1;
  EXPECT_EQ(ListComPorts(nullptr, 0, &needed), 0);  // no port: 0, size 0
  EXPECT_EQ(needed, 0);

  devices.AddTty("ttyUSB0", TtyKind::kDriver, "ftdi_sio");
  devices.AddTty("ttyUSB1", TtyKind::kDriver, "ftdi_sio");
  Bytes buffer(2 * kRecord, kUntouched);
  EXPECT_EQ(ListComPorts(buffer.data(), 2 * kRecord - 1, &needed), -19);
  EXPECT_EQ(needed, 2 * kRecord);
  EXPECT_EQ(buffer, Bytes(2 * kRecord, kUntouched));
  EXPECT_EQ(ListComPorts(buffer.data(), 2 * kRecord, &needed), 0);
  EXPECT_EQ(RecordAt(buffer, 1).second, u"COM2");

  EXPECT_EQ(ListComPorts(buffer.data(), 2 * kRecord, nullptr), -1);
  EXPECT_EQ(ListComPorts(nullptr, 2 * kRecord, &needed), -1);
}

TEST(ListComPorts, UnreadableTtyClassIsReported) {
  FakeDeviceTree devices;
  devices.RemoveTtyClass();
  int needed = 777;
  Bytes buffer(kRecord, kUntouched);
  EXPECT_EQ(ListComPorts(buffer.data(), kRecord, &needed), -21);
  EXPECT_EQ(needed, 777);
  EXPECT_EQ(buffer, Bytes(kRecord, kUntouched));
}

// An 8250 port is listed when the probe finds a UART behind it. Only a real
// one can answer, so this runs where the machine has one.
TEST(ListComPorts, An8250PortWithAUartBehindItIsListed) {
  const char* uart = "/dev/ttyS0";
  int fd = ::open(uart, O_RDWR | O_NONBLOCK | O_NOCTTY);
  serial_struct info{};
  const bool real = fd >= 0 && ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  if (fd >= 0) ::close(fd);
  if (!real) GTEST_SKIP() << uart << " is not a UART here";

  FakeDeviceTree devices;
  devices.AddTty("ttyS0", TtyKind::kDriver, "serial8250", uart);
  devices.AddTty("ttyS1", TtyKind::kDriver, "serial8250");  // no node: skipped
  int result = 0;
  const auto listed = ListAll(&result);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].com, u"COM1");
}

}  // namespace
}  // namespace quintara::testing
