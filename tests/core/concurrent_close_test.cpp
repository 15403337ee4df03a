// ClosePort and ReleasePrinter from another thread while a call holds the
// port: the port object lives until the call has returned, however the port
// class itself waits (or not) for its callers in Close; a write stops at its
// next chunk and fails; a query whose port went away during its wait reads
// nothing; two closers at once close the port once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/diagnostic_capture.h"
#include "support/files.h"
#include "support/ports.h"

namespace quintara::testing {
namespace {

// Shared with the test, so they outlive the port object.
struct Observed {
  std::mutex mutex;
  std::condition_variable changed;
  bool reading = false, writing = false, closed = false, closeReturned = false;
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

// ---- a write in progress ------------------------------------------------------

// The `gateAt`-th Write (1-based) waits, once its bytes are taken, until the
// port's Close has been called on another thread (and, when `untilReturned`,
// until the closing call has returned), and then reports them sent; Close
// does not wait for it.
template <class Base>
class GatedPort : public Base {
 public:
  ~GatedPort() override {
    if (observed_ != nullptr) observed_->destroyed = true;
  }
  void Gate(Observed* observed, std::size_t gateAt, bool untilReturned = false) {
    observed_ = observed;
    gateAt_ = gateAt;
    untilReturned_ = untilReturned;
  }

  int Close() override {
    Base::Close();
    std::lock_guard lock(observed_->mutex);
    observed_->closed = true;
    observed_->changed.notify_all();
    return QUINTARA_OK;
  }
  int Write(const std::uint8_t* data, int length) override {
    const int result = Base::Write(data, length);
    if (this->writes.size() != gateAt_) return result;
    std::unique_lock lock(observed_->mutex);
    observed_->writing = true;
    observed_->changed.notify_all();
    observed_->changed.wait(
        lock, [&] { return observed_->closed && (!untilReturned_ || observed_->closeReturned); });
    if (observed_->destroyed) observed_->destroyedDuringRead = true;
    ++gatedWrites;  // touches the object after its Close
    return result;
  }
  int gatedWrites = 0;

