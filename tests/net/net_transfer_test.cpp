// Writing to and reading from a network port on loopback, in both modes.
#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <string>

#include "net/loopback_server.h"
#include "net/net_helpers.h"
#include "ports/net_port.h"
#include "support/bytes.h"

namespace quintara::testing {
namespace {

// Bytes that show any loss, repeat or reordering (no short period).
Bytes Pattern(std::size_t size) {
  Bytes out(size);
  std::uint32_t x = 0x12345678u;
  for (auto& b : out) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(x >> 24);
  }
  return out;
}

// A handle connected to `server` in the given mode, the connection accepted.
void Connect(const Handle& handle, LoopbackServer& server, bool synchronous) {
  std::u16string text = Wide(NetString(server.port()));
  const std::size_t before = server.clients();
  ASSERT_EQ(synchronous ? OpenPortSync(handle, text.c_str()) : OpenPort(handle, text.c_str()),
            QUINTARA_OK);
  ASSERT_TRUE(server.WaitForClients(before + 1));
}

class NetTransfer : public ::testing::TestWithParam<bool> {};

// Many times the socket's send buffer (1 MiB, which Linux doubles), so the
// sender meets a full buffer again and again.
constexpr std::size_t kBulkBytes = 8u << 20;

// A slow reader: a small receive window and small reads keep the sender's
// buffer full, so writes go out in partial sends with waits for room.
LoopbackServer::Options SlowReader() {
  return LoopbackServer::Options{.receiveBuffer = 4096, .readChunk = 64};
}

TEST_P(NetTransfer, BulkWriteReachesASlowReaderIntact) {
  LoopbackServer server(SlowReader());
  ASSERT_TRUE(server.ok()) << server.error();
  Handle handle;
  Connect(handle, server, GetParam());
  const Bytes data = Pattern(kBulkBytes);
  EXPECT_EQ(WriteData(handle, data.data(), static_cast<int>(data.size())), QUINTARA_OK);
  ASSERT_TRUE(server.WaitForBytes(data.size(), 20s));
  EXPECT_TRUE(SameBytes(server.Received(), data));
}

// One port Write far larger than WriteData's 256-byte chunks: the socket
// takes it in pieces, and every piece must follow the one before.
TEST_P(NetTransfer, OneLargePortWriteIsHandedOverWhole) {
  LoopbackServer server(SlowReader());
  ASSERT_TRUE(server.ok()) << server.error();
  NetPort port;
  const std::u16string text = Wide(NetString(server.port()));
  ASSERT_EQ(GetParam() ? port.OpenSync(text) : port.Open(text), QUINTARA_OK);
  const Bytes data = Pattern(kBulkBytes);
  EXPECT_EQ(port.Write(data.data(), static_cast<int>(data.size())), QUINTARA_OK);
  ASSERT_TRUE(server.WaitForBytes(data.size(), 20s));
  EXPECT_TRUE(SameBytes(server.Received(), data));
}

TEST_P(NetTransfer, ReadReturnsDataAsSoonAsItArrives) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  Handle handle;
  Connect(handle, server, GetParam());
  const Bytes reply = Cat({B({DLE, 0x04}), S("status")});
  Stopwatch watch;
  auto read = std::async(std::launch::async, [&] {
    std::uint8_t buffer[64] = {};
    int n = ReadData(handle, buffer, sizeof buffer);
    return n > 0 ? Bytes(buffer, buffer + n) : Bytes{};
  });
  const bool sent = server.Send(reply);
  if (!sent) server.CloseClient();  // so that a blocking read still ends
  EXPECT_TRUE(sent);
  EXPECT_TRUE(SameBytes(read.get(), reply));
  EXPECT_LT(watch.Seconds(), 2.0);
}

TEST_P(NetTransfer, ReplyLongerThanTheBufferComesInSeveralReads) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  Handle handle;
  Connect(handle, server, GetParam());
  const Bytes reply = S("0123456789");
  ASSERT_TRUE(server.Send(reply));
  Bytes got;
  std::uint8_t buffer[4];
  while (got.size() < reply.size()) {
    int n = ReadData(handle, buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    ASSERT_LE(n, 4);
    got.insert(got.end(), buffer, buffer + n);
  }
  EXPECT_TRUE(SameBytes(got, reply));
}

TEST_P(NetTransfer, ReadAfterThePrinterClosedReturnsZeroAtOnce) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  Handle handle;
  Connect(handle, server, GetParam());
  server.CloseClient();
  std::uint8_t buffer[8];
  Stopwatch watch;
  EXPECT_EQ(ReadData(handle, buffer, sizeof buffer), 0);
  EXPECT_LT(watch.Seconds(), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, NetTransfer, ::testing::Values(false, true), [](const auto& info) {
  return info.param ? "Synchronous" : "Asynchronous";
});

TEST(NetRead, AsynchronousReadWithoutDataGivesUpAfterThreeToFourSeconds) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  Handle handle;
  Connect(handle, server, false);
  std::uint8_t buffer[8];
  Stopwatch watch;
  EXPECT_EQ(ReadData(handle, buffer, sizeof buffer), QUINTARA_ERROR_ARGUMENT);
  const double seconds = watch.Seconds();
  EXPECT_GE(seconds, 3.0);
  EXPECT_LE(seconds, 4.2);
}

TEST(NetWrite, StuckPrinterFailsTheWriteAfterTheStallLimit) {
  // The printer accepts the connection but never reads: once both socket
  // buffers are full the write waits 3000 ms for room, then fails.
  LoopbackServer server(LoopbackServer::Options{.receiveBuffer = 4096, .reading = false});
  ASSERT_TRUE(server.ok()) << server.error();
  Handle handle;
  Connect(handle, server, false);
  const Bytes data = Pattern(16 << 20);
  Stopwatch watch;
  EXPECT_EQ(WriteData(handle, data.data(), static_cast<int>(data.size())), QUINTARA_ERROR_WRITE);
  const double seconds = watch.Seconds();
  EXPECT_GE(seconds, 2.9);
  EXPECT_LT(seconds, 10.0);
}

TEST(NetWrite, ResetPrinterFailsTheWriteWithoutSigpipe) {
  // With SIGPIPE at its default action a send without MSG_NOSIGNAL on the
  // broken connection would end this test program.
  auto previous = std::signal(SIGPIPE, SIG_DFL);
  for (bool synchronous : {false, true}) {
    SCOPED_TRACE(synchronous ? "synchronous" : "asynchronous");
    LoopbackServer server;
    ASSERT_TRUE(server.ok()) << server.error();
    Handle handle;
    Connect(handle, server, synchronous);
    const Bytes data = S("before");
    ASSERT_EQ(WriteData(handle, data.data(), 6), QUINTARA_OK);
    ASSERT_TRUE(server.WaitForBytes(6));
    server.ResetClient();
    // The read sees the reset (the error is consumed there), so the next
    // sends meet a closed pipe.
    std::uint8_t buffer[8];
    EXPECT_LT(ReadData(handle, buffer, sizeof buffer), 0);
    EXPECT_EQ(WriteData(handle, data.data(), 6), QUINTARA_ERROR_WRITE);
    EXPECT_EQ(WriteData(handle, data.data(), 6), QUINTARA_ERROR_WRITE);
  }
  std::signal(SIGPIPE, previous);
}

}  // namespace
}  // namespace quintara::testing
