// The emulator against demanding peers, as a running process: previews drawn
// while queries are answered, one memory total for every preview, descriptors
// that run short, two downloads of one name at once, and log lines that no
// peer can forge. Limits are set in the emulator's process before it starts.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <quintara/render.h>

#include "emulator_process.h"
#include "requests.h"
#include "support/bytes.h"

// Built with a sanitizer (the emulator is built alike).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define EMULATOR_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define EMULATOR_TEST_SANITIZED 1
#endif
#endif
#ifdef EMULATOR_TEST_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace {

using namespace emulator_test;
using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;
using quintara::testing::SameBytes;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The time from connecting to the status byte on a fresh connection, or
// nullopt when no answer came within `limit`.
std::optional<Clock::duration> StatusRoundTrip(int port, std::chrono::milliseconds limit) {
  const auto start = Clock::now();
  Client client(port);
  if (!client.connected() || !client.Send(kStatusRequest)) return std::nullopt;
  if (client.Receive(1, limit).size() != 1) return std::nullopt;
  return Clock::now() - start;
}

// A job that takes the renderer more than a second within its bounds, and
// little memory: as many labels as it draws, each with 60 QR codes (about
// 470 KB of ZPL).
Bytes HeavyJob() {
  std::string label = "^XA^PW1024^LL1024";
  for (int i = 0; i < 60; ++i) label += "^FO0,0^BQN,2,3^FDHA," + std::string(100, 'A') + "^FS";
  label += "^XZ";
  std::string zpl;
  for (int i = 0; i < quintara::render::kMaxPages; ++i) zpl += label;
  return S(zpl);
}

// Sends `job` on a connection of its own and closes it.
void SendJob(int port, const Bytes& job) {
  Client client(port);
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(client.Send(job));
}

std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    names.insert(entry.path().filename().string());
  return names;
}

// Every byte of the log is printable ASCII or a line end.
testing::AssertionResult LogIsPlainText(const std::string& log) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    const auto c = static_cast<unsigned char>(log[i]);
    if (c != '\n' && (c < 0x20 || c >= 0x7F))
      return testing::AssertionFailure()
             << "byte " << static_cast<int>(c) << " at " << i << " in:\n"
             << log;
  }
  return testing::AssertionSuccess();
}

// --- Previews are drawn beside the serving loop -----------------------------

TEST(EmulatorPreviews, StatusIsAnsweredWhileHeavyJobsAreDrawn) {
  TempDir dir;
  EmulatorProcess emu({"--render", dir.path()});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  const Bytes job = HeavyJob();
  for (int i = 0; i < 6; ++i) SendJob(emu.port(), job);
  ASSERT_TRUE(emu.WaitForLog("job-000006 from")) << emu.Log();
  for (int i = 0; i < 5; ++i) {
    auto took = StatusRoundTrip(emu.port(), 1000ms);
    ASSERT_TRUE(took) << "query " << i << " unanswered within 1 s\n" << emu.Log();
  }
  // Six such jobs keep the renderer busy well past these queries;
  // otherwise they no longer show whether drawing holds up answers.
  EXPECT_EQ(emu.Log().find("job-000006: preview"), std::string::npos)
      << "the jobs were drawn before the queries were made\n"
      << emu.Log();
  // And they are drawn all the same.
  EXPECT_TRUE(emu.WaitForLog("job-000001: preview " + dir.File("job-000001-1.png"), 180s))
      << emu.Log();
}

TEST(EmulatorPreviews, StopDrawsQueuedPreviewsAndExitsZero) {
  TempDir dir;
  EmulatorProcess emu({"--render", dir.path()});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  for (int i = 0; i < 4; ++i) SendJob(emu.port(), S("receipt " + std::to_string(i) + "\n"));
  ASSERT_TRUE(emu.WaitForLog("job-000004 from")) << emu.Log();
  EXPECT_EQ(emu.Stop(SIGTERM), 0) << emu.Log();
  for (const char* page :
       {"job-000001-1.png", "job-000002-1.png", "job-000003-1.png", "job-000004-1.png"}) {
    EXPECT_TRUE(std::filesystem::exists(dir.File(page))) << page << "\n" << emu.Log();
  }
  // Nothing half-written is left.
  for (const auto& name : FileNames(dir.path())) EXPECT_NE(name[0], '.') << name;
}

