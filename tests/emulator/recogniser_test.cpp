// The recogniser with the emulator's own answer table, fed directly, so that
// every split of a request across reads and the firmware quiet time can be
// checked without timing.
#include <gtest/gtest.h>

#include "answers.h"
#include "recogniser.h"
#include "requests.h"
#include "support/bytes.h"

namespace {

using namespace emulator_test;

using emulator::Clock;
using emulator::Recogniser;
using emulator::Reply;
using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;
using quintara::testing::SameBytes;
using namespace std::chrono_literals;

Bytes FirmwareHeader(int stage) {
  return B({0x1F, 0x1B, 0x1F, 0x00, 0x00, 0x01, 0xF0, stage});
}

emulator::PrinterProfile Profile(bool firmwareFail = false) {
  emulator::PrinterProfile p;
  p.status = 0x41;
  p.labelStatus = 0x07;
  p.serial = "ABC123";
  p.ribbon = 1;
  p.firmwareFail = firmwareFail;
  return p;
}

Recogniser Make(bool firmwareFail = false) {
  return Recogniser(emulator::BuildAnswerTable(Profile(firmwareFail)), emulator::kFirmwareQuiet);
}

Bytes Joined(const std::vector<Reply>& replies) {
  Bytes out;
  for (const auto& r : replies) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
  return out;
}

struct QueryCase {
  const char* name;
  Bytes request;
  Bytes reply;
};

// Test names and failure messages show the case by its name.
void PrintTo(const QueryCase& c, std::ostream* os) {
  *os << c.name;
}

const QueryCase kQueries[] = {
    {"status", B({0x10, 0x04, 0x01}), B({0x41})},
    {"status_kind_4", B({0x10, 0x04, 0x04}), B({0x41})},
    {"label_status", kLabelStatusRequest, B({0x00, 0x07})},
    {"serial", kSerialRequest, Cat({S("SN:ABC123"), B({'\r'})})},
    {"ribbon", kRibbonRequest, S("1\r\n")},
    {"firmware_stage_00", Cat({FirmwareHeader(0), B({0xDE, 0xAD, 0xBE, 0xEF})}),
     B({0xDE, 0xAD, 0xBE, 0xEF})},
    {"firmware_stage_01", Cat({FirmwareHeader(1), B({1, 2, 3, 4})}), B({1, 2, 3, 4})},
    // The four bytes after a stage header are data, even when they look like
    // a status request.
    {"firmware_stage_holding_status_request", Cat({FirmwareHeader(0), B({0x10, 0x04, 0x01, 0x10})}),
     B({0x10, 0x04, 0x01, 0x10})},
};

class RecogniserQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(RecogniserQueryTest, AnsweredOnceWhereverTheRequestIsSplit) {
  const auto& q = GetParam();
  // Surrounded by print data, cut into two reads at every position.
  const Bytes stream = Cat({S("hello\n"), q.request, S("world\n")});
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    auto r = Make();
    auto replies = r.Feed({stream.data(), cut}, Clock::now());
    auto more = r.Feed({stream.data() + cut, stream.size() - cut}, Clock::now());
    replies.insert(replies.end(), more.begin(), more.end());
    EXPECT_TRUE(SameBytes(Joined(replies), q.reply)) << "cut at " << cut;
    EXPECT_FALSE(r.Deadline());
  }
}

TEST_P(RecogniserQueryTest, AnsweredWhenFedOneByteAtATime) {
  const auto& q = GetParam();
  auto r = Make();
  Bytes replies;
  // Twice, to show the recogniser is ready again after an answer.
  for (int round = 0; round < 2; ++round) {
    for (auto b : q.request) {
      auto got = Joined(r.Feed({&b, 1}, Clock::now()));
      replies.insert(replies.end(), got.begin(), got.end());
    }
  }
  EXPECT_TRUE(SameBytes(replies, Cat({q.reply, q.reply})));
}

