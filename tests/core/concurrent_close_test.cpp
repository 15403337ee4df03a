// ClosePort from another thread while ReadDataLoop waits: the close ends the
// read, and the port object lives until the read has returned, however the
// port class itself waits (or not) for its reader in Close.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/ports.h"

namespace quintara::testing {
namespace {

// Shared with the test, so they outlive the port object.
struct Observed {
  std::mutex mutex;
  std::condition_variable changed;
  bool reading = false, closed = false, closeReturned = false;
  std::atomic<bool> destroyed{false}, destroyedDuringRead{false};
};

// ReadLoop waits until Close is called and then until ClosePort has
// returned; Close does not wait for it (as a port class might not).
class WaitingPort : public RecordingPort {
 public:
  explicit WaitingPort(Observed* observed = nullptr) : observed_(observed) {}
  ~WaitingPort() override {
    if (observed_ != nullptr) observed_->destroyed = true;
  }
  void Observe(Observed* observed) { observed_ = observed; }

  int Close() override {
    std::lock_guard lock(observed_->mutex);
    observed_->closed = true;
    observed_->changed.notify_all();
    return QUINTARA_OK;
  }
  int ReadLoop(std::uint8_t*, int) override {
    std::unique_lock lock(observed_->mutex);
    observed_->reading = true;
    observed_->changed.notify_all();
    observed_->changed.wait(lock, [&] { return observed_->closed && observed_->closeReturned; });
    if (observed_->destroyed) observed_->destroyedDuringRead = true;
    ++readCalls;  // touches the object after ClosePort returned
    return 0;
  }

 private:
  Observed* observed_;
};

TEST(ConcurrentClose, PortOutlivesAReadLoopThatClosePortEnded) {
  Observed observed;
  auto* printer = new TestPrinter<WaitingPort>();
  printer->port().Observe(&observed);
  const PrinterHandle handle = printer->handle();

  int readResult = -100;
  std::thread reader([&] {
    std::uint8_t buffer[8];
    readResult = ReadDataLoop(handle, buffer, sizeof buffer);
  });
  {
    std::unique_lock lock(observed.mutex);
    observed.changed.wait(lock, [&] { return observed.reading; });
  }
  EXPECT_EQ(ClosePort(handle), QUINTARA_OK);
  EXPECT_FALSE(observed.destroyed) << "destroyed while a read still ran";
  {
    std::lock_guard lock(observed.mutex);
    observed.closeReturned = true;
    observed.changed.notify_all();
  }
  reader.join();
  EXPECT_EQ(readResult, 0);
  EXPECT_FALSE(observed.destroyedDuringRead);
  EXPECT_TRUE(observed.destroyed);  // once the read let go
  delete printer;
}

}  // namespace
}  // namespace quintara::testing