// A stop does not wait for a backlog of slow previews: what has not been
// drawn by then is said and left, and the process still exits with 0.
TEST(EmulatorPreviews, StopWithABacklogOfHeavyJobsEndsInTime) {
  TempDir dir, out;
  EmulatorProcess emu({"--render", dir.path(), "--out", out.path()});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  const Bytes job = HeavyJob();
  // More than the drawing threads get through before a stop gives up.
  constexpr int kJobs = 24;
  for (int i = 0; i < kJobs; ++i) SendJob(emu.port(), job);
  ASSERT_TRUE(emu.WaitForLog("job-000024 from")) << emu.Log();
  const auto start = Clock::now();
  EXPECT_EQ(emu.Stop(SIGTERM), 0) << emu.Log();
  EXPECT_LT(Clock::now() - start, 10s);
  EXPECT_NE(emu.Log().find("job-000024: preview not drawn: the emulator stopped"),
            std::string::npos)
      << emu.Log();
  // The jobs themselves are all recorded.
  for (int i = 1; i <= kJobs; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "job-%06d.bin", i);
    EXPECT_TRUE(SameBytes(ReadFileBytes(out.File(name)), job)) << name;
  }
}

// --- One memory total for every preview -------------------------------------

TEST(EmulatorMemory, JobBeyondTheBudgetIsRecordedWholeWithoutPreview) {
  TempDir render, out;
  EmulatorProcess emu({"--render", render.path(), "--out", out.path(), "--memory-budget", "4"});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  // Zero bytes draw quickly as a receipt of nothing.
  const Bytes big(6u << 20, 0), small = Cat({Bytes(1u << 20, 0), S("small\n")});
  SendJob(emu.port(), big);
  ASSERT_TRUE(emu.WaitForLog("job-000001: no preview")) << emu.Log();
  EXPECT_NE(emu.Log().find("memory budget"), std::string::npos) << emu.Log();
  EXPECT_TRUE(SameBytes(ReadFileBytes(out.File("job-000001.bin")), big));
  // Its share was given back: a job within the budget is drawn.
  SendJob(emu.port(), small);
  EXPECT_TRUE(emu.WaitForLog("job-000002: preview " + render.File("job-000002-1.png")))
      << emu.Log();
  EXPECT_TRUE(SameBytes(ReadFileBytes(out.File("job-000002.bin")), small));
}

// A pattern that tells the jobs apart and whose preview is quick to draw:
// zero bytes with the job's letter every 64 KiB.
void FillPattern(Bytes& chunk, std::size_t offset, int job) {
  std::fill(chunk.begin(), chunk.end(), 0);
  for (std::size_t i = 0; i < chunk.size(); ++i)
    if ((offset + i) % 65536 == 0) chunk[i] = static_cast<std::uint8_t>('A' + job);
}

TEST(EmulatorMemory, LargeJobsUnderAnAddressSpaceLimitAreAllRecorded) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory does not fit under RLIMIT_AS";
  constexpr int kJobs = 24;
  constexpr std::size_t kJobBytes = 40u << 20, kChunk = 1u << 20;
  TempDir render, out;
  EmulatorProcess emu({"--render", render.path(), "--out", out.path()},
                      ProcessLimits{.addressSpace = rlim_t{1} << 30, .openFiles = std::nullopt});
  ASSERT_NE(emu.port(), 0) << emu.StartError();

  // Each connection is accepted before the next is made, so job k + 1 is
  // connection k; all of them send every byte and stay open.
  std::vector<std::unique_ptr<Client>> clients;
  for (int k = 0; k < kJobs; ++k) {
    clients.push_back(std::make_unique<Client>(emu.port()));
    ASSERT_TRUE(clients[k]->Send(kStatusRequest));
    ASSERT_EQ(clients[k]->Receive(1).size(), 1u) << emu.Log();
  }
  std::vector<std::thread> senders;
  std::atomic<int> failed{0};
  for (int k = 0; k < kJobs; ++k) {
    senders.emplace_back([&, k] {
      Bytes chunk(kChunk);
      for (std::size_t sent = 0; sent < kJobBytes; sent += kChunk) {
        FillPattern(chunk, sent, k);
        if (!clients[k]->Send(chunk)) {
          ++failed;
          return;
        }
      }
    });
  }
  for (auto& t : senders) t.join();
  ASSERT_EQ(failed.load(), 0) << emu.Log();
  // Every byte is in the emulator once a query behind them is answered.
  for (int k = 0; k < kJobs; ++k) {
    ASSERT_TRUE(clients[k]->Send(kStatusRequest));
    ASSERT_EQ(clients[k]->Receive(1, 60s).size(), 1u) << "job " << k + 1 << "\n" << emu.Log();
  }
  EXPECT_TRUE(StatusRoundTrip(emu.port(), 5000ms)) << emu.Log();
  ASSERT_TRUE(emu.Running()) << emu.Log();

  for (auto& c : clients) c->Close();
  for (int k = 1; k <= kJobs; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "job-%06d from", k);
    ASSERT_TRUE(emu.WaitForLog(name, 60s)) << emu.Log();
  }
  EXPECT_EQ(emu.Log().find("not recorded"), std::string::npos) << emu.Log();
  EXPECT_TRUE(emu.Running()) << emu.Log();
  for (int k = 0; k < kJobs; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "job-%06d.bin", k + 1);
    std::ifstream file(out.File(name), std::ios::binary);
    Bytes expected(kChunk), got(kChunk);
    std::size_t offset = 0;
    // The status request, then the pattern, then the second request.
    Bytes head(kStatusRequest.size());
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    ASSERT_TRUE(SameBytes(head, kStatusRequest)) << name;
    for (; offset < kJobBytes; offset += kChunk) {
      FillPattern(expected, offset, k);
      file.read(reinterpret_cast<char*>(got.data()), static_cast<std::streamsize>(kChunk));
      ASSERT_EQ(static_cast<std::size_t>(file.gcount()), kChunk) << name << " at " << offset;
      ASSERT_TRUE(got == expected) << name << " differs in the mebibyte at " << offset;
    }
    Bytes tail(kStatusRequest.size() + 1);
    file.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    ASSERT_EQ(static_cast<std::size_t>(file.gcount()), kStatusRequest.size()) << name;
  }
  EXPECT_EQ(emu.Stop(SIGTERM), 0) << emu.Log();
}

