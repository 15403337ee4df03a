// USB printers over a fake sysfs tree whose /dev/usb/lpN entries are
// pseudo-terminals: which printer a port string picks, writing and reading
// through it, unplugging, and ReadDataLoop ended by ClosePort.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "core/registry.h"
#include "local_port_fixture.h"
#include "support/fake_devices.h"
#include "support/pty_pair.h"

namespace quintara::testing {
namespace {

using namespace std::chrono_literals;

// Two printers: lp0 names itself, lp1 only through its IEEE 1284 id.
class UsbPrinters : public ::testing::Test {
 protected:
  UsbPrinters() {
    devices_.AddOtherUsbMisc("hiddev0");
    FakeUsbPrinter receipt;
    receipt.minor = 0;
    receipt.product = "Receipt 80";
    receipt.serial = "abc123";
    receipt.node = pty_[0].SlavePath();
    devices_.AddUsbPrinter(receipt);
    FakeUsbPrinter label;
    label.minor = 1;
    label.serial = "ZX9";
    label.vendorId = "1fc9";
    label.productId = "2016";
    label.ieee1284Id = "MFG:Acme;CMD:TSPL;MDL:Label 4;CLS:PRINTER;";
    label.node = pty_[1].SlavePath();
    devices_.AddUsbPrinter(label);
  }

  // Which printer an opened handle writes to: 0, 1, or -1 for neither.
  int PrinterReached(const OpenedPrinter& printer) {
    if (printer.Write(S("?")) != 0) return -1;
    for (int i = 0; i < 2; ++i)
      if (!pty_[i].ReadWhatArrives(20ms).empty()) return i;
    return -1;
  }

