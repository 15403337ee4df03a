// Serial ports, with a pseudo-terminal standing in for the port: the library
// opens the slave side ("COM/dev/pts/N,baud"), the test is the printer on
// the master side.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <thread>

#include "exact_baud.h"
#include "local_port_fixture.h"
#include "support/fake_devices.h"
#include "support/pty_pair.h"

namespace quintara::testing {
namespace {

using namespace std::chrono_literals;

std::string ComString(const PtyPair& pty, const std::string& baud) {
  return "COM" + pty.SlavePath() + "," + baud;
}

TEST(ComPort, AppliesRawEightNoneOneAtTheBaudRate) {
  struct Case {
    const char* baud;
    speed_t constant;  // 0: no B* constant, an exact rate is asked for
    long exact;
  };
  const Case cases[] = {
      {"9600", B9600, 9600},       {"115200", B115200, 115200},
      {" +19200", B19200, 19200},   // read as strtol reads it
      {"4800baud", B4800, 4800},    // up to the first character that is no digit
      {"2400,N,8,1", B2400, 2400},  // fields after the baud rate are ignored
      {"250000", 0, 250000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baud);
    PtyPair pty;
    OpenedPrinter printer(ComString(pty, c.baud));
    ASSERT_EQ(printer.openResult(), 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &settings), 0);
    if (c.constant != 0) {
      EXPECT_EQ(cfgetospeed(&settings), c.constant);
    }
    EXPECT_EQ(ExactOutputBaud(pty.Slave()), c.exact);
    // Raw: no line editing, echo, signals or translation of CR and LF.
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(settings.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(settings.c_cflag & CLOCAL, static_cast<tcflag_t>(CLOCAL));
  }
}

TEST(ComPort, RefusesBadPortStringsBeforeOpeningAnything) {
  PtyPair pty;
  struct Case {
    std::string text;
    int result;
  };
  const Case cases[] = {
      {"COM" + pty.SlavePath(), -1},  // no baud field
      {ComString(pty, ""), -1},
      {ComString(pty, "fast"), -1},
      {ComString(pty, "0"), -1},
      {ComString(pty, "-9600"), -1},
      {ComString(pty, "2147483648"), -1},
      {"COM/no/such/device,9600", -8},
      {"COMx,9600", -8},
      {"COM0,9600", -8},
  };
  for (const Case& c : cases) {
    for (Mode mode : {Mode::kAsync, Mode::kSync}) {
      SCOPED_TRACE(c.text);
      OpenedPrinter printer(c.text, mode);
      EXPECT_EQ(printer.openResult(), c.result);
    }
  }
  // Nothing was left open on the pty: the test can lock it itself.
  EXPECT_EQ(flock(pty.Slave(), LOCK_EX | LOCK_NB), 0);
}

TEST(ComPort, ADeviceThatIsNoTerminalCannotBeConfigured) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("plain"), S("x")));
  OpenedPrinter printer("COM" + dir.File("plain") + ",9600");
  EXPECT_EQ(printer.openResult(), -8);
}

TEST(ComPort, WritesReachThePrinterAndRepliesComeBack) {
  for (Mode mode : {Mode::kAsync, Mode::kSync}) {
    SCOPED_TRACE(mode == Mode::kSync ? "synchronous" : "asynchronous");
    PtyPair pty;
    OpenedPrinter printer(ComString(pty, "9600"), mode);
    ASSERT_EQ(printer.openResult(), 0);
    // 600 bytes: three chunks, every byte value, nothing translated.
    Bytes job(600);
    for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(printer.Write(job), 0);
    EXPECT_TRUE(SameBytes(pty.ReadFromLibrary(job.size()), job));

    ASSERT_TRUE(pty.SendToLibrary(B({0x12, CR, LF, 0x13, 0x11})));
    Bytes got;
    EXPECT_EQ(printer.Read(16, &got), 5);
    EXPECT_TRUE(SameBytes(got, B({0x12, CR, LF, 0x13, 0x11})));
    EXPECT_EQ(ClosePort(printer.handle()), 0);
  }
}

TEST(ComPort, ComNumberOpensThatPortOfTheListing) {
  PtyPair first, second;
  FakeDeviceTree devices;
  devices.AddTty("ttyUSB0", TtyKind::kDriver, "ftdi_sio", first.SlavePath());
  devices.AddTty("ttyACM0", TtyKind::kDriver, "cdc_acm", second.SlavePath());
  OpenedPrinter printer("COM2,9600");
  ASSERT_EQ(printer.openResult(), 0);
  ASSERT_EQ(printer.Write(S("to the second")), 0);
  EXPECT_TRUE(SameBytes(second.ReadFromLibrary(13), S("to the second")));
  EXPECT_TRUE(first.ReadWhatArrives(50ms).empty());
  EXPECT_EQ(OpenedPrinter("COM3,9600").openResult(), -8);
}

// Time-outs: a read ends 50 ms after a byte with no other following it, and
// at the latest after 10 ms per byte requested plus 50 ms.
TEST(ComPort, ReadWithNothingToReadEndsAfterItsTotalTime) {
  for (Mode mode : {Mode::kAsync, Mode::kSync}) {
    PtyPair pty;
    OpenedPrinter printer(ComString(pty, "9600"), mode);
    ASSERT_EQ(printer.openResult(), 0);
    Bytes got;
    int n = -100;
    const auto took = TimeOf([&] { n = printer.Read(10, &got); });  // 10 x 10 + 50 ms
    EXPECT_EQ(n, 0);
    EXPECT_GE(took, 145ms);
    EXPECT_LT(took, 1000ms);
  }
}

