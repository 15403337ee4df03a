// Opening network ports on loopback: the fields of the port string, their
// defaults, and connects that are refused or never complete.
#include <gtest/gtest.h>
#include <poll.h>

#include <string>
#include <thread>
#include <vector>

#include "net/black_hole.h"

#include "net/loopback_server.h"
#include "net/net_helpers.h"
#include "ports/net_port.h"
#include "support/bytes.h"

namespace quintara::testing {
namespace {

enum class Opener { kOpenPort, kPortOpen, kOpenPortSync };

int OpenWith(Opener how, PrinterHandle handle, const std::string& text) {
  switch (how) {
    case Opener::kOpenPort: return OpenPort(handle, Wide(text).c_str());
    case Opener::kPortOpen: return PortOpen(handle, text.c_str());
    case Opener::kOpenPortSync: return OpenPortSync(handle, Wide(text).c_str());
  }
  return -100;
}

TEST(NetOpen, PortStringFieldsReachTheListener) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  const int p = server.port();
  struct Case {
    const char* what;
    std::string text;
    Opener how;
  };
  const Case cases[] = {
      {"address and port", NetString(p), Opener::kOpenPort},
      {"UTF-8 string", NetString(p), Opener::kPortOpen},
      {"synchronous", NetString(p), Opener::kOpenPortSync},
      {"prefix in lower case", "net,127.0.0.1," + std::to_string(p), Opener::kOpenPort},
      {"trailing comma", NetString(p) + ",", Opener::kOpenPort},
      {"further fields ignored", NetString(p) + ",x,y", Opener::kOpenPort},
      {"white space and plus sign", "NET,127.0.0.1, \t+" + std::to_string(p), Opener::kOpenPort},
      {"digits end the number", NetString(p) + "abc", Opener::kOpenPort},
      {"low 16 bits only", NetString(p + 65536), Opener::kOpenPort},
      {"negative value wraps", NetString(p - 65536), Opener::kOpenPortSync},
  };
  std::size_t accepted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.text);
    Handle handle;
    ASSERT_EQ(OpenWith(c.how, handle, c.text), QUINTARA_OK);
    EXPECT_TRUE(server.WaitForClients(++accepted));
    const Bytes hello = S("hi");
    EXPECT_EQ(WriteData(handle, hello.data(), 2), QUINTARA_OK);
    EXPECT_TRUE(server.WaitForBytes(2));
    EXPECT_TRUE(SameBytes(server.Received(), hello));
    EXPECT_EQ(ClosePort(handle), QUINTARA_OK);
    EXPECT_TRUE(server.WaitForPeerClosed());
  }
}

TEST(NetOpen, MalformedPortStringsAreRefused) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  const std::string p = std::to_string(server.port());
  struct Case {
    std::string text;
    int expected;
  };
  const Case cases[] = {
      {"NET,", QUINTARA_ERROR_ARGUMENT},
      {"NET,127.0.0.1,abc", QUINTARA_ERROR_ARGUMENT},
      {"NET,127.0.0.1,,", QUINTARA_ERROR_ARGUMENT},  // empty port field
      {"NET,127.0.0.1, -", QUINTARA_ERROR_ARGUMENT},
      {"NET,127.0.0.1,2147483648", QUINTARA_ERROR_ARGUMENT},
      {"NET,127.0.0.1,-2147483649", QUINTARA_ERROR_ARGUMENT},
      {"NET,127.0.0.1,99999999999999999999999", QUINTARA_ERROR_ARGUMENT},
      {"NET,," + p, QUINTARA_ERROR_DEVICE},  // empty address
      {"NET,localhost," + p, QUINTARA_ERROR_DEVICE},
      {"NET, 127.0.0.1," + p, QUINTARA_ERROR_DEVICE},
      {"NET,127.1," + p, QUINTARA_ERROR_DEVICE},
      {"NET,::1," + p, QUINTARA_ERROR_DEVICE},
      {"NET,127.0.0.256," + p, QUINTARA_ERROR_DEVICE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (Opener how : {Opener::kOpenPort, Opener::kOpenPortSync}) {
      Handle handle;
      EXPECT_EQ(OpenWith(how, handle, c.text), c.expected);
      // The port stays attached but holds no socket: its writes are lost
      // bytes and say so, its reads find nothing.
      std::uint8_t byte = 0x10;
      EXPECT_EQ(WriteData(handle, &byte, 1), QUINTARA_ERROR_WRITE);
      EXPECT_EQ(ReadData(handle, &byte, 1), QUINTARA_ERROR_ARGUMENT);
      EXPECT_EQ(ClosePort(handle), QUINTARA_OK);
    }
  }
  EXPECT_EQ(server.clients(), 0u);
}

