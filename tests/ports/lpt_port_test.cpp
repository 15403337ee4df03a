// Parallel ports, with a pseudo-terminal standing in for the device (a
// character device, as a printer port is): which path a port string opens,
// which paths it refuses, writes, the unsupported reads, and a failed
// asynchronous write that closes the port.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "local_port_fixture.h"
#include "refused_writes.h"
#include "support/fake_devices.h"
#include "support/files.h"
#include "support/pty_pair.h"

namespace quintara::testing {
namespace {

using namespace std::chrono_literals;

// How many of this process's descriptors are open on the same terminal as
// `fd` (counted by device number: the pty's node goes when it is unplugged).
int DescriptorsLike(int fd) {
  struct stat own {};
  if (::fstat(fd, &own) != 0) return -1;
  std::error_code ec;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    struct stat other {};
    if (::stat(entry.path().c_str(), &other) == 0 && S_ISCHR(other.st_mode) &&
        other.st_rdev == own.st_rdev)
      ++count;
  }
  return count;
}

TEST(LptPort, NumberedAndPathNamesOpenTheirDevice) {
  FakeDeviceTree devices;
  PtyPair second;  // LPT2
  PtyPair byPath;
  std::filesystem::create_symlink(second.SlavePath(), devices.Dev() + "/lp1");
  const std::string named = devices.Dev() + "/printer";
  std::filesystem::create_symlink(byPath.SlavePath(), named);
  struct Case {
    std::string text;
    PtyPair* device;  // nullptr: -8
  };
  const Case cases[] = {
      {"LPT2", &second},        {"lpt2", &second},
      {"LPT" + named, &byPath}, {"LPT" + byPath.SlavePath(), &byPath},
      {"LPT1", nullptr},    // <dev>/lp0 does not exist
      {"LPT2,x", nullptr},  // the whole string names the device
      {"LPT02", nullptr},       {"LPT0", nullptr},
      {"LPT", nullptr},         {"LPT/no/such/printer", nullptr},
  };
  for (const Case& c : cases) {
    for (Mode mode : {Mode::kAsync, Mode::kSync}) {
      SCOPED_TRACE(c.text);
      OpenedPrinter printer(c.text, mode);
      EXPECT_EQ(printer.openResult(), c.device ? 0 : -8);
      if (c.device == nullptr) continue;
      ASSERT_EQ(printer.Write(S("N\r\n")), 0);
      EXPECT_TRUE(SameBytes(c.device->ReadFromLibrary(3), S("N\r\n")));
    }
  }
}

// Only a character device is a printer port. A regular file would be
// written over in place (the port neither truncates nor appends), and a
// FIFO is no printer either: it takes bytes only while some program reads
// it, and none of the printer's own waits apply to it.
TEST(LptPort, OnlyACharacterDeviceOpens) {
  TempDir dir;
  const std::string plain = dir.File("plain");
  ASSERT_TRUE(WriteFileBytes(plain, S("0123456789")));
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO that has a reader would take the bytes, were it opened.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::string link = dir.File("link");
  std::filesystem::create_symlink(plain, link);
  PtyPair pty;
  struct Case {
    const char* what;
    std::string path;
    int result;
  };
  const Case cases[] = {
      {"regular file", plain, -8},   {"link to a regular file", link, -8},
      {"directory", dir.path(), -8}, {"FIFO", fifo, -8},
      {"pty", pty.SlavePath(), 0},
  };
  for (const Case& c : cases) {
    for (Mode mode : {Mode::kAsync, Mode::kSync}) {
      SCOPED_TRACE(std::string(c.what) + (mode == Mode::kSync ? ", synchronous" : ""));
      OpenedPrinter printer("LPT" + c.path, mode);
      EXPECT_EQ(printer.openResult(), c.result);
      EXPECT_EQ(printer.Write(S("xyz")), c.result == 0 ? 0 : -9);
    }
  }
  EXPECT_TRUE(SameBytes(ReadFileBytes(plain), S("0123456789")));
  std::uint8_t buffer[16];
  EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << "bytes went into the FIFO";
  ::close(reader);
  EXPECT_TRUE(SameBytes(pty.ReadFromLibrary(6), S("xyzxyz")));
}

TEST(LptPort, ReadingIsNotSupported) {
  PtyPair pty;
  for (Mode mode : {Mode::kAsync, Mode::kSync}) {
    OpenedPrinter printer("LPT" + pty.SlavePath(), mode);
    ASSERT_EQ(printer.openResult(), 0);
    std::uint8_t buffer[4];
    EXPECT_EQ(ReadData(printer.handle(), buffer, 4), -3);
    EXPECT_EQ(ReadDataLoop(printer.handle(), buffer, 4), -3);
    EXPECT_EQ(ClosePort(printer.handle()), 0);
  }
}

TEST(LptPort, FailedAsynchronousWriteClosesThePort) {
  PtyPair pty;
  OpenedPrinter printer("LPT" + pty.SlavePath());
  ASSERT_EQ(printer.openResult(), 0);
  EXPECT_EQ(DescriptorsLike(pty.Slave()), 2);  // the test's and the port's
  pty.Unplug();
  EXPECT_EQ(printer.Write(S("lost")), -9);
  EXPECT_EQ(DescriptorsLike(pty.Slave()), 1);  // the port let go of the device
  EXPECT_EQ(printer.Write(S("again")), -9);
  EXPECT_EQ(ClosePort(printer.handle()), 0);
}

TEST(LptPort, FailedSynchronousWriteKeepsThePortOpen) {
  PtyPair pty;
  OpenedPrinter printer("LPT" + pty.SlavePath(), Mode::kSync);
  ASSERT_EQ(printer.openResult(), 0);
  pty.Unplug();
  EXPECT_EQ(printer.Write(S("lost")), -9);
  EXPECT_EQ(DescriptorsLike(pty.Slave()), 2);
  EXPECT_EQ(ClosePort(printer.handle()), 0);
  EXPECT_EQ(DescriptorsLike(pty.Slave()), 1);
}

// Fills the pty's buffers from a descriptor of the test's own until they
// take nothing more. A pty moves what its slave side holds over to the
// master side in the background, so a write that stalls may go on once that
// move has made room; filled beforehand, the library's write stalls at once
// and for good.
void FillUntilStuck(const std::string& slavePath) {
  const int fd = ::open(slavePath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  for (;;) {
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    pollfd ready{fd, POLLOUT, 0};
    if (::poll(&ready, 1, 300) == 0) break;  // nothing was taken for 300 ms
  }
  ::close(fd);
}

TEST(LptPort, AsynchronousWriteThatStallsGivesUpAfterItsWait) {
  // Nobody reads the pty: with its buffers full the write cannot go on.
  PtyPair pty;
  OpenedPrinter printer("LPT" + pty.SlavePath());
  ASSERT_EQ(printer.openResult(), 0);
  FillUntilStuck(pty.SlavePath());
  int result = 0;
  const auto took = TimeOf([&] { result = printer.Write(Bytes(1 << 20, 'x')); });
  EXPECT_EQ(result, -9);
  EXPECT_GE(took, 2900ms);
  EXPECT_LT(took, 6000ms);
  // Closed by the failure: the next write fails at once instead of waiting.
  EXPECT_LT(TimeOf([&] { EXPECT_EQ(printer.Write(S("x")), -9); }), 500ms);
}

// The port looks ready at every poll, yet the printer takes nothing: the
// asynchronous write still ends after its wait (and closes the port), and
// does not spin once that wait is over.
TEST(LptPort, BusyPrinterThatLooksReadyGivesUpAfterItsWait) {
  PtyPair pty;
  OpenedPrinter printer("LPT" + pty.SlavePath());
  ASSERT_EQ(printer.openResult(), 0);
  RefusedWrites busy(pty.SlavePath());
  const auto start = std::chrono::steady_clock::now();
  auto write = std::async(std::launch::async, [&] { return printer.Write(S("N\r\n")); });
  const bool ended = write.wait_for(8s) == std::future_status::ready;
  busy.Stop();  // a write still going on now goes through, so the test ends
  const int result = write.get();
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(ended) << "the write went on past its wait";
  EXPECT_EQ(result, -9);
  EXPECT_GE(took, 2900ms);
  // A mark written after it all comes first: nothing of the write got through.
  ASSERT_EQ(::write(pty.Slave(), "!", 1), 1);
  EXPECT_TRUE(SameBytes(pty.ReadFromLibrary(1), S("!")));
}

}  // namespace
}  // namespace quintara::testing