// --- Descriptors ------------------------------------------------------------

TEST(EmulatorDescriptors, SilentConnectionIsClosedAfterTheIdleTimeAndRecorded) {
  TempDir out;
  EmulatorProcess emu({"--out", out.path(), "--idle-timeout", "1"});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  Client client(emu.port());
  ASSERT_TRUE(client.Send(Cat({S("half a job"), kStatusRequest})));
  ASSERT_EQ(client.Receive(1).size(), 1u);
  // The time-out is the behaviour here: waited for, with room to spare.
  EXPECT_TRUE(client.WaitClosed(10s)) << emu.Log();
  ASSERT_TRUE(emu.WaitForLog("job-000001 from")) << emu.Log();
  EXPECT_NE(emu.Log().find("nothing received for 1 s"), std::string::npos) << emu.Log();
  EXPECT_TRUE(
      SameBytes(ReadFileBytes(out.File("job-000001.bin")), Cat({S("half a job"), kStatusRequest})));
}

TEST(EmulatorDescriptors, NewClientsAreServedWhileIdleConnectionsHoldTheLimit) {
  TempDir out;
  EmulatorProcess emu({"--out", out.path()},
                      ProcessLimits{.addressSpace = std::nullopt, .openFiles = 256});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  // Half of them send nothing, half one byte: few enough to count as idle.
  std::vector<std::unique_ptr<Client>> idle;
  for (int i = 0; i < 200; ++i) {
    idle.push_back(std::make_unique<Client>(emu.port()));
    ASSERT_TRUE(idle.back()->connected()) << i;
    if (i % 2 == 1) {
      ASSERT_TRUE(idle.back()->Send(S("x")));
    }
  }
  EXPECT_TRUE(StatusRoundTrip(emu.port(), 5000ms)) << emu.Log();

  constexpr int kShortJobs = 40;
  // Jobs kept as strings: GCC 12 at -O3 warns falsely (-Wstringop-overread)
  // inside the ordering of byte vectors.
  const auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
  std::set<std::string> sent;
  for (int i = 0; i < kShortJobs; ++i) {
    const Bytes job = Cat({S("short job " + std::to_string(i) + "\n"), kStatusRequest});
    Client client(emu.port());
    ASSERT_TRUE(client.Send(job));
    ASSERT_EQ(client.Receive(1).size(), 1u) << "short job " << i << "\n" << emu.Log();
    sent.insert(text(job));
  }
  EXPECT_EQ(emu.Stop(SIGTERM), 0) << emu.Log();
  EXPECT_EQ(emu.Log().find("not recorded"), std::string::npos) << emu.Log();
  // Every job is recorded: those closed to make room with what they had sent.
  std::set<std::string> recorded;
  int bytes = 0;
  for (const auto& name : FileNames(out.path())) {
    Bytes job = ReadFileBytes(out.File(name));
    if (sent.count(text(job)) != 0) recorded.insert(text(job));
    if (job == S("x")) ++bytes;
  }
  EXPECT_EQ(recorded.size(), sent.size()) << emu.Log();
  EXPECT_EQ(bytes, 100) << emu.Log();
}

// --- Downloads of one name --------------------------------------------------

Bytes DownloadHeader(const std::string& name, std::size_t size) {
  return S("DOWNLOAD F,\"" + name + "\"," + std::to_string(size) + ",");
}