  std::array<PtyPair, 2> pty_;
  FakeDeviceTree devices_;
};

TEST_F(UsbPrinters, PortStringPicksAPrinterByEachRule) {
  struct Case {
    std::string name;
    int result;
    int printer;  // which one it reaches when opened
  };
  const Case cases[] = {
      {"", 0, 0},        // empty: the first printer
      {"USB001", 0, 0},  // port names, exactly
      {"USB002", 0, 1},
      {"usb001", -17, -1},  // letter case matters
      {"USB003", -17, -1},
      {"Receipt 80", 0, 0},  // descriptions, exactly
      {"Label 4", 0, 1},     // the 1284 model when there is no product
      {"label 4", -17, -1},
      {devices_.Dev() + "/usb/lp1", 0, 1},  // the device path
      {"#PID_2016", 0, 1},                  // '#': part of VID_xxxx&PID_xxxx#SERIAL
      {"#pid_2016", 0, 1},                  // compared in uppercase
      {"#VID_0483&PID_811E", 0, 0},
      {"anything#ZX9", 0, 1},  // text before '#' is not looked at
      {"#ABC123", 0, 0},       // the serial number, uppercase
      {"#", 0, 0},             // an empty key matches the first
      {"#PID_9999", -17, -1},
      {"#VID_1FC9&PID_2016#NOPE", 0, 1},  // the key is cut to its first 17 units
      {"Label 4 ", -17, -1},
  };
  for (const Case& c : cases) {
    for (Mode mode : {Mode::kAsync, Mode::kSync}) {
      SCOPED_TRACE("USB," + c.name);
      OpenedPrinter printer("USB," + c.name, mode);
      EXPECT_EQ(printer.openResult(), c.result);
      if (c.result == 0) {
        EXPECT_EQ(PrinterReached(printer), c.printer);
      }
    }
  }
}

TEST(UsbPort, NoPrinterListedGivesNoUsbPrinter) {
  FakeDeviceTree devices;
  EXPECT_EQ(OpenedPrinter("USB,").openResult(), -17);
  devices.AddOtherUsbMisc("hiddev0");
  EXPECT_EQ(OpenedPrinter("USB,").openResult(), -17);
  // Listed, but its device node is gone: the open itself fails.
  FakeUsbPrinter gone;
  devices.AddUsbPrinter(gone);
  EXPECT_EQ(OpenedPrinter("USB,USB001").openResult(), -8);
}

TEST_F(UsbPrinters, OneDescriptorCarriesBothDirections) {
  OpenedPrinter printer("USB,USB002");
  ASSERT_EQ(printer.openResult(), 0);
  Bytes job(1000);
  for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_EQ(printer.Write(job), 0);
  EXPECT_TRUE(SameBytes(pty_[1].ReadFromLibrary(job.size()), job));

  ASSERT_TRUE(pty_[1].SendToLibrary(B({0x12, 0x00, 0xFF})));
  Bytes got;
  EXPECT_EQ(printer.Read(8, &got), 3);
  EXPECT_TRUE(SameBytes(got, B({0x12, 0x00, 0xFF})));
  EXPECT_EQ(ClosePort(printer.handle()), 0);
}

TEST_F(UsbPrinters, AsynchronousReadWithoutReplyEndsAfterItsWait) {
  OpenedPrinter printer("USB,");
  ASSERT_EQ(printer.openResult(), 0);
  Bytes got;
  int n = -100;
  const auto took = TimeOf([&] { n = printer.Read(8, &got); });
  EXPECT_EQ(n, 0);
  EXPECT_GE(took, 2900ms);
  EXPECT_LT(took, 6000ms);
}

// A query reads the printer's answer with a bounded wait even on a
// synchronous port, whose plain reads wait for good.
TEST_F(UsbPrinters, ReplyReadOfASynchronousPortEndsAfterTheSameWait) {
  OpenedPrinter printer("USB,", Mode::kSync);
  ASSERT_EQ(printer.openResult(), 0);
  PrinterPort* port = RegistryPort(printer.handle());
  ASSERT_NE(port, nullptr);
  std::uint8_t buffer[8];
  int n = -100;
  const auto took = TimeOf([&] { n = port->ReadReply(buffer, sizeof buffer); });
  EXPECT_EQ(n, 0);
  EXPECT_GE(took, 2900ms);
  EXPECT_LT(took, 6000ms);
  // A reply that is there is taken at once.
  ASSERT_TRUE(pty_[0].SendToLibrary(B({0x12})));
  EXPECT_EQ(port->ReadReply(buffer, sizeof buffer), 1);
  EXPECT_EQ(buffer[0], 0x12);
}

// The printer takes nothing (a FIFO nobody reads): once its buffer is full
// an asynchronous write gives up after its wait, with the positive system
// error as every failed USB write.
TEST(UsbPort, AsynchronousWriteThePrinterDoesNotTakeTimesOut) {
  FakeDeviceTree devices;
  Fifo node(devices.Dev() + "/printer-fifo");
  FakeUsbPrinter stalled;
  stalled.node = node.path();
  devices.AddUsbPrinter(stalled);
  OpenedPrinter printer("USB,USB001");
  ASSERT_EQ(printer.openResult(), 0);
  int result = 0;
  const auto took = TimeOf([&] { result = printer.Write(Bytes(1 << 20, 'x')); });
  EXPECT_EQ(result, ETIMEDOUT);
  EXPECT_GE(took, 2900ms);
  EXPECT_LT(took, 6000ms);
  // What the printer was given is the start of the job (and, read, lets
  // the port close without waiting out its drain).
  const Bytes arrived = node.Drain();
  EXPECT_FALSE(arrived.empty());
  EXPECT_EQ(arrived, Bytes(arrived.size(), 'x'));
}

TEST(UsbPort, UnpluggedTheWriteReturnsTheSystemError) {
  for (Mode mode : {Mode::kAsync, Mode::kSync}) {
    PtyPair pty;
    FakeDeviceTree devices;
    FakeUsbPrinter printerDevice;
    printerDevice.node = pty.SlavePath();
    devices.AddUsbPrinter(printerDevice);
    OpenedPrinter printer("USB,USB001", mode);
    ASSERT_EQ(printer.openResult(), 0);
    pty.Unplug();
    const int result = printer.Write(S("lost"));
    EXPECT_EQ(result, EIO) << "a positive errno, not a negative code";
    // Reading after the unplug returns at once, in both kinds of read.
    Bytes got;
    EXPECT_EQ(printer.Read(8, &got), 0);
    std::uint8_t buffer[8];
    EXPECT_EQ(ReadDataLoop(printer.handle(), buffer, sizeof buffer), 0);
    EXPECT_EQ(ClosePort(printer.handle()), 0);
  }
}

// True once thread `tid` of this process waits in poll without a time
// limit (poll with -1, or ppoll without a timespec).
bool WaitsWithoutLimit(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  std::string fds, count, timeout;
  if (!(in >> number >> fds >> count >> timeout)) return false;
#ifdef SYS_poll
  if (number == SYS_poll) return timeout == "0xffffffff" || timeout == "0xffffffffffffffff";
#endif
  return number == SYS_ppoll && timeout == "0x0";
}

TEST_F(UsbPrinters, ReadDataLoopWaitsUntilClosePortOnAnotherThread) {
  for (Mode mode : {Mode::kAsync, Mode::kSync}) {
    OpenedPrinter printer("USB,", mode);
    ASSERT_EQ(printer.openResult(), 0);
    std::atomic<pid_t> reader{0};
    std::atomic<int> result{-100};
    std::thread loop([&] {
      reader = static_cast<pid_t>(::syscall(SYS_gettid));
      std::uint8_t buffer[16];
      result = ReadDataLoop(printer.handle(), buffer, sizeof buffer);
    });
    // The reader waits with no time limit (where ReadData would give up
    // after 3 s) until the port is closed.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while ((reader == 0 || !WaitsWithoutLimit(reader)) && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(WaitsWithoutLimit(reader));
    EXPECT_EQ(result, -100);
    EXPECT_EQ(ClosePort(printer.handle()), 0);
    loop.join();
    EXPECT_EQ(result, 0);
  }
}

}  // namespace
}  // namespace quintara::testing