 private:
  Observed* observed_ = nullptr;
  std::size_t gateAt_ = 0;
  bool untilReturned_ = false;
};

void WaitFor(Observed& observed, bool Observed::*flag) {
  std::unique_lock lock(observed.mutex);
  observed.changed.wait(lock, [&] { return observed.*flag; });
}

class WriteEndedOnAnotherThread : public ::testing::TestWithParam<bool> {};

TEST_P(WriteEndedOnAnotherThread, StopsAtTheNextChunkAndFails) {
  const bool release = GetParam();
  Observed observed;
  auto* printer = new TestPrinter<GatedPort<RecordingPort>>();
  printer->port().Gate(&observed, 2, true);
  const PrinterHandle handle = printer->handle();
  const std::vector<std::uint8_t> job(1000, 0x5A);  // four chunks

  int writeResult = -100;
  std::thread writer(
      [&] { writeResult = WriteData(handle, job.data(), static_cast<int>(job.size())); });
  WaitFor(observed, &Observed::writing);
  EXPECT_EQ(release ? ReleasePrinter(handle) : ClosePort(handle), QUINTARA_OK);
  EXPECT_FALSE(observed.destroyed) << "destroyed while a write still ran";
  {
    std::lock_guard lock(observed.mutex);
    observed.closeReturned = true;
    observed.changed.notify_all();
  }
  writer.join();
  EXPECT_EQ(writeResult, QUINTARA_ERROR_WRITE) << "bytes that did not go out were reported sent";
  EXPECT_FALSE(observed.destroyedDuringRead);
  EXPECT_TRUE(observed.destroyed);  // once the write let go
  // No port, or (released) no handle.
  EXPECT_EQ(WriteData(handle, job.data(), 1), QUINTARA_ERROR_HANDLE);
  delete printer;
}

INSTANTIATE_TEST_SUITE_P(Enders, WriteEndedOnAnotherThread, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? "ReleasePrinter" : "ClosePort";
                         });

// ---- a query whose port is closed during its wait ---------------------------

struct QueryCase {
  const char* name;
  std::size_t lastRequestWrite;  // the write after which the query waits for its reply
  std::function<int(PrinterHandle, const std::string& file)> query;
  int result;
  int reads;  // port reads made before the close (the drain of a primed query)
};

const std::vector<QueryCase>& QueryCases() {
  static const std::vector<QueryCase> cases = {
      {"GetPrinterState", 2,
       [](PrinterHandle h, const std::string&) {
         int state = 1;
         return GetPrinterState(h, &state);
       },
       QUINTARA_ERROR_NO_REPLY, 1},
      {"CPCL_GetPrinterStatus", 2,
       [](PrinterHandle h, const std::string&) {
         int status = 0;
         return CPCL_GetPrinterStatus(h, &status);
       },
       QUINTARA_ERROR_NO_REPLY, 1},
      {"TSPL_GetPrinterStatus", 2,
       [](PrinterHandle h, const std::string&) {
         int status = 0;
         return TSPL_GetPrinterStatus(h, &status);
       },
       QUINTARA_ERROR_NO_REPLY, 1},
      {"TSPL_GetSN", 1,
       [](PrinterHandle h, const std::string&) {
         char serial[59];
         return TSPL_GetSN(h, serial);
       },
       QUINTARA_ERROR_NO_REPLY, 0},
      {"TSPL_GetRibbonState", 1,
       [](PrinterHandle h, const std::string&) {
         int state = 0;
         return TSPL_GetRibbonState(h, &state);
       },
       QUINTARA_ERROR_NO_REPLY, 0},
      {"ZPL_HostStatusReturn", 1,
       [](PrinterHandle h, const std::string&) {
         char reply[200];
         return ZPL_HostStatusReturn(h, reply);
       },
       QUINTARA_ERROR_HANDLE, 0},
      {"ZPL_GetPrinterName", 2,
       [](PrinterHandle h, const std::string&) {
         char value[100];
         return ZPL_GetPrinterName(h, value);
       },
       QUINTARA_ERROR_NO_REPLY, 0},
      // The first word's header and bytes, then its echo.
      {"FirmwareUpgrade", 2,
       [](PrinterHandle h, const std::string& file) {
         return FirmwareUpgrade(h, file.c_str(), nullptr);
       },
       QUINTARA_ERROR_ACKNOWLEDGE, 0},
  };
  return cases;
}

TEST(QueryEndedDuringItsWait, ReadsNothingAndGivesItsNoPortResult) {
  TempDir dir;
  const std::string firmware = dir.File("firmware.bin");
  ASSERT_TRUE(WriteFileBytes(firmware, Bytes(64, 0x21)));
  DiagnosticCapture quiet;  // the report query's line for a missing reply
  for (const QueryCase& c : QueryCases()) {
    SCOPED_TRACE(c.name);
    Observed observed;
    auto* printer = new TestPrinter<GatedPort<ScriptedPort>>();
    printer->port().Gate(&observed, c.lastRequestWrite);
    // Replies are there: a read made after the close would take one.
    for (int i = 0; i < 12; ++i) printer->port().Queue(Bytes(64, 0x21));
    const std::shared_ptr<PrinterPort> kept = printer->handle()->port;  // to look at it afterwards

    int result = -100;
    std::thread query([&] { result = c.query(printer->handle(), firmware); });
    WaitFor(observed, &Observed::writing);
    EXPECT_EQ(ClosePort(printer->handle()), QUINTARA_OK);
    query.join();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(printer->port().readCalls, c.reads);
    EXPECT_EQ(printer->port().writes.size(), c.lastRequestWrite) << "wrote after the close";
    delete printer;
  }
}

// ---- two closers ----------------------------------------------------------

// Close takes a moment (as a USB port's drain does), so the second closer
// comes while the first is inside it.
class SlowClosePort : public RecordingPort {
 public:
  int Close() override {
    closes.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return QUINTARA_OK;
  }
  std::atomic<int> closes{0};
};

TEST(ConcurrentClose, TwoClosersCloseThePortOnceAndOneOfThemGetsMinusTwo) {
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    auto* printer = new TestPrinter<SlowClosePort>();
    const std::shared_ptr<PrinterPort> kept = printer->handle()->port;
    std::barrier start(2);
    int results[2] = {-100, -100};
    std::thread other([&] {
      start.arrive_and_wait();
      results[1] = ClosePort(printer->handle());
    });
    start.arrive_and_wait();
    results[0] = ClosePort(printer->handle());
    other.join();
    std::sort(std::begin(results), std::end(results));
    EXPECT_EQ(results[0], QUINTARA_ERROR_HANDLE);
    EXPECT_EQ(results[1], QUINTARA_OK);
    EXPECT_EQ(printer->port().closes.load(), 1);
    delete printer;
  }
}

}  // namespace
}  // namespace quintara::testing
