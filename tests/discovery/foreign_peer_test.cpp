// Discovery against a peer that is not our code (foreign_responder.py), over
// two veth links: the records the callback receives, the lines printed for
// every datagram, the search's duration, the settings datagram as it arrives
// on the far side, and what happens when port 9600 is taken.
#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>

#include "discovery_fixture.h"
#include "peer_process.h"
#include "platform/unique_fd.h"

namespace discovery_test {
namespace {

using quintara::testing::Sorted;

constexpr int kLinks = 2;

// A record with no zero byte before its first fixed pair, so the printed
// text of an answer reaches into it: "QD0001FOUND", the MAC and 22.
const Bytes kMac = B({0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F});
const Bytes kRecord = Cat({kMac, B({0x22, 0x00}), B({10, 77, 1, 2}), B({255, 255, 255, 0}),
                           B({10, 77, 1, 254}), B({0x8C, 0x17}), B({0x01})});
const Bytes kAnswer = Cat({S("QD0001FOUND"), kRecord});
const Bytes kAnswerText = Cat({S("QD0001FOUND"), kMac, B({0x22})});

std::string HexText(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (auto b : bytes) text += {digits[b >> 4], digits[b & 15]};
  return text;
}

// Each expectation once per link: the search goes out of both, and each
// copy is answered.
template <class T>
std::vector<T> PerLink(const std::vector<T>& once) {
  std::vector<T> all;
  for (int i = 0; i < kLinks; ++i) all.insert(all.end(), once.begin(), once.end());
  return Sorted(all);
}

class ForeignPeer : public BroadcastTest<kLinks> {
 protected:
  void SetUp() override {
    BroadcastTest::SetUp();
    if (IsSkipped()) return;
    python_ = FindProgram("python3");
    if (python_.empty()) GTEST_SKIP() << "python3 is not installed: the independent peer needs it";
  }

  // The peer in its namespace, once it is listening.
  std::unique_ptr<PeerProcess> StartPeer(const std::vector<Bytes>& answers,
                                         const std::string& replyTo = "sender") {
    std::vector<std::string> argv{python_,
                                  QUINTARA_SOURCE_DIR "/tests/discovery/foreign_responder.py",
                                  "--reply-to", replyTo};
    for (const auto& a : answers) argv.insert(argv.end(), {"--answer", HexText(a)});
    auto peer = std::make_unique<PeerProcess>(namespaces_.peer(), argv);
    EXPECT_EQ(peer->WaitForLines("ready", 1).size(), 1u) << peer->Output();
    return peer;
  }

