// Network printers that fail in the middle of things: a reset during a long
// job, a printer that stops reading while jobs keep coming, and printers
// whose answers come late or in pieces. (A refused connect, a connect that
// never completes and a reset between writes are in tests/net.)
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <future>
#include <string>

#include "faults/answering_printer.h"
#include "net/loopback_server.h"
#include "net/net_helpers.h"
#include "support/bytes.h"

namespace quintara::testing {
namespace {

// Job `index` of `size` bytes: every byte tells which job and where, so a
// lost, repeated or reordered piece shows.
Bytes Job(std::size_t index, std::size_t size) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i)
    out[i] = static_cast<std::uint8_t>((index * 131 + i * 7 + (i >> 8)) & 0xFF);
  return out;
}

int Open(const Handle& handle, const std::string& portString, bool synchronous) {
  const std::u16string text = Wide(portString);
  return synchronous ? OpenPortSync(handle, text.c_str()) : OpenPort(handle, text.c_str());
}

class ResetMidJob : public ::testing::TestWithParam<bool> {};

TEST_P(ResetMidJob, TheWriteFailsTheProcessLivesAndWhatArrivedIsTheJobsStart) {
  // A send without MSG_NOSIGNAL on the reset connection would end the test
  // program with SIGPIPE.
  auto previous = std::signal(SIGPIPE, SIG_DFL);
  // A slow reader, so the job is still going out when the printer resets.
  LoopbackServer server(LoopbackServer::Options{.receiveBuffer = 4096, .readChunk = 512});
  ASSERT_TRUE(server.ok()) << server.error();
  Handle handle;
  ASSERT_EQ(Open(handle, NetString(server.port()), GetParam()), QUINTARA_OK);
  ASSERT_TRUE(server.WaitForClients(1));

  const Bytes job = Job(0, 16 << 20);
  auto write = std::async(std::launch::async, [&] {
    return WriteData(handle, job.data(), static_cast<int>(job.size()));
  });
  ASSERT_TRUE(server.WaitForBytes(64 * 1024));
  server.ResetClient();
  ASSERT_EQ(write.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(write.get(), QUINTARA_ERROR_WRITE);

  const Bytes received = server.Received();
  ASSERT_LT(received.size(), job.size());
  EXPECT_TRUE(SameBytes(received, Bytes(job.begin(), job.begin() + received.size())));
  EXPECT_EQ(ClosePort(handle), QUINTARA_OK);
  std::signal(SIGPIPE, previous);
}

INSTANTIATE_TEST_SUITE_P(Modes, ResetMidJob, ::testing::Values(false, true), [](const auto& info) {
  return info.param ? "Synchronous" : "Asynchronous";
});

// Reads everything the peer sends until it closes the connection.
Bytes ReadToEnd(int fd, std::chrono::milliseconds limit) {
  Bytes got;
  const auto end = std::chrono::steady_clock::now() + limit;
  std::uint8_t chunk[65536];
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    got.insert(got.end(), chunk, chunk + n);
  }
  return got;
}

TEST(StopsReading, AsynchronousJobsFailAfterTheStallWaitAndNoneIsReportedSentThatWasNot) {
  // The printer accepts and then takes nothing: the socket buffers fill,
  // and the job that finds no room for the stall wait fails. Afterwards the
  // printer reads again (the library has closed, the system still delivers
  // what it holds): every job reported sent must be there, whole and in
  // order, and nothing of a later job may come before them.
  const int listener = BindLoopback(0, 4096);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  Handle handle;
  ASSERT_EQ(Open(handle, NetString(LocalPort(listener)), false), QUINTARA_OK);
  const int printer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(printer, 0);

  constexpr std::size_t kJobBytes = 16 * 1024;
  constexpr std::size_t kMostJobs = 4096;  // 64 MiB: far more than any socket holds
  std::vector<Bytes> jobs;
  int failure = QUINTARA_OK;
  Stopwatch lastJob;
  while (jobs.size() < kMostJobs) {
    jobs.push_back(Job(jobs.size(), kJobBytes));
    lastJob = Stopwatch();
    failure = WriteData(handle, jobs.back().data(), static_cast<int>(kJobBytes));
    if (failure != QUINTARA_OK) break;
  }
  ASSERT_EQ(failure, QUINTARA_ERROR_WRITE);
  EXPECT_GE(lastJob.Seconds(), 2.9);  // it waited for room before giving up
  EXPECT_LT(lastJob.Seconds(), 10.0);
  const std::size_t sent = jobs.size() - 1;  // every job before the failed one
  ASSERT_GT(sent, 0u);

  EXPECT_EQ(ClosePort(handle), QUINTARA_OK);
  const Bytes received = ReadToEnd(printer, 20s);
  ::close(printer);
  ::close(listener);

  Bytes reported;
  for (std::size_t i = 0; i < sent; ++i)
    reported.insert(reported.end(), jobs[i].begin(), jobs[i].end());
  ASSERT_GE(received.size(), reported.size()) << "jobs reported sent did not arrive";
  EXPECT_TRUE(SameBytes(Bytes(received.begin(), received.begin() + reported.size()), reported));
  // Past them, at most the start of the failed job.
  const Bytes rest(received.begin() + reported.size(), received.end());
  ASSERT_LE(rest.size(), kJobBytes);
  EXPECT_TRUE(SameBytes(rest, Bytes(jobs.back().begin(), jobs.back().begin() + rest.size())));
}