TEST(EmulatorDownloads, TwoDownloadsOfOneNameAtOnceLeaveTheLastWhole) {
  TempDir out;
  EmulatorProcess emu({"--out", out.path()});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  constexpr std::size_t kSize = 200000, kHalf = kSize / 2;
  const Bytes a(kSize, 'A'), b(kSize, 'B'), c(kSize, 'C');
  const auto half = [](const Bytes& data, bool first) {
    return first ? Bytes(data.begin(), data.begin() + kHalf)
                 : Bytes(data.begin() + kHalf, data.end());
  };
  Client first(emu.port()), second(emu.port()), cut(emu.port());
  // Both are part-way in before either ends; the first to end is the first
  // stored, the second replaces it.
  ASSERT_TRUE(first.Send(Cat({DownloadHeader("font.ttf", kSize), half(a, true)})));
  ASSERT_TRUE(emu.WaitForLog("job-000001: download \"font.ttf\", 200000 bytes: receiving"));
  ASSERT_TRUE(second.Send(Cat({DownloadHeader("font.ttf", kSize), half(b, true)})));
  ASSERT_TRUE(emu.WaitForLog("job-000002: download \"font.ttf\", 200000 bytes: receiving"));
  ASSERT_TRUE(cut.Send(Cat({DownloadHeader("font.ttf", kSize), half(c, true)})));
  ASSERT_TRUE(emu.WaitForLog("job-000003: download \"font.ttf\", 200000 bytes: receiving"));
  ASSERT_TRUE(first.Send(half(a, false)));
  ASSERT_TRUE(emu.WaitForLog("job-000001: download \"font.ttf\", 200000 bytes, stored"))
      << emu.Log();
  EXPECT_TRUE(SameBytes(ReadFileBytes(out.File("flash/font.ttf")), a));
  ASSERT_TRUE(second.Send(half(b, false)));
  ASSERT_TRUE(emu.WaitForLog("job-000002: download \"font.ttf\", 200000 bytes, stored"))
      << emu.Log();
  // A download cut short changes nothing.
  cut.Close();
  ASSERT_TRUE(emu.WaitForLog("job-000003 from")) << emu.Log();
  EXPECT_TRUE(SameBytes(ReadFileBytes(out.File("flash/font.ttf")), b));
  EXPECT_EQ(FileNames(out.File("flash")), std::set<std::string>{"font.ttf"});
}

// --- Log lines --------------------------------------------------------------

struct PeerTextCase {
  const char* name;
  std::string fileName;  // a download's name, as the peer sends it
  std::string logged;    // how the log shows it
};

void PrintTo(const PeerTextCase& c, std::ostream* os) {
  *os << c.name;
}

const PeerTextCase kPeerTexts[] = {
    {"newline", "a\nb", "\"a\\nb\""},
    {"forged_line", "x\njob-000099 from 10.0.0.1:9: 0 bytes, recorded to passwd\n",
     "\"x\\njob-000099 from 10.0.0.1:9: 0 bytes, recorded to passwd\\n\""},
    {"terminal_escape", "\x1B[2Jred\r", "\"\\x1B[2Jred\\r\""},
    {"backslash_and_high_bytes", "c:\\f\xC3\xA9", "\"c:\\\\f\\xC3\\xA9\""},
};

class PeerTextTest : public ::testing::TestWithParam<PeerTextCase> {};

TEST_P(PeerTextTest, DownloadNameIsLoggedEscapedAndStoredAsSent) {
  const auto& c = GetParam();
  TempDir out;
  EmulatorProcess emu({"--out", out.path()});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  Client client(emu.port());
  ASSERT_TRUE(client.Send(Cat({DownloadHeader(c.fileName, 3), S("xyz")})));
  ASSERT_TRUE(emu.WaitForLog("download " + c.logged + ", 3 bytes, stored as ")) << emu.Log();
  client.Close();
  ASSERT_TRUE(emu.WaitForLog("job-000001 from")) << emu.Log();
  EXPECT_TRUE(LogIsPlainText(emu.Log()));
  EXPECT_EQ(emu.Log().find("\njob-000099"), std::string::npos) << emu.Log();
  EXPECT_TRUE(SameBytes(ReadFileBytes(out.File("flash/" + c.fileName)), S("xyz")));
}

INSTANTIATE_TEST_SUITE_P(EmulatorLog, PeerTextTest, ::testing::ValuesIn(kPeerTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// What the renderer names from a job (a command as the job spells it) is
// peer text too.
TEST(EmulatorLog, PreviewNotesAreLoggedEscaped) {
  TempDir render;
  EmulatorProcess emu({"--render", render.path()});
  ASSERT_NE(emu.port(), 0) << emu.StartError();
  SendJob(emu.port(), S("^XA^\x1B\x07\n^Q\xFF\x01^FO10,10^FDok^FS^XZ"));
  ASSERT_TRUE(emu.WaitForLog("job-000001: preview")) << emu.Log();
  EXPECT_TRUE(LogIsPlainText(emu.Log()));
}

}  // namespace