TEST(ComPort, BurstEndsOneIntervalAfterItsLastByte) {
  PtyPair pty;
  OpenedPrinter printer(ComString(pty, "9600"));
  ASSERT_EQ(printer.openResult(), 0);
  // Two bytes, then two more 20 ms later (within the interval): one read.
  ASSERT_TRUE(pty.SendToLibrary(S("ab")));
  std::thread late([&] {
    std::this_thread::sleep_for(20ms);
    pty.SendToLibrary(S("cd"));
  });
  Bytes got;
  int n = 0;
  const auto took = TimeOf([&] { n = printer.Read(100, &got); });  // total would be 1050 ms
  late.join();
  EXPECT_EQ(n, 4);
  EXPECT_TRUE(SameBytes(got, S("abcd")));
  EXPECT_GE(took, 65ms);
  EXPECT_LT(took, 800ms);

  // A pause longer than the interval ends the read; the rest comes next time.
  ASSERT_TRUE(pty.SendToLibrary(S("ef")));
  std::thread later([&] {
    std::this_thread::sleep_for(300ms);
    pty.SendToLibrary(S("gh"));
  });
  EXPECT_EQ(printer.Read(100, &got), 2);
  EXPECT_TRUE(SameBytes(got, S("ef")));
  later.join();
  EXPECT_EQ(printer.Read(100, &got), 2);
  EXPECT_TRUE(SameBytes(got, S("gh")));
}

TEST(ComPort, ReadStopsWhenTheBufferIsFull) {
  PtyPair pty;
  OpenedPrinter printer(ComString(pty, "9600"), Mode::kSync);
  ASSERT_EQ(printer.openResult(), 0);
  ASSERT_TRUE(pty.SendToLibrary(S("0123456789")));
  Bytes got;
  EXPECT_EQ(printer.Read(4, &got), 4);
  EXPECT_TRUE(SameBytes(got, S("0123")));
  EXPECT_EQ(printer.Read(100, &got), 6);
  EXPECT_TRUE(SameBytes(got, S("456789")));
}

// The printer takes nothing (its side is never read): once the line's
// buffer is full a write gives up after 10 ms a byte + 50 ms (2610 ms for a
// piece of 256 bytes), in both modes. A pseudo-terminal may free a little
// room just as a wait ends, so a piece can still go through then.
TEST(ComPort, WriteThePrinterDoesNotTakeFailsAfterItsTimeOut) {
  for (Mode mode : {Mode::kAsync, Mode::kSync}) {
    SCOPED_TRACE(mode == Mode::kSync ? "synchronous" : "asynchronous");
    PtyPair pty;
    OpenedPrinter printer(ComString(pty, "9600"), mode);
    ASSERT_EQ(printer.openResult(), 0);
    int result = 0;
    const auto took = TimeOf([&] { result = printer.Write(Bytes(1 << 20, 'x')); });
    EXPECT_EQ(result, -9);
    EXPECT_GE(took, 2550ms);
    EXPECT_LT(took, 12000ms);
    const Bytes arrived = pty.ReadWhatArrives(100ms);
    EXPECT_FALSE(arrived.empty());
    EXPECT_EQ(arrived, Bytes(arrived.size(), 'x'));
  }
}

TEST(ComPort, UnpluggedMidJobTheWriteFailsAndNothingHangs) {
  for (Mode mode : {Mode::kAsync, Mode::kSync}) {
    PtyPair pty;
    OpenedPrinter printer(ComString(pty, "9600"), mode);
    ASSERT_EQ(printer.openResult(), 0);
    ASSERT_EQ(printer.Write(S("first half")), 0);
    EXPECT_EQ(pty.ReadFromLibrary(10).size(), 10u);
    pty.Unplug();
    Bytes got;
    int write = 0, read = -100;
    const auto took = TimeOf([&] {
      write = printer.Write(Bytes(600, 'x'));
      read = printer.Read(10, &got);
    });
    EXPECT_EQ(write, -9);
    EXPECT_EQ(read, 0);
    EXPECT_LT(took, 1000ms);
    EXPECT_EQ(ClosePort(printer.handle()), 0);
  }
}

TEST(ComPort, APortLockedByAnotherDescriptorIsBusy) {
  PtyPair pty;
  ASSERT_EQ(flock(pty.Slave(), LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(OpenedPrinter(ComString(pty, "9600")).openResult(), -8);
  ASSERT_EQ(flock(pty.Slave(), LOCK_UN), 0);

  // The library's own lock keeps a second handle off the port until closed.
  OpenedPrinter first(ComString(pty, "9600"));
  ASSERT_EQ(first.openResult(), 0);
  EXPECT_EQ(OpenedPrinter(ComString(pty, "9600")).openResult(), -8);
  EXPECT_EQ(ClosePort(first.handle()), 0);
  EXPECT_EQ(OpenedPrinter(ComString(pty, "9600")).openResult(), 0);
}

}  // namespace
}  // namespace quintara::testing