INSTANTIATE_TEST_SUITE_P(Recogniser, RecogniserQueryTest, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Recogniser, RequestAfterARepeatedFirstByteIsFound) {
  // A prefix of a request that breaks off must not hide the request that
  // starts inside it.
  auto r = Make();
  EXPECT_TRUE(SameBytes(Joined(r.Feed(B({0x10, 0x10, 0x04, 0x02}), Clock::now())), B({0x41})));
  auto partial = Bytes(kRibbonRequest.begin(), kRibbonRequest.begin() + 10);
  EXPECT_TRUE(SameBytes(Joined(r.Feed(Cat({partial, kRibbonRequest}), Clock::now())), S("1\r\n")));
}

TEST(Recogniser, IncompleteOrAlteredRequestsAreNotAnswered) {
  auto r = Make();
  Bytes noZero(kSerialRequest.begin(), kSerialRequest.end() - 1);
  Bytes otherHeader = FirmwareHeader(3);
  auto replies = r.Feed(Cat({noZero, S("x"), B({0x10, 0x05, 0x01}), otherHeader, B({1, 2, 3, 4}),
                             B({0x1B, 0x21, 0x3F})}),
                        Clock::now());
  EXPECT_TRUE(SameBytes(Joined(replies), {}));
  EXPECT_FALSE(r.Deadline());
}

TEST(Recogniser, FirmwareDataIsAcknowledgedWithItsLastFourBytesAfterTheQuietTime) {
  auto r = Make();
  const auto t0 = Clock::now();
  // The data holds requests that must not be answered while it arrives.
  const Bytes data1 = Cat({B({0x10, 0x04, 0x01}), kRibbonRequest, S("0123456789")});
  const Bytes data2 = Cat({kLabelStatusRequest, B({0xA1, 0xA2})});
  EXPECT_TRUE(SameBytes(Joined(r.Feed(Cat({FirmwareHeader(2), data1}), t0)), {}));
  ASSERT_TRUE(r.Deadline());
  EXPECT_EQ(*r.Deadline(), t0 + 300ms);

  const auto t1 = t0 + 200ms;
  EXPECT_TRUE(SameBytes(Joined(r.Feed(data2, t0 + 100ms)), {}));
  // The last bytes come in a read shorter than the four kept.
  EXPECT_TRUE(SameBytes(Joined(r.Feed(B({0xA3, 0xA4}), t1)), {}));
  EXPECT_EQ(*r.Deadline(), t1 + 300ms);  // every read restarts the quiet time
  EXPECT_TRUE(r.Expire(t1 + 299ms).empty());

  auto ack = r.Expire(t1 + 300ms);
  ASSERT_EQ(ack.size(), 1u);
  EXPECT_TRUE(SameBytes(ack[0].bytes, B({0xA1, 0xA2, 0xA3, 0xA4})));
  EXPECT_NE(ack[0].what.find(std::to_string(data1.size() + data2.size() + 2)), std::string::npos)
      << ack[0].what;

  // Requests are recognised again afterwards.
  EXPECT_FALSE(r.Deadline());
  EXPECT_TRUE(SameBytes(Joined(r.Feed(B({0x10, 0x04, 0x01}), t1 + 400ms)), B({0x41})));
}

TEST(Recogniser, FirmwareFailAnswersEveryStageWithOtherBytes) {
  auto r = Make(/*firmwareFail=*/true);
  const auto t0 = Clock::now();
  auto stage0 = Joined(r.Feed(Cat({FirmwareHeader(0), B({0x00, 0x5A, 0xFF, 0x12})}), t0));
  EXPECT_TRUE(SameBytes(stage0, B({0xFF, 0xA5, 0x00, 0xED})));
  r.Feed(Cat({FirmwareHeader(2), B({9, 9, 9, 9, 1, 2, 3, 4})}), t0);
  EXPECT_TRUE(SameBytes(Joined(r.Expire(t0 + 300ms)), B({0xFE, 0xFD, 0xFC, 0xFB})));
}

TEST(Recogniser, FirmwareDataShorterThanFourBytesIsSentBackAsItCame) {
  auto r = Make();
  const auto t0 = Clock::now();
  r.Feed(Cat({FirmwareHeader(2), B({7, 8})}), t0);
  EXPECT_TRUE(SameBytes(Joined(r.Expire(t0 + 300ms)), B({7, 8})));
}

}  // namespace
