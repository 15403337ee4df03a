// Ten thousand open / write / close cycles on one handle, over the network
// and on the loopback port: afterwards the process holds no more
// descriptors and no more heap than after the first hundred.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "load/process_usage.h"
#include "net/loopback_server.h"
#include "quintara.h"
#include "support/bytes.h"

namespace quintara::testing {
namespace {

constexpr int kCycles = 10000;
constexpr int kWarmUp = 100;
// Room for the allocator's own bookkeeping; a leak of one byte a cycle
// would already pass it.
constexpr std::size_t kHeapSlack = 8 * 1024;

// Runs `cycle` kWarmUp times, then kCycles times, and compares the
// descriptors and heap in use after each run.
void ExpectNoGrowth(const std::function<void(int)>& cycle) {
  for (int i = 0; i < kWarmUp; ++i) cycle(i);
  if (::testing::Test::HasFatalFailure()) return;
  const std::size_t descriptors = OpenDescriptors();
  const std::size_t heap = HeapInUse();
  for (int i = 0; i < kCycles && !::testing::Test::HasFailure(); ++i) cycle(i);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  const std::size_t after = HeapInUse();
  EXPECT_LE(after, heap + kHeapSlack) << "heap grew by " << (after - heap) << " bytes";
}

std::u16string Wide(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// A printer in a child process that takes one connection after another and
// reads each to its end, so that none of its descriptors or memory count
// in this process.
class DrainingPrinter {
 public:
  DrainingPrinter() {
    const int listener = BindLoopback(0);
    if (listener < 0 || ::listen(listener, 64) != 0) return;
    port_ = LocalPort(listener);
    pid_ = ::fork();
    if (pid_ == 0) {
      std::uint8_t chunk[4096];
      for (;;) {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        while (::recv(client, chunk, sizeof chunk, 0) > 0) {
        }
        ::close(client);
      }
    }
    ::close(listener);
  }
  ~DrainingPrinter() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool ok() const { return pid_ > 0; }
  std::u16string PortString() const { return Wide("NET,127.0.0.1," + std::to_string(port_)); }

 private:
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

TEST(Cycles, NetworkPortLeavesNothingBehind) {
  DrainingPrinter printer;
  ASSERT_TRUE(printer.ok());
  const std::u16string port = printer.PortString();
  PrinterHandle handle = InitPrinter(u"cycles");
  const Bytes job = S("\x1B@cycle\n");
  ExpectNoGrowth([&](int i) {
    ASSERT_EQ(OpenPort(handle, port.c_str()), QUINTARA_OK) << "cycle " << i;
    ASSERT_EQ(WriteData(handle, job.data(), static_cast<int>(job.size())), QUINTARA_OK);
    ASSERT_EQ(ClosePort(handle), QUINTARA_OK);
  });
  ReleasePrinter(handle);
}

TEST(Cycles, LoopbackPortLeavesNothingBehind) {
  PrinterHandle handle = InitPrinter(u"cycles");
  const Bytes job = S("\x1B@cycle\n");
  ExpectNoGrowth([&](int i) {
    ASSERT_EQ(OpenPort(handle, u"VP"), QUINTARA_OK) << "cycle " << i;
    ASSERT_EQ(WriteData(handle, job.data(), static_cast<int>(job.size())), QUINTARA_OK);
    // The loopback port has nothing to close (-3); the next open replaces it.
    ASSERT_EQ(ClosePort(handle), QUINTARA_ERROR_UNSUPPORTED);
  });
  ReleasePrinter(handle);
}

}  // namespace
}  // namespace quintara::testing
