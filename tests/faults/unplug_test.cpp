// Local devices that go away while the library is in the middle of a write
// or a read: a serial port, a parallel port and a USB printer, each a
// pseudo-terminal whose master side is closed at that moment (the USB one
// behind the fake sysfs tree). The call must end at once with the failure
// its port kind reports, not wait out its time-out (or, synchronously,
// forever), and the port must still close. Then a USB printer that another
// descriptor holds: the open is refused and leaves nothing behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "faults/polling_thread.h"
#include "ports/local_port_fixture.h"
#include "support/fake_devices.h"
#include "support/pty_pair.h"

namespace quintara::testing {
namespace {

using namespace std::chrono_literals;

enum class Kind { kCom, kLpt, kUsb };
enum class Operation { kWrite, kRead, kReadLoop };

// A device of one kind on a fresh pty, and the port string that opens it.
class Device {
 public:
  explicit Device(Kind kind) {
    switch (kind) {
      case Kind::kCom: portString_ = "COM" + pty_.SlavePath() + ",9600"; break;
      case Kind::kLpt: portString_ = "LPT" + pty_.SlavePath(); break;
      case Kind::kUsb: {
        tree_.emplace();
        FakeUsbPrinter printer;
        printer.node = pty_.SlavePath();
        tree_->AddUsbPrinter(printer);
        portString_ = "USB,USB001";
        break;
      }
    }
  }
  PtyPair& pty() { return pty_; }
  const std::string& portString() const { return portString_; }
  FakeDeviceTree& tree() { return *tree_; }  // kUsb only

 private:
  PtyPair pty_;
  std::optional<FakeDeviceTree> tree_;
  std::string portString_;
};

struct UnplugCase {
  const char* name;
  Kind kind;
  Mode mode;
  Operation operation;
  int expected;  // what the interrupted call returns
};

// Larger than any pty buffer, so the write is still going when the device
// goes; 100000 bytes asked for keep a synchronous serial read waiting for
// 1000 s by its time-outs.
constexpr std::size_t kJobBytes = 1 << 20;
constexpr int kLongRead = 100000;

const UnplugCase kCases[] = {
    {"ComAsyncWrite", Kind::kCom, Mode::kAsync, Operation::kWrite, QUINTARA_ERROR_WRITE},
    {"ComSyncWrite", Kind::kCom, Mode::kSync, Operation::kWrite, QUINTARA_ERROR_WRITE},
    {"ComAsyncRead", Kind::kCom, Mode::kAsync, Operation::kRead, 0},
    {"ComSyncRead", Kind::kCom, Mode::kSync, Operation::kRead, 0},
    {"LptAsyncWrite", Kind::kLpt, Mode::kAsync, Operation::kWrite, QUINTARA_ERROR_WRITE},
    {"LptSyncWrite", Kind::kLpt, Mode::kSync, Operation::kWrite, QUINTARA_ERROR_WRITE},
    // A USB write passes the system's error on: the device is gone.
    {"UsbAsyncWrite", Kind::kUsb, Mode::kAsync, Operation::kWrite, EIO},
    {"UsbSyncWrite", Kind::kUsb, Mode::kSync, Operation::kWrite, EIO},
    {"UsbAsyncRead", Kind::kUsb, Mode::kAsync, Operation::kRead, 0},
    {"UsbAsyncReadLoop", Kind::kUsb, Mode::kAsync, Operation::kReadLoop, 0},
    {"UsbSyncReadLoop", Kind::kUsb, Mode::kSync, Operation::kReadLoop, 0},
};

void PrintTo(const UnplugCase& c, std::ostream* out) {
  *out << c.name;
}

class Unplugged : public ::testing::TestWithParam<UnplugCase> {};

TEST_P(Unplugged, TheCallInProgressEndsAtOnceWithItsFailure) {
  const UnplugCase& c = GetParam();
  Device device(c.kind);
  OpenedPrinter printer(device.portString(), c.mode);
  ASSERT_EQ(printer.openResult(), 0);

  std::atomic<pid_t> worker{0};
  auto call = std::async(std::launch::async, [&] {
    worker = ThreadId();
    if (c.operation == Operation::kWrite) return printer.Write(Bytes(kJobBytes, 'x'));
    std::vector<std::uint8_t> buffer(kLongRead);
    return c.operation == Operation::kRead
               ? ReadData(printer.handle(), buffer.data(), kLongRead)
               : ReadDataLoop(printer.handle(), buffer.data(), kLongRead);
  });
  if (c.operation == Operation::kWrite) {
    // The job has started: its first bytes arrived.
    EXPECT_GE(device.pty().ReadFromLibrary(1000).size(), 1000u);
  }
  ASSERT_TRUE(WaitUntilPolling(worker)) << "the call never waited";

  device.pty().Unplug();
  const auto unplugged = std::chrono::steady_clock::now();
  const bool ended = call.wait_for(10s) == std::future_status::ready;
  const auto took = std::chrono::steady_clock::now() - unplugged;
  if (!ended) ClosePort(printer.handle());  // ends the wait, so the test can go on
  ASSERT_TRUE(ended) << "still waiting 10 s after the device went";
  EXPECT_EQ(call.get(), c.expected);
  EXPECT_LT(took, 1000ms);
  EXPECT_EQ(ClosePort(printer.handle()), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, Unplugged, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// usblp lets one descriptor at a time open a printer; a second open is
// refused with EBUSY. A terminal in exclusive mode (TIOCEXCL) refuses a
// second open the same way to a process without CAP_SYS_ADMIN, so the
// library runs in a child process that has dropped root.
TEST(UsbBusy, ASecondOpenOfABusyPrinterFailsAndLeavesNothingOpen) {
  Device device(Kind::kUsb);
  // The child must reach the tree and the pty as an unprivileged user.
  const std::filesystem::path root = std::filesystem::path(device.tree().Sysfs()).parent_path();
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(device.pty().SlavePath().c_str(), 0666), 0);
  // The test's own descriptor holds the printer, exclusively.
  ASSERT_EQ(::ioctl(device.pty().Slave(), TIOCEXCL), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    // The node can be reached, and is busy (not merely forbidden).
    const int probe = ::open(device.pty().SlavePath().c_str(), O_RDWR | O_NOCTTY);
    if (probe >= 0 || errno != EBUSY) ::_exit(102);
    const int busy = OpenedPrinter(device.portString()).openResult();
    ::_exit(busy == QUINTARA_ERROR_DEVICE ? 0 : 101);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "100: could not drop root; 102: the node is not busy to the child; 101: the busy open did "
         "not give -8";

  // Once the printer is free again the same port string opens it.
  ASSERT_EQ(::ioctl(device.pty().Slave(), TIOCNXCL), 0);
  OpenedPrinter printer(device.portString());
  ASSERT_EQ(printer.openResult(), 0);
  ASSERT_EQ(printer.Write(S("free")), 0);
  EXPECT_TRUE(SameBytes(device.pty().ReadFromLibrary(4), S("free")));
}

}  // namespace
}  // namespace quintara::testing
