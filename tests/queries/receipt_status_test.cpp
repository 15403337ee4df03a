// GetPrinterState against scripted replies: the primed exchange, the status
// byte, the diagnostic line on stdout and the failures.
#include <gtest/gtest.h>

#include "query_ports.h"

namespace quintara::testing {
namespace {

// `kind` becomes the third byte of the request. The tests pass the low byte of the value that the
// caller put in `state`.
Bytes StatusRequest(int kind) {
  return B({DLE, 0x04, kind});
}

// `state` works both ways: it carries the status kind in and the status byte out. The first
// exchange only clears old data, so 0x55 is dropped and 0x12 from the second read is the answer.
TEST(GetPrinterState, SendsTwiceDrainsBetweenAndReturnsTheFirstReplyByte) {
  TestPrinter<> printer;
  printer.port().Queue(B({0x55}));  // stale reply, drained
  printer.port().Queue(B({0x12}));
  int state = 1;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(GetPrinterState(printer.handle(), &state), QUINTARA_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // one byte: no line
  EXPECT_EQ(state, 0x12);
  EXPECT_TRUE(SamePieces(printer.port().writes, {StatusRequest(1), StatusRequest(1)}));
  EXPECT_EQ(Events(printer.port()), "WRWR");
  EXPECT_EQ(printer.port().readCapacities, (std::vector<int>{10, 10}));
}

// 0x104 is sent as kind 4. The zero reply is a real status, so it must be stored and not taken for
// silence.
TEST(GetPrinterState, UsesOnlyTheLowByteAsStatusKind) {
  TestPrinter<> printer;
  printer.port().Queue({});
  printer.port().Queue(B({0x00}));
  int state = 0x104;
  EXPECT_EQ(GetPrinterState(printer.handle(), &state), QUINTARA_OK);
  EXPECT_EQ(state, 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {StatusRequest(4), StatusRequest(4)}));
}

// A line is printed once the reply has more than one byte. It always has five places, padded to
// two characters with a space, and places beyond the reply show as 0. The twelve-byte reply is
// longer than the ten-byte read, which does not affect the line.
TEST(GetPrinterState, PrintsTheFirstFiveBytesOfALongerReply) {
  struct Case {
    Bytes reply;
    int state;
    const char* line;
  };
  const Case cases[] = {
      {B({0x12, 0x00}), 0x12, "0x12,0x 0,0x 0,0x 0,0x 0\n"},
      {B({0xAB, 0xCD, 0xEF}), 0xAB, "0xAB,0xCD,0xEF,0x 0,0x 0\n"},
      {B({0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B}), 0xFF,
       "0xFF,0x 1,0x 2,0x 3,0x 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.reply));
    TestPrinter<> printer;
    // An empty reply for the draining read, so that the case's reply goes to the second one.
    printer.port().Queue({});
    printer.port().Queue(c.reply);
    int state = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GetPrinterState(printer.handle(), &state), QUINTARA_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    EXPECT_EQ(state, c.state);
  }
}

// A read that gives 0 and one that gives an error code both count as no reply. The second exchange
// still takes place, and `state` keeps the kind passed in.
TEST(GetPrinterState, SilentPrinterGivesNoReplyAndKeepsState) {
  for (int silent : {0, int{QUINTARA_ERROR_WRITE}}) {
    SCOPED_TRACE(silent);
    TestPrinter<> printer;
    printer.port().silentResult = silent;
    int state = 2;
    EXPECT_EQ(GetPrinterState(printer.handle(), &state), QUINTARA_ERROR_NO_REPLY);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(Events(printer.port()), "WRWR");
  }
}

// The port fails the first write alone. Its result must be ignored, since the status comes from
// the second exchange.
TEST(GetPrinterState, FailedFirstRequestIsOnlyAPrimer) {
  TestPrinter<FirstWriteFailsPort> printer;
  printer.port().Queue({});
  printer.port().Queue(B({0x16}));
  int state = 1;
  EXPECT_EQ(GetPrinterState(printer.handle(), &state), QUINTARA_OK);
  EXPECT_EQ(state, 0x16);
  EXPECT_EQ(Events(printer.port()), "WRWR");
}

}  // namespace
}  // namespace quintara::testing
