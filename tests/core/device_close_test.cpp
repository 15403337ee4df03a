// A synchronous write to a device that takes nothing (a pseudo-terminal
// nobody reads, as a serial, parallel or USB printer) waits for good, or for
// seconds a piece; ClosePort on another thread ends it: the write fails with
// -9 on every kind of port, soon after ClosePort returned.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "ports/local_port_fixture.h"
#include "support/fake_devices.h"
#include "support/pty_pair.h"

namespace quintara::testing {
namespace {

using namespace std::chrono_literals;

bool InPoll(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  if (!(in >> number)) return false;
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

enum class Device { kSerial, kParallel, kUsb };

struct DeviceCase {
  const char* name;
  Device device;
};

class DeviceWriteEndedByClosePort : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceWriteEndedByClosePort, FailsWithMinusNineSoonAfterTheClose) {
  const DeviceCase& c = GetParam();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    PtyPair pty;
    FakeDeviceTree devices;
    std::string portString;
    switch (c.device) {
      case Device::kSerial: portString = "COM" + pty.SlavePath() + ",9600"; break;
      case Device::kParallel: portString = "LPT" + pty.SlavePath(); break;
      case Device::kUsb: {
        FakeUsbPrinter usb;
        usb.node = pty.SlavePath();
        devices.AddUsbPrinter(usb);
        portString = "USB,USB001";
        break;
      }
    }
    OpenedPrinter printer(portString, Mode::kSync);
    ASSERT_EQ(printer.openResult(), 0);

    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = -100;
    std::atomic<pid_t> writerTid{0};
    std::thread writer([&] {
      writerTid = static_cast<pid_t>(::syscall(SYS_gettid));
      const int r = printer.Write(Bytes(1 << 20, 'x'));
      std::lock_guard lock(mutex);
      result = r;
      finished = true;
      done.notify_all();
    });
    // The write has filled what the terminal holds and waits for room.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while ((writerTid == 0 || !InPoll(writerTid)) && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(InPoll(writerTid));

    EXPECT_EQ(ClosePort(printer.handle()), QUINTARA_OK);
    bool ended;
    {
      std::unique_lock lock(mutex);
      ended = done.wait_for(lock, 1s, [&] { return finished; });
    }
    EXPECT_TRUE(ended) << "the write went on after ClosePort returned";
    if (!ended) pty.Unplug();  // fails the write, so the round can end
    writer.join();
    EXPECT_EQ(result, QUINTARA_ERROR_WRITE);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceWriteEndedByClosePort,
                         ::testing::Values(DeviceCase{"Serial", Device::kSerial},
                                           DeviceCase{"Parallel", Device::kParallel},
                                           DeviceCase{"Usb", Device::kUsb}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing
