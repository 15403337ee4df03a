// The emulator binary driven over raw TCP sockets: answers, concurrent
// connections, job files and the way it stops.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>

#include "emulator_process.h"
#include "job_recorder.h"
#include "requests.h"
#include "support/bytes.h"

namespace {

using namespace emulator_test;

using emulator_test::Client;
using emulator_test::EmulatorProcess;
using emulator_test::ReadFileBytes;
using emulator_test::RunToEnd;
using emulator_test::TempDir;
using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;
using quintara::testing::SameBytes;
using namespace std::chrono_literals;

Bytes FirmwareHeader(int stage) {
  return B({0x1F, 0x1B, 0x1F, 0x00, 0x00, 0x01, 0xF0, stage});
}

struct ExchangeCase {
  const char* name;
  std::vector<std::string> options;
  Bytes request;
  Bytes reply;
};

// Test names and failure messages show the case by its name.
void PrintTo(const ExchangeCase& c, std::ostream* os) {
  *os << c.name;
}

const ExchangeCase kExchanges[] = {
    {"default_status", {}, kStatusRequest, B({0x12})},
    {"status_option", {"--status", "0x41"}, B({0x10, 0x04, 0x04}), B({0x41})},
    {"default_label_status", {}, kLabelStatusRequest, B({0x00, 0x00})},
    {"label_status_option", {"--label-status", "200"}, kLabelStatusRequest, B({0x00, 200})},
    {"serial_option", {"--serial", "XY-987"}, kSerialRequest, Cat({S("SN:XY-987"), B({'\r'})})},
    {"default_ribbon", {}, kRibbonRequest, S("0\r\n")},
    {"ribbon_option", {"--ribbon=1"}, kRibbonRequest, S("1\r\n")},
    {"firmware_stage_01", {}, Cat({FirmwareHeader(1), B({5, 6, 7, 8})}), B({5, 6, 7, 8})},
    {"firmware_fail",
     {"--firmware-fail"},
     Cat({FirmwareHeader(0), B({0x0F, 0, 0, 0})}),
     B({0xF0, 0xFF, 0xFF, 0xFF})},
};

class ExchangeTest : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeTest, RequestSentByteByByteIsAnswered) {
  const auto& c = GetParam();
  EmulatorProcess emu(c.options);
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  Client client(emu.port());
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(client.SendByteByByte(Cat({S("text before\n"), c.request})));
  // Asking for exactly the reply's size lets the call return once the reply is in, instead of
  // waiting out its timeout.
  EXPECT_TRUE(SameBytes(client.Receive(c.reply.size()), c.reply));
  // Every case starts its own emulator, so its only connection is job 1.
  EXPECT_TRUE(emu.WaitForLog("job-000001: ")) << emu.Log();
}

INSTANTIATE_TEST_SUITE_P(Emulator, ExchangeTest, ::testing::ValuesIn(kExchanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Emulator, FirmwareDataIsAcknowledgedOnlyAfterTheClientGoesQuiet) {
  EmulatorProcess emu;
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  Client client(emu.port());
  ASSERT_TRUE(client.Send(Cat({FirmwareHeader(0), B({1, 2, 3, 4})})));
  EXPECT_TRUE(SameBytes(client.Receive(4), B({1, 2, 3, 4})));

  // Data in several sends, with a status request inside it that must not be
  // answered: the first bytes back have to be the acknowledgement.
  Bytes data;
  // Only the low byte of i * 7 is kept; 7 is odd, so the values run through all 256 before
  // repeating.
  for (int i = 0; i < 1000; ++i) data.push_back(static_cast<std::uint8_t>(i * 7));
  const Bytes tail = B({0xC1, 0xC2, 0xC3, 0xC4});
  ASSERT_TRUE(client.Send(FirmwareHeader(2)));
  ASSERT_TRUE(client.Send(data));
  ASSERT_TRUE(client.Send(kStatusRequest));
  ASSERT_TRUE(client.Send(tail));
  const auto lastSend = std::chrono::steady_clock::now();
  EXPECT_TRUE(SameBytes(client.Receive(4), tail));
  // The recogniser tests put the quiet time at 300 ms. The limit is lower because the clock is
  // read after Send returns, when the emulator may already have taken in the tail.
  EXPECT_GE(std::chrono::steady_clock::now() - lastSend, 250ms);

  // After the data, requests are answered again.
  ASSERT_TRUE(client.Send(kStatusRequest));
  EXPECT_TRUE(SameBytes(client.Receive(1), B({0x12})));
  // The count is everything after the header: 1000 pattern bytes, 3 of the status request and 4 of
  // the tail.
  EXPECT_TRUE(emu.WaitForLog("firmware data, 1007 bytes -> C1 C2 C3 C4")) << emu.Log();
}

TEST(Emulator, ConcurrentConnectionsAreRecordedAsNumberedCompleteJobs) {
  // Declared before the emulator so that it is destroyed after it, and the directory outlives the
  // process writing there.
  TempDir out;
  EmulatorProcess emu({"--out", out.path()});
  ASSERT_NE(emu.port(), 0) << emu.StartError();

  // Three connections, each accepted before the next connects (the status
  // round trip shows it), so the job numbers follow this order.
  constexpr int kJobs = 3;
  // Held by pointer because a Client can be neither copied nor moved, which a vector needs when it
  // grows.
  std::vector<std::unique_ptr<Client>> clients;
  // Mirrors each connection byte for byte, requests included, since a job file records these as
  // well as the print data.
  std::vector<Bytes> sent(kJobs);
  for (int i = 0; i < kJobs; ++i) {
    clients.push_back(std::make_unique<Client>(emu.port()));
    ASSERT_TRUE(clients[i]->Send(kStatusRequest));
    ASSERT_TRUE(SameBytes(clients[i]->Receive(1), B({0x12})));
    sent[i] = kStatusRequest;
  }
  // Interleaved writes and queries on all three; one of them large enough to
  // take many reads.
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < kJobs; ++i) {
      Bytes piece = S("job " + std::to_string(i + 1) + " line " + std::to_string(round) + "\n");
      if (i == 1 && round == 2) piece.resize(300000, static_cast<std::uint8_t>('#'));
      ASSERT_TRUE(clients[i]->Send(Cat({piece, kRibbonRequest})));
      // The reply shows that the emulator has read everything sent so far on this connection, so
      // the check for a missing job file below does not depend on timing.
      ASSERT_TRUE(SameBytes(clients[i]->Receive(3), S("0\r\n")));
      sent[i] = Cat({sent[i], piece, kRibbonRequest});
    }
  }
  // A job file appears only when its connection ends.
  EXPECT_FALSE(std::filesystem::exists(out.File("job-000001.bin")));
  // Closed in reverse, so that numbering jobs by when they end, rather than by when they connect,
  // would put the wrong data under each name.
  for (int i = kJobs - 1; i >= 0; --i) clients[i]->Close();
  for (int i = 1; i <= kJobs; ++i) {
    const std::string name = emulator::JobName(static_cast<unsigned>(i)) + ".bin";
    // The log line is awaited first because the file is written by another process, at a time this
    // test does not control.
    ASSERT_TRUE(emu.WaitForLog(name)) << emu.Log();
    EXPECT_TRUE(SameBytes(ReadFileBytes(out.File(name)), sent[i - 1])) << name;
  }
  EXPECT_TRUE(emu.WaitForLog("job-000002 from 127.0.0.1:"));
  EXPECT_TRUE(emu.WaitForLog(": " + std::to_string(sent[1].size()) + " bytes"));
  // Stopped before the directory is counted, so nothing is still being written there.
  EXPECT_EQ(emu.Stop(SIGTERM), 0);
  // Only the three jobs, no partial files left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.path()),
                          std::filesystem::directory_iterator()),
            kJobs);
}

// The parameter is the signal to send.
class StopTest : public ::testing::TestWithParam<int> {};

TEST_P(StopTest, SignalCompletesOpenJobsAndExitsZero) {
  TempDir out;
  EmulatorProcess emu({"--out", out.path()});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  Client client(emu.port());
  const Bytes job = Cat({S("unfinished job\n"), kStatusRequest});
  ASSERT_TRUE(client.Send(job));
  ASSERT_TRUE(SameBytes(client.Receive(1), B({0x12})));  // all of it has arrived
  // The client is still connected here, so it is the signal and not a disconnect that completes
  // the job. Stop gives -1 for a process ended by the signal itself, so 0 means that the emulator
  // handled it and exited.
  EXPECT_EQ(emu.Stop(GetParam()), 0) << emu.Log();
  EXPECT_TRUE(SameBytes(ReadFileBytes(out.File("job-000001.bin")), job));
  // The connection was closed by the emulator.
  EXPECT_TRUE(client.Receive(1, 5s).empty());
}

INSTANTIATE_TEST_SUITE_P(Emulator, StopTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                           // Names the test after the signal instead of an index.
                           return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST(Emulator, HelpDescribesEveryOption) {
  auto run = RunToEnd({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* option :
       {"--listen", "--out", "--status", "--label-status", "--serial", "--ribbon",
        "--firmware-fail", "--render-threads", "--memory-budget", "--idle-timeout", "--help"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST(Emulator, VersionIsThePackageVersion) {
  auto run = RunToEnd({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  // Compared whole, so any further output on stdout fails the test.
  EXPECT_EQ(run.out, std::string("quintara-emulator ") + QUINTARA_PACKAGE_VERSION + "\n");
}

// Names are compared as text. Without the padding to six digits "job-10000" would sort before
// "job-9999"; with it "job-009999" comes before "job-010000".
TEST(Emulator, JobNamesSortInJobOrderPastTenThousand) {
  EXPECT_EQ(emulator::JobName(1), "job-000001");
  EXPECT_LT(emulator::JobName(9999), emulator::JobName(10000));
  EXPECT_LT(emulator::JobName(20006), emulator::JobName(999999));
}

TEST(Emulator, BadOptionsAreRefusedWithExitCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--status", "256"},
      {"--label-status", "x"},
      {"--ribbon", "2"},
      {"--listen", "127.0.0.1"},
      {"--listen", "127.0.0.1:70000"},
      {"--status"},
      {"--firmware-fail=yes"},
      {"--memory-budget", "0"},
      {"--memory-budget", "-5"},
      {"--memory-budget", "1.5"},
      {"--idle-timeout", "x"},
      {"--idle-timeout", "1000001"},
      {"--render-threads", "0"},
      {"--render-threads", "65"},
  };
  for (const auto& args : cases) {
    auto run = RunToEnd(args);
    EXPECT_EQ(run.exitCode, 2) << args[0];
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST(Emulator, AddressInUseIsReportedWithExitCodeOne) {
  // Must stay alive through the second run, because it is what holds the port.
  EmulatorProcess first;
  ASSERT_NE(first.port(), 0) << first.StartError();
  auto run = RunToEnd({"--listen", "127.0.0.1:" + std::to_string(first.port())});
  // Differs from the 2 for bad options: the command line is valid here and only the listening
  // fails.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot listen"), std::string::npos) << run.err;
}

}  // namespace