// Queries against printers that take their time.
const Bytes kStateRequest = B({DLE, 0x04, 0x01});
const Bytes kLabelStatusRequest =
    B({ESC, '!', 'e', 'x', 'i', 't', CR, LF, '~', '!', 'E', ESC, '!', '?'});
const Bytes kSerialRequest = Cat({S("DIGNOSTIC DIGREPORT REPSERIAL\r\n"), B({0})});
const Bytes kNameRequest = S("DIGNOSTIC DIGREPORT REPNETNAME\r\nOUT \"WEND\"\r\n");

// A handle opened asynchronously on `printer`.
class QueryOn {
 public:
  explicit QueryOn(const AnsweringPrinter& printer) {
    EXPECT_TRUE(printer.ok());
    EXPECT_EQ(Open(handle_, printer.PortString(), false), QUINTARA_OK);
  }
  const Handle& handle() const { return handle_; }

 private:
  Handle handle_;
};

TEST(LateAnswers, StatusQueriesPairEachAnswerWithItsRequest) {
  // Each answer comes a second after its request, well within a read's wait
  // of over 3 s. The query drains the answer to its first request, so the
  // value is the answer to the second.
  AnsweringPrinter printer({
      {kStateRequest, {{{1000ms, B({0x11})}}, {{1000ms, B({0x12})}}}},
      {kLabelStatusRequest, {{{1000ms, B({0x00, 0x21})}}, {{1000ms, B({0x00, 0x22})}}}},
  });
  QueryOn query(printer);
  int state = 1;
  EXPECT_EQ(GetPrinterState(query.handle(), &state), QUINTARA_OK);
  EXPECT_EQ(state, 0x12);
  int status = -1;
  EXPECT_EQ(CPCL_GetPrinterStatus(query.handle(), &status), QUINTARA_OK);
  EXPECT_EQ(status, 0x22);
}

TEST(AnswersInPieces, AReportReplyIsGatheredAcrossReads) {
  // The frame comes late and in four pieces with gaps between them; the
  // report reads until it has the end marker.
  AnsweringPrinter printer({{kNameRequest,
                             {{{500ms, S("WSTART\r\nAB")},
                               {300ms, S("CDE1")},
                               {300ms, S("0:Front desk")},
                               {300ms, S("\r\nWEND\r\n")}}}}});
  QueryOn query(printer);
  char value[100] = {};
  EXPECT_EQ(ZPL_GetPrinterName(query.handle(), value), QUINTARA_OK);
  EXPECT_STREQ(value, "Front desk");
}

TEST(AnswersInPieces, TheSerialNumberTakesWhatArrivedWithinItsWait) {
  // Both pieces arrive during the query's 200 ms sleep, so its one read
  // finds them together.
  AnsweringPrinter printer({{kSerialRequest, {{{0ms, S("SN:QE00")}, {30ms, S("000042\r\n")}}}}});
  QueryOn query(printer);
  char serial[59] = {};
  EXPECT_EQ(TSPL_GetSN(query.handle(), serial), QUINTARA_OK);
  EXPECT_STREQ(serial, "QE00000042\r");
}

}  // namespace
}  // namespace quintara::testing
