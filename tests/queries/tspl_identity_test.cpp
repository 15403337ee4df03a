// TSPL_GetSN and TSPL_GetRibbonState against scripted replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query_ports.h"

namespace quintara::testing {
namespace {

// This request ends with a zero byte after CR LF; the ribbon request below ends with CR LF alone.
Bytes SerialRequest() {
  return Cat({S("DIGNOSTIC DIGREPORT REPSERIAL"), B({CR, LF, 0})});
}
Bytes RibbonRequest() {
  return Cat({S("OUT GETSETTING$(\"CONFIG\",\"TSPL\",\"RIBBON\")"), B({CR, LF})});
}

// The caller's buffer, exactly the 59 bytes the contract asks for (so an
// overrun shows under AddressSanitizer), filled with a marker.
std::vector<char> SerialBuffer() {
  return std::vector<char>(59, '#');
}

// Unlike GetPrinterState, there is a single exchange with nothing drained first, so the first
// queued reply is the answer.
TEST(TsplGetSN, SendsOneRequestThenReadsUpToSixtyBytes) {
  TestPrinter<> printer;
  printer.port().Queue(Cat({S("SN:ABC123"), B({CR})}));
  auto buffer = SerialBuffer();
  EXPECT_EQ(TSPL_GetSN(printer.handle(), buffer.data()), QUINTARA_OK);
  EXPECT_STREQ(buffer.data(), "ABC123");
  EXPECT_TRUE(SamePieces(printer.port().writes, {SerialRequest()}));
  EXPECT_EQ(Events(printer.port()), "WR");
  EXPECT_EQ(printer.port().readCapacities, (std::vector<int>{60}));
}

// The value runs from after the first colon up to, but not including, the last byte of the text,
// whatever that byte is. With CR LF only the LF goes. A zero byte ends the text early, so "SN:AB"
// loses its B and leaves "A". The long reply is cut to a colon and 59 Zs; dropping one leaves 58,
// which with the terminator fill the buffer exactly.
TEST(TsplGetSN, ValueIsAfterFirstColonLessTheLastByte) {
  struct Case {
    const char* name;
    Bytes reply;
    std::string value;
  };
  const Case cases[] = {
      {"CR LF keeps the CR", Cat({S("SN:ABC123"), B({CR, LF})}), "ABC123\r"},
      {"one byte after the colon", Cat({S("SN:"), B({CR})}), ""},
      {"two colons", Cat({S("SN:AB:CD"), B({CR})}), "AB:CD"},
      {"text ends at a zero byte", Cat({S("SN:AB"), B({0}), S(":XYZ"), B({CR})}), "A"},
      // Cut at 60 bytes by the read; the longest value fits the 59-byte buffer.
      {"long reply", Cat({S(":"), S(std::string(70, 'Z'))}), std::string(58, 'Z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPrinter<> printer;
    printer.port().Queue(c.reply);
    auto buffer = SerialBuffer();
    EXPECT_EQ(TSPL_GetSN(printer.handle(), buffer.data()), QUINTARA_OK);
    // Reading the buffer as a C string also checks the terminator, because the marker bytes
    // contain no zero.
    EXPECT_EQ(std::string(buffer.data()), c.value);
  }
}

// At least one byte must follow the colon. "SN:" alone is therefore no reply, while "SN:" with a
// CR is a valid empty value.
TEST(TsplGetSN, UnusableReplyLeavesBufferUntouched) {
  struct Case {
    const char* name;
    Bytes reply;
  };
  const Case cases[] = {
      {"colon is the last byte", S("SN:")},
      {"no colon", Cat({S("ABC123"), B({CR})})},
      {"colon only after a zero byte", Cat({S("SN"), B({0}), S(":ABC"), B({CR})})},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPrinter<> printer;
    printer.port().Queue(c.reply);
    auto buffer = SerialBuffer();
    EXPECT_EQ(TSPL_GetSN(printer.handle(), buffer.data()), QUINTARA_ERROR_NO_REPLY);
    // Compares all 59 bytes, so not even a terminator may be written on failure.
    EXPECT_EQ(buffer, SerialBuffer());
  }
}

// The character '0' gives 0, while the letter O and a zero byte both give 1. The CR LF after it
// plays no part.
TEST(TsplGetRibbonState, OnlyTheDigitZeroMeansNoRibbon) {
  struct Case {
    Bytes reply;
    int state;
  };
  const Case cases[] = {
      {Cat({S("0"), B({CR, LF})}), 0},
      {Cat({S("O"), B({CR, LF})}), 1},
      {Cat({S("1"), B({CR, LF})}), 1},
      {B({0}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.reply));
    TestPrinter<> printer;
    printer.port().Queue(c.reply);
    // Neither possible result is -1, so a query that stored nothing would show.
    int state = -1;
    EXPECT_EQ(TSPL_GetRibbonState(printer.handle(), &state), QUINTARA_OK);
    EXPECT_EQ(state, c.state);
    EXPECT_TRUE(SamePieces(printer.port().writes, {RibbonRequest()}));
    EXPECT_EQ(printer.port().readCapacities, (std::vector<int>{10}));
  }
}

// A failed read is reported as no reply rather than passed on as its own code, and `state` is left
// alone.
TEST(TsplGetRibbonState, SilentPrinterKeepsState) {
  TestPrinter<> printer;
  printer.port().silentResult = QUINTARA_ERROR_WRITE;
  int state = 5;
  EXPECT_EQ(TSPL_GetRibbonState(printer.handle(), &state), QUINTARA_ERROR_NO_REPLY);
  EXPECT_EQ(state, 5);
}

}  // namespace
}  // namespace quintara::testing
