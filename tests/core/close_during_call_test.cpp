// Ending a handle from another thread while a call runs on it, over real
// sockets: a long write to a printer that reads slowly, ended by ClosePort or
// ReleasePrinter at a random moment, fails and hands nothing more to any
// connection (the next one opened gets exactly its own bytes); two threads
// closing one handle at once get one 0 and one -2; a read waiting on the
// socket ends as soon as the port is closed, and the printer sees the
// connection end. Each runs many rounds, for the sanitizers:
// QUINTARA_STRESS_ROUNDS multiplies them, QUINTARA_STRESS_SEED repeats the
// random moments of an earlier run (its seed is printed on failure).
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/loopback_server.h"
#include "net/net_helpers.h"
#include "support/bytes.h"
#include "support/files.h"

namespace quintara::testing {
namespace {

using namespace std::chrono_literals;

int Rounds(int base) {
  const char* factor = std::getenv("QUINTARA_STRESS_ROUNDS");
  const int times = factor != nullptr ? std::atoi(factor) : 1;
  return base * std::max(times, 1);
}

std::uint32_t Seed() {
  const char* fixed = std::getenv("QUINTARA_STRESS_SEED");
  return fixed != nullptr ? static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10))
                          : std::random_device{}();
}

// A call run on a thread of its own, whose end the test waits for with a
// limit: a call that never returns is a failure, not a hang.
class CallThread {
 public:
  explicit CallThread(std::function<int()> call)
      : thread_([this, call = std::move(call)] {
          tid_ = static_cast<pid_t>(::syscall(SYS_gettid));
          const int r = call();
          std::lock_guard lock(mutex_);
          result_ = r;
          done_ = true;
          ended_.notify_all();
        }) {}
  ~CallThread() { thread_.join(); }
  CallThread(const CallThread&) = delete;
  CallThread& operator=(const CallThread&) = delete;

  bool WaitDone(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, limit, [&] { return done_; });
  }
  int result() {
    std::lock_guard lock(mutex_);
    return result_;
  }
  // True once the thread sits in a system call that waits: poll for a
  // socket, or a blocking send or receive. Checked every millisecond, an
  // observation of where the thread is rather than a guess at a delay.
  bool WaitBlocked(std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (tid_ != 0 && Blocked(tid_)) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

 private:
  static bool Blocked(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    if (!(in >> number)) return false;
    for (long waiting : {long{SYS_ppoll}, long{SYS_recvfrom}, long{SYS_sendto}, long{SYS_poll}})
      if (number == waiting) return true;
    return false;
  }

  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  int result_ = -1000;
  std::atomic<pid_t> tid_{0};
  std::thread thread_;
};

int Open(PrinterHandle handle, std::uint16_t port, bool synchronous) {
  const std::u16string text = Wide(NetString(port));
  return synchronous ? OpenPortSync(handle, text.c_str()) : OpenPort(handle, text.c_str());
}

// Every byte tells where it lies, so a piece lost, repeated or sent twice shows.
Bytes Job(std::size_t size) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i)
    out[i] = static_cast<std::uint8_t>((i * 7 + (i >> 9)) & 0xFF);
  return out;
}