  std::string python_;
};

struct AnswerCase {
  const char* name;
  const char* replyTo;              // where the peer answers: "sender", "broadcast" or an address
  bool withCallback;                // false: SearchEscNetDevice gets a NULL callback
  std::vector<Bytes> answers;       // the peer's answers to each search datagram
  std::vector<Bytes> records;       // what the callback receives per search datagram
  std::vector<Bytes> printedTexts;  // the text of each "Response from server" line
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class ForeignAnswers : public ForeignPeer, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ForeignAnswers, ReachTheCallbackAndThePrintedLines) {
  const AnswerCase& c = GetParam();
  auto peer = StartPeer(c.answers, c.replyTo);
  SearchOutcome got = SearchFrom(namespaces_.host(), 1, c.withCallback);
  EXPECT_EQ(got.result, 0);
  std::vector<std::string> lines;
  for (const auto& text : c.printedTexts) lines.push_back(ResponseLine(text));
  EXPECT_EQ(Sorted(got.records), PerLink(c.records));
  EXPECT_EQ(Sorted(got.lines), PerLink(lines)) << peer->Output();
}

const Bytes kShortAnswer(kAnswer.begin(), kAnswer.end() - 1);  // 33 bytes: the DHCP byte missing
const Bytes kLongAnswer = Cat({kAnswer, Bytes(116, 'x')});     // 150 bytes, cut to 100 when read

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignAnswers,
    ::testing::Values(
        AnswerCase{"answer_to_the_sender", "sender", true, {kAnswer}, {kRecord}, {kAnswerText}},
        AnswerCase{"answer_broadcast_back", "broadcast", true, {kAnswer}, {kRecord}, {kAnswerText}},
        AnswerCase{"answer_to_the_subnet_broadcast",
                   "10.77.1.255",
                   true,
                   {kAnswer},
                   {kRecord},
                   {kAnswerText}},
        AnswerCase{"null_callback_still_prints", "sender", false, {kAnswer}, {}, {kAnswerText}},
        AnswerCase{"short_answer_printed_not_passed_on",
                   "sender",
                   true,
                   {kShortAnswer, kLongAnswer},
                   {kRecord},
                   {kAnswerText, kAnswerText}},
        AnswerCase{"foreign_datagrams_printed_within_their_bytes",
                   "broadcast",
                   true,
                   {Cat({S("HELLO"), B({0}), S("tail")}), Bytes(20, 'A'), Bytes(150, 'B')},
                   {},
                   {S("HELLO"), Bytes(20, 'A'), Bytes(100, 'B')}}),
    [](const auto& info) { return std::string(info.param.name); });

// A time-out of T searches until the whole seconds elapsed exceed T: between
// T and T + 1 seconds. A negative time-out reads once and returns.
TEST_F(ForeignPeer, SearchLastsFromItsTimeOutToOneSecondMore) {
  auto peer = StartPeer({kAnswer});
  const struct {
    int timeout;
    double atLeast, atMost;
  } cases[] = {{-1, 0.0, 0.5}, {0, 0.0, 1.0}, {2, 2.0, 3.0}};
  constexpr double kSlack = 0.5;  // a loaded machine may wake the search late
  for (const auto& c : cases) {
    SCOPED_TRACE("time-out " + std::to_string(c.timeout));
    SearchOutcome got = SearchFrom(namespaces_.host(), c.timeout);
    EXPECT_EQ(got.result, 0);
    EXPECT_GE(got.elapsed.count(), c.atLeast);
    EXPECT_LE(got.elapsed.count(), c.atMost + kSlack);
    // Only a time-out of at least a second surely leaves time for the answers.
    if (c.timeout >= 1) {
      EXPECT_EQ(Sorted(got.records), PerLink(std::vector<Bytes>{kRecord}));
    }
  }
}

// The example settings arrive byte for byte, once from each host address,
// sent from port 9600.
TEST_F(ForeignPeer, SettingsDatagramLeavesFromEveryInterface) {
  auto peer = StartPeer({});
  const Bytes mac = B({0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
  const Bytes ip = B({192, 168, 1, 90}), mask = B({255, 255, 255, 0}),
              gateway = B({192, 168, 1, 1});
  ASSERT_EQ(SetInfoFrom(namespaces_.host(), mac, ip, mask, gateway, 0), 0);
  const Bytes expected =
      Cat({S("QD0001SAVE"), mac, B({0x22, 0x00}), B({0xC0, 0xA8, 0x01, 0x5A}),
           B({0xFF, 0xFF, 0xFF, 0x00}), B({0xC0, 0xA8, 0x01, 0x01}), B({0x8C, 0x17}), B({0x00})});
  ASSERT_EQ(expected.size(), 33u);
  std::vector<std::string> wanted;
  for (int i = 0; i < kLinks; ++i) {
    wanted.push_back("got " + NamespacePair::HostAddress(i) + ":9600 " + HexText(expected));
  }
  EXPECT_EQ(Sorted(peer->WaitForLines("got ", kLinks)), Sorted(wanted)) << peer->Output();
}

// Only the low byte of the DHCP argument is sent.
TEST_F(ForeignPeer, SettingsCarryTheLowByteOfDhcp) {
  auto peer = StartPeer({});
  ASSERT_EQ(SetInfoFrom(namespaces_.host(), kMac, B({1, 2, 3, 4}), B({5, 6, 7, 8}),
                        B({9, 10, 11, 12}), 0x1FE),
            0);
  auto lines = peer->WaitForLines("got ", kLinks);
  ASSERT_EQ(lines.size(), std::size_t{kLinks}) << peer->Output();
  for (const auto& line : lines) EXPECT_EQ(line.substr(line.size() - 2), "fe") << line;
}

// With port 9600 held on every host address by another program, neither
// function can do its work, and both say so.
TEST_F(ForeignPeer, PortTakenOnEveryAddressFailsBoth) {
  auto peer = StartPeer({kAnswer});
  InNamespace in(namespaces_.host());
  ASSERT_TRUE(in.ok());
  std::vector<quintara::platform::UniqueFd> holders;
  for (int i = 0; i < kLinks; ++i) {
    quintara::platform::UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(9600);
    ASSERT_EQ(inet_pton(AF_INET, NamespacePair::HostAddress(i).c_str(), &at.sin_addr), 1);
    ASSERT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    holders.push_back(std::move(fd));
  }
  SearchOutcome got = SearchFrom(namespaces_.host(), 1);
  EXPECT_EQ(got.result, -1);
  EXPECT_LT(got.elapsed.count(), 1.0) << "a search that cannot send must not wait";
  EXPECT_EQ(SetInfoFrom(namespaces_.host(), kMac, B({1, 2, 3, 4}), B({5, 6, 7, 8}),
                        B({9, 10, 11, 12}), 0),
            -8);
  holders.clear();
  // Nothing went out: the peer's first datagram is the one sent now.
  ASSERT_EQ(SetInfoFrom(namespaces_.host(), kMac, B({1, 2, 3, 4}), B({5, 6, 7, 8}),
                        B({9, 10, 11, 12}), 0),
            0);
  auto lines = peer->WaitForLines("got ", kLinks);
  ASSERT_EQ(lines.size(), std::size_t{kLinks}) << peer->Output();
  for (const auto& line : lines) EXPECT_NE(line.find(HexText(S("QD0001SAVE"))), std::string::npos);
}

// A host namespace with loopback only: no address to broadcast from.
using LoopbackOnly = BroadcastTest<0>;

TEST_F(LoopbackOnly, SearchFailsAndSettingsHaveNothingToDo) {
  SearchOutcome got = SearchFrom(namespaces_.host(), 1);
  EXPECT_EQ(got.result, -1);
  EXPECT_LT(got.elapsed.count(), 1.0);
  EXPECT_TRUE(got.lines.empty());
  EXPECT_EQ(SetInfoFrom(namespaces_.host(), kMac, B({1, 2, 3, 4}), B({5, 6, 7, 8}),
                        B({9, 10, 11, 12}), 0),
            0);
}

}  // namespace
}  // namespace discovery_test