// The default TCP port needs 127.0.0.1:9100 for itself.
TEST(NetOpen, DefaultPortIs9100) {
  LoopbackServer server(LoopbackServer::Options{.port = 9100});
  if (!server.ok()) GTEST_SKIP() << "127.0.0.1:9100 is not free (" << server.error() << ")";
  const char* texts[] = {"NET,127.0.0.1", "NET,127.0.0.1,", "NET,127.0.0.1,74636"};
  std::size_t accepted = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Handle handle;
    ASSERT_EQ(OpenPort(handle, Wide(text).c_str()), QUINTARA_OK);
    EXPECT_TRUE(server.WaitForClients(++accepted));
  }
}

TEST(NetOpen, RefusedConnectFailsAtOnce) {
  // A bound socket that does not listen: its port refuses connections and
  // nobody else can take it meanwhile.
  int bound = BindLoopback(0);
  ASSERT_GE(bound, 0);
  const std::string text = NetString(LocalPort(bound));
  for (Opener how : {Opener::kOpenPort, Opener::kOpenPortSync}) {
    Handle handle;
    Stopwatch watch;
    EXPECT_EQ(OpenWith(how, handle, text), QUINTARA_ERROR_DEVICE);
    EXPECT_LT(watch.Seconds(), 1.0);
  }
  ::close(bound);
}

// Both connect modes give up after the same 5 s: a synchronous open used to
// wait for the system's SYN retries, over two minutes.
class NeverCompletes : public ::testing::TestWithParam<Opener> {};

void ExpectGivesUpAfterFiveSeconds(Opener how, const std::string& portString) {
  Handle handle;
  Stopwatch watch;
  EXPECT_EQ(OpenWith(how, handle, portString), QUINTARA_ERROR_DEVICE);
  const double seconds = watch.Seconds();
  EXPECT_GE(seconds, 4.9);
  EXPECT_LT(seconds, 6.5);
}

TEST_P(NeverCompletes, ConnectToAFullListenQueueGivesUpAfterFiveSeconds) {
  // A listener with a backlog of 0 whose one queue place is taken by a
  // client nobody accepts: the kernel drops later SYNs, so those connects
  // stay pending.
  int listener = BindLoopback(0);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  const std::uint16_t port = LocalPort(listener);
  std::vector<int> fillers;
  for (int i = 0; i < 3; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (i == 0) {  // the queue is full once the first one is established
      pollfd entry{fd, POLLOUT, 0};
      ASSERT_EQ(::poll(&entry, 1, 5000), 1);
    }
    fillers.push_back(fd);
  }

  ExpectGivesUpAfterFiveSeconds(GetParam(), NetString(port));

  for (int fd : fillers) ::close(fd);
  ::close(listener);
}

TEST_P(NeverCompletes, ConnectIntoABlackHoleGivesUpAfterFiveSeconds) {
  BlackHoleNamespace hole;
  if (!hole.ok()) GTEST_SKIP() << hole.error();
  // Sockets belong to the namespace of the thread that creates them.
  std::thread inside([&] {
    if (!hole.Enter()) {
      ADD_FAILURE() << "cannot enter the namespace";
      return;
    }
    ExpectGivesUpAfterFiveSeconds(GetParam(),
                                  std::string("NET,") + BlackHoleNamespace::kAddress + ",9100");
  });
  inside.join();
}

INSTANTIATE_TEST_SUITE_P(Modes, NeverCompletes,
                         ::testing::Values(Opener::kOpenPort, Opener::kOpenPortSync),
                         [](const ::testing::TestParamInfo<Opener>& info) {
                           return info.param == Opener::kOpenPort ? "Asynchronous" : "Synchronous";
                         });

TEST(NetPortObject, NullPointersAndNoSocket) {
  NetPort port;
  std::uint8_t byte = 0;
  EXPECT_EQ(port.Write(nullptr, 1), QUINTARA_ERROR_ARGUMENT);
  EXPECT_EQ(port.Write(&byte, -1), QUINTARA_ERROR_ARGUMENT);
  EXPECT_EQ(port.Read(nullptr, 1), QUINTARA_ERROR_ARGUMENT);
  EXPECT_EQ(port.Read(&byte, -1), QUINTARA_ERROR_ARGUMENT);
  EXPECT_EQ(port.Write(&byte, 1), QUINTARA_ERROR_WRITE);
  EXPECT_EQ(port.ReadLoop(&byte, 1), QUINTARA_ERROR_ARGUMENT);
}

TEST(NetPortObject, DestroyingAnOpenPortClosesItsSocket) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  {
    NetPort port;
    ASSERT_EQ(port.Open(Wide(NetString(server.port()))), QUINTARA_OK);
    ASSERT_TRUE(server.WaitForClients(1));
  }
  EXPECT_TRUE(server.WaitForPeerClosed());
}

}  // namespace
}  // namespace quintara::testing