bool IsPrefixOf(const Bytes& part, const Bytes& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// ---- a write ended from another thread ------------------------------------

struct EndCase {
  const char* name;
  bool synchronous;
  bool release;  // ReleasePrinter rather than ClosePort
};

const EndCase kEndCases[] = {
    {"ClosePortAsynchronous", false, false},
    {"ClosePortSynchronous", true, false},
    {"ReleasePrinterAsynchronous", false, true},
    {"ReleasePrinterSynchronous", true, true},
};

class WriteEndedFromAnotherThread : public ::testing::TestWithParam<EndCase> {};

// Printer A reads slowly while 32 MiB go to it; once it has a random part of
// them, another thread ends the handle, and a second handle connects to
// printer B at once and sends its own job. The descriptor number A's socket
// had is free for B's socket only when A's call is done with it.
TEST_P(WriteEndedFromAnotherThread, FailsAndNothingMoreGoesToAnyConnection) {
  const EndCase& c = GetParam();
  const std::uint32_t seed = Seed();
  SCOPED_TRACE(::testing::Message() << "QUINTARA_STRESS_SEED=" << seed);
  std::mt19937 random(seed);
  const Bytes job = Job(32 << 20);
  const Bytes own = S("B-JOB\n");

  for (int round = 0; round < Rounds(10); ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    LoopbackServer printerA(LoopbackServer::Options{.receiveBuffer = 4096, .readChunk = 512});
    LoopbackServer printerB;
    ASSERT_TRUE(printerA.ok() && printerB.ok());
    PrinterHandle a = InitPrinter(u"A");
    ASSERT_EQ(Open(a, printerA.port(), c.synchronous), QUINTARA_OK);
    ASSERT_TRUE(printerA.WaitForClients(1));

    const std::size_t endAfter = std::uniform_int_distribution<std::size_t>(0, 2 << 20)(random);
    {
      CallThread write([&] { return WriteData(a, job.data(), static_cast<int>(job.size())); });
      ASSERT_TRUE(printerA.WaitForBytes(endAfter, 30s));
      EXPECT_EQ(c.release ? ReleasePrinter(a) : ClosePort(a), QUINTARA_OK);

      Handle b;
      ASSERT_EQ(Open(b, printerB.port(), false), QUINTARA_OK);
      EXPECT_EQ(WriteData(b, own.data(), static_cast<int>(own.size())), QUINTARA_OK);

      const bool ended = write.WaitDone(10s);
      EXPECT_TRUE(ended) << "the write went on after its handle was ended";
      if (!ended) {
        printerA.ResetClient();  // lets the call return, so the round can end
        printerB.ResetClient();
        ASSERT_TRUE(write.WaitDone(30s));
      }
      EXPECT_EQ(write.result(), QUINTARA_ERROR_WRITE) << "closed after " << endAfter << " bytes";
      EXPECT_EQ(ClosePort(b), QUINTARA_OK);
    }
    ASSERT_TRUE(printerB.WaitForPeerClosed());
    const Bytes atB = printerB.Received();
    EXPECT_TRUE(atB == own) << "printer B got " << atB.size() << " bytes, not its own 6";

    ASSERT_TRUE(printerA.WaitForPeerClosed()) << "printer A still sees the connection open";
    const Bytes atA = printerA.Received();
    EXPECT_LT(atA.size(), job.size());
    EXPECT_TRUE(IsPrefixOf(atA, job)) << "printer A got something else than the job's start";
    if (!c.release) {
      EXPECT_EQ(ReleasePrinter(a), QUINTARA_ERROR_HANDLE);  // already closed
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, WriteEndedFromAnotherThread, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- two threads ending one handle at once --------------------------------

struct CloserPair {
  const char* name;
  int (*first)(PrinterHandle);
  int (*second)(PrinterHandle);
};

const CloserPair kCloserPairs[] = {
    {"TwoClosePorts", ClosePort, ClosePort},
    {"ClosePortAndReleasePrinter", ClosePort, ReleasePrinter},
    {"TwoReleasePrinters", ReleasePrinter, ReleasePrinter},
};

class TwoThreadsEndOneHandle : public ::testing::TestWithParam<CloserPair> {};

TEST_P(TwoThreadsEndOneHandle, OneGetsZeroTheOtherMinusTwoAndThePortClosesOnce) {
  const CloserPair& pair = GetParam();
  LoopbackServer printer;
  ASSERT_TRUE(printer.ok());
  for (int round = 0; round < Rounds(200); ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    PrinterHandle handle = InitPrinter(u"closers");
    ASSERT_EQ(Open(handle, printer.port(), round % 2 == 1), QUINTARA_OK);
    ASSERT_TRUE(printer.WaitForClients(static_cast<std::size_t>(round) + 1));

    std::barrier start(2);
    int results[2] = {-100, -100};
    {
      std::thread second([&] {
        start.arrive_and_wait();
        results[1] = pair.second(handle);
      });
      start.arrive_and_wait();
      results[0] = pair.first(handle);
      second.join();
    }
    std::sort(std::begin(results), std::end(results));
    EXPECT_EQ(results[0], QUINTARA_ERROR_HANDLE);
    EXPECT_EQ(results[1], QUINTARA_OK);
    ASSERT_TRUE(printer.WaitForPeerClosed());
    // A handle that no ReleasePrinter took is still there, without a port.
    if (pair.first != ReleasePrinter && pair.second != ReleasePrinter) {
      EXPECT_EQ(ReleasePrinter(handle), QUINTARA_ERROR_HANDLE);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, TwoThreadsEndOneHandle, ::testing::ValuesIn(kCloserPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a waiting read ended by ClosePort --------------------------------------

struct ReadCase {
  const char* name;
  bool synchronous;
  int (*read)(PrinterHandle, void*, int);
};

// The synchronous reads wait without limit, the asynchronous one 3.5 s.
const ReadCase kReadCases[] = {
    {"ReadDataLoopSynchronous", true, ReadDataLoop},
    {"ReadDataSynchronous", true, ReadData},
    {"ReadDataAsynchronous", false, ReadData},
};

class ReadEndedByClosePort : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadEndedByClosePort, ReturnsWithinTwoSecondsAndThePrinterSeesTheConnectionClosed) {
  const ReadCase& c = GetParam();
  for (int round = 0; round < Rounds(10); ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    LoopbackServer printer;
    ASSERT_TRUE(printer.ok());
    Handle handle;
    ASSERT_EQ(Open(handle, printer.port(), c.synchronous), QUINTARA_OK);
    ASSERT_TRUE(printer.WaitForClients(1));
    std::uint8_t buffer[64];
    CallThread read([&] { return c.read(handle, buffer, sizeof buffer); });
    ASSERT_TRUE(read.WaitBlocked());

    EXPECT_EQ(ClosePort(handle), QUINTARA_OK);
    const bool ended = read.WaitDone(2s);
    EXPECT_TRUE(ended) << "the read still waits after ClosePort returned";
    EXPECT_TRUE(printer.WaitForPeerClosed(2s)) << "the printer still sees the connection open";
    if (!ended) {
      printer.CloseClient();  // ends the receive, so the round can end
      ASSERT_TRUE(read.WaitDone(10s));
    }
    // As a read on a port whose connection failed.
    EXPECT_EQ(read.result(), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadEndedByClosePort, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- every kind of call, ended at a random moment ----------------------------

// The printer reads everything and answers nothing, so each query waits for
// its reply when the close comes (or has not begun, or is still writing).
struct CallCase {
  const char* name;
  std::function<int(PrinterHandle, const std::string& file)> call;
  std::size_t sends;         // bytes the call sends in all (about)
  std::vector<int> results;  // what it may return, by where the close met it
};

const std::vector<CallCase>& CallCases() {
  static const Bytes big = Job(4 << 20);
  static const std::vector<CallCase> cases = {
      {"WriteData",
       [](PrinterHandle h, const std::string&) {
         return WriteData(h, big.data(), static_cast<int>(big.size()));
       },
       big.size(),
       {QUINTARA_OK, QUINTARA_ERROR_WRITE, QUINTARA_ERROR_HANDLE}},
      {"PrintText",
       [](PrinterHandle h, const std::string&) { return PrintText(h, "ended\n", 1, 17); },
       16,
       {QUINTARA_OK, QUINTARA_ERROR_WRITE, QUINTARA_ERROR_HANDLE}},
      {"GetPrinterState",
       [](PrinterHandle h, const std::string&) {
         int state = 1;
         return GetPrinterState(h, &state);
       },
       6,
       {QUINTARA_ERROR_NO_REPLY, QUINTARA_ERROR_WRITE, QUINTARA_ERROR_HANDLE}},
      {"CPCL_GetPrinterStatus",
       [](PrinterHandle h, const std::string&) {
         int status = 0;
         return CPCL_GetPrinterStatus(h, &status);
       },
       28,
       {QUINTARA_ERROR_NO_REPLY, QUINTARA_ERROR_WRITE, QUINTARA_ERROR_HANDLE}},
      {"TSPL_GetSN",
       [](PrinterHandle h, const std::string&) {
         char serial[64];
         return TSPL_GetSN(h, serial);
       },
       32,
       {QUINTARA_ERROR_NO_REPLY, QUINTARA_ERROR_WRITE, QUINTARA_ERROR_HANDLE}},
      {"ZPL_HostStatusReturn",
       [](PrinterHandle h, const std::string&) {
         std::uint8_t reply[200];
         return ZPL_HostStatusReturn(h, reply);
       },
       5,
       {-1, QUINTARA_ERROR_WRITE, QUINTARA_ERROR_HANDLE}},
      {"ZPL_GetPrinterName",
       [](PrinterHandle h, const std::string&) {
         char value[100];
         return ZPL_GetPrinterName(h, value);
       },
       80,
       {QUINTARA_ERROR_NO_REPLY, QUINTARA_ERROR_WRITE, QUINTARA_ERROR_HANDLE}},
      {"ZPL_FontDownload",
       [](PrinterHandle h, const std::string& file) {
         const std::u16string path(file.begin(), file.end());
         return ZPL_FontDownload(h, path.c_str(), nullptr);
       },
       1 << 20,
       {QUINTARA_OK, QUINTARA_ERROR_WRITE, QUINTARA_ERROR_HANDLE}},
      {"ReadData",
       [](PrinterHandle h, const std::string&) {
         std::uint8_t reply[16];
         return ReadData(h, reply, sizeof reply);
       },
       0,
       {-1, QUINTARA_ERROR_HANDLE}},
  };
  return cases;
}

TEST(EveryCallEndedByClosePort, ReturnsAFailureSoonAndThePortCloses) {
  TempDir dir;
  const std::string font = dir.File("font.bin");
  ASSERT_TRUE(WriteFileBytes(font, Job(1 << 20)));
  const std::uint32_t seed = Seed();
  SCOPED_TRACE(::testing::Message() << "QUINTARA_STRESS_SEED=" << seed);
  std::mt19937 random(seed);

  for (const CallCase& c : CallCases()) {
    for (int round = 0; round < Rounds(6); ++round) {
      SCOPED_TRACE(::testing::Message() << c.name << " round " << round);
      LoopbackServer printer(LoopbackServer::Options{.receiveBuffer = 4096, .readChunk = 512});
      ASSERT_TRUE(printer.ok());
      Handle handle;
      ASSERT_EQ(Open(handle, printer.port(), round % 2 == 1), QUINTARA_OK);
      ASSERT_TRUE(printer.WaitForClients(1));
      // The moment: as many bytes of the call as the printer has taken.
      const std::size_t endAfter =
          std::uniform_int_distribution<std::size_t>(0, c.sends / 2)(random);
      CallThread call([&] { return c.call(handle, font); });
      ASSERT_TRUE(printer.WaitForBytes(endAfter));
      EXPECT_EQ(ClosePort(handle), QUINTARA_OK);
      const bool ended = call.WaitDone(2s);
      EXPECT_TRUE(ended) << "still running 2 s after ClosePort";
      if (!ended) {
        printer.ResetClient();
        ASSERT_TRUE(call.WaitDone(30s));
      }
      EXPECT_NE(std::find(c.results.begin(), c.results.end(), call.result()), c.results.end())
          << "returned " << call.result() << " (closed after " << endAfter << " bytes)";
      EXPECT_TRUE(printer.WaitForPeerClosed(2s));
    }
  }
}

}  // namespace
}  // namespace quintara::testing
