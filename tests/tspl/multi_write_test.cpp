// The TSPL exports made of several writes: TEXT, BLOCK and DMATRIX (head,
// content, closing quote), the page set-up and its sensor line, and BITMAP
// from the caller's rows. Each piece is its own WriteData call; the first
// one that fails ends the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "tspl_runs.h"

namespace quintara::testing {
namespace {

// One row of the table that three of the tests below walk through. The call runs one export on
// whatever handle it is given, and pieces holds the bytes of each WriteData call a full run makes,
// in order, so the same row serves the success, failed-write and bad-handle checks.
struct MultiCase {
  const char* name;
  Call call;
  std::vector<Bytes> pieces;
};

// At 300 characters the font name outgrows both the 50-byte and the 100-byte head buffer named in
// the cases. It also takes the TEXT head to 342 bytes, past the 256 that fit one chunk, so
// RunCalls has to join the chunks again before the pieces are compared.
const std::string kLongFont(300, 'F');
const std::string kLongContent(1000, 'c');
// Three rows of 2 bytes, matching the 2 and 3 in the BITMAP case. The first byte is 0x00, so rows
// sent as a NUL-terminated string would come out empty and fail the comparison.
const std::uint8_t kRows[] = {0x00, 0x3F, 0xFF, 0x00, 0x0F, 0xF0};

// The table is built on the first call and shared after that. Its lambdas capture nothing, because
// the long strings and the rows they use live at namespace scope.
const std::vector<MultiCase>& MultiCases() {
  static const std::vector<MultiCase> cases = {
      {"Text",
       [](auto h) { return TSPL_Text(h, 10, 20, "3", "ABC", 0, 1, 1, 0); },
       {S("TEXT 10,20,\"3\",0,1,1,0,\""), S("ABC"), CloseQuote()}},
      {"Text with empty content still writes it",
       [](auto h) { return TSPL_Text(h, 1, 2, "1", "", 2, 3, 4, 3); },
       {S("TEXT 1,2,\"1\",180,3,4,3,\""), S(""), CloseQuote()}},
      {"Text content goes out unescaped",
       [](auto h) { return TSPL_Text(h, 1, 2, "1", "a\"b", 0, 1, 1, 0); },
       {S("TEXT 1,2,\"1\",0,1,1,0,\""), S("a\"b"), CloseQuote()}},
      {"Text head longer than its 50-byte buffer",
       [](auto h) { return TSPL_Text(h, INT_MIN, INT_MIN, kLongFont.c_str(), "x", 1, 1, 1, 1); },
       {S("TEXT -2147483648,-2147483648,\"" + kLongFont + "\",90,1,1,1,\""), S("x"), CloseQuote()}},
      {"Text content of any length",
       [](auto h) { return TSPL_Text(h, 0, 0, "2", kLongContent.c_str(), 0, 1, 1, 0); },
       {S("TEXT 0,0,\"2\",0,1,1,0,\""), S(kLongContent), CloseQuote()}},
      {"Block",
       [](auto h) { return TSPL_Block(h, 10, 20, 300, 100, "TSS24.BF2", "Hi", 1, 2, 3, 3); },
       {S("BLOCK 10,20,300,100,\"TSS24.BF2\",90,2,3,0,3,\""), S("Hi"), CloseQuote()}},
      {"Block alignment 0 and rotation index 3",
       [](auto h) { return TSPL_Block(h, 1, 2, 3, 4, "1", "z", 3, 1, 1, 0); },
       {S("BLOCK 1,2,3,4,\"1\",270,1,1,0,0,\""), S("z"), CloseQuote()}},
      {"Block head longer than its 100-byte buffer",
       [](auto h) { return TSPL_Block(h, 1, 2, 3, 4, kLongFont.c_str(), "z", 0, 1, 1, 2); },
       {S("BLOCK 1,2,3,4,\"" + kLongFont + "\",0,1,1,0,2,\""), S("z"), CloseQuote()}},
      {"Dmatrix",
       [](auto h) { return TSPL_Dmatrix(h, 10, 20, 400, 400, "DM data", 6, 16, 18); },
       {S("DMATRIX 10,20,400,400,x6,16,18,\""), S("DM data"), CloseQuote()}},
      {"Dmatrix with the largest numbers",
       [](auto h) {
         // Each INT_MIN prints as 11 characters, the longest decimal form of a 32-bit int, so this
         // is the longest head the seven numbers can produce.
         return TSPL_Dmatrix(h, INT_MIN, INT_MIN, INT_MIN, INT_MIN, "d", INT_MIN, INT_MIN, INT_MIN);
       },
       {S("DMATRIX -2147483648,-2147483648,-2147483648,-2147483648,x-2147483648,-2147483648,"
          "-2147483648,\""),
        S("d"), CloseQuote()}},
      {"Setup with a black mark",
       [](auto h) { return TSPL_Setup(h, 4, 8, 60, 40, 0, 2, 1); },
       {S("SIZE 60 mm,40 mm\r\nSPEED 4\r\nDENSITY 8\r\n"), S("BLINE 2 mm,1 mm\r\n")}},
      {"Setup with a gap",
       [](auto h) { return TSPL_Setup(h, 2, 15, 100, 150, 1, 3, 0); },
       {S("SIZE 100 mm,150 mm\r\nSPEED 2\r\nDENSITY 15\r\n"), S("GAP 3 mm,0 mm\r\n")}},
      {"BitMap sends the rows after the comma, with no line end",
       [](auto h) { return TSPL_BitMap(h, 5, 6, 2, 3, 1, kRows); },
       {S("BITMAP 5,6,2,3,1,"), Bytes(std::begin(kRows), std::end(kRows))}},
  };
  return cases;
}

// An empty content still has to show up as an empty piece: RunCalls opens a new entry for every
// write that follows a final chunk, so the port must see a zero-length write between head and
// closing quote.
TEST(TsplMultiWrite, SendsEachPieceInItsOwnWriteDataCall) {
  for (const auto& c : MultiCases()) {
    SCOPED_TRACE(c.name);
    ExpectSends(c.call, c.pieces);
  }
}

TEST(TsplMultiWrite, StopsAtTheFirstFailedWrite) {
  // The two long-font cases and the long-content case are passed over. A 342-byte head needs more
  // than one port write, so a failure of write 2 would still belong to piece 1.
  for (const auto& c : MultiCases()) {
    // Failing port write N fails piece N when every piece is a single chunk.
    if (std::any_of(c.pieces.begin(), c.pieces.end(),
                    [](const Bytes& piece) { return piece.size() > 256; }))
      continue;
    SCOPED_TRACE(c.name);
    ExpectStopsAtFirstFailure(c.call, c.pieces);
  }
}

// The arguments in each row are good, so -2 can only be the answer to the handle. The trace is
// needed because the checks sit in a shared helper whose own lines do not tell which row failed.
TEST(TsplMultiWrite, ChecksTheHandleFirst) {
  for (const auto& c : MultiCases()) {
    SCOPED_TRACE(c.name);
    ExpectRefusesBadHandles(c.call);
  }
}

// In the table above, sensor type 0 gives BLINE and 1 gives GAP. Other values are not refused: the
// size, speed and density piece goes out alone, the last two arguments are dropped, and the call
// still returns QUINTARA_OK.
TEST(TsplSetup, SendsNoSensorLineForAnotherSensorType) {
  for (int sensorType : {2, -1, 100}) {
    SCOPED_TRACE(sensorType);
    ExpectSends([&](auto h) { return TSPL_Setup(h, 4, 8, 60, 40, sensorType, 2, 1); },
                {S("SIZE 60 mm,40 mm\r\nSPEED 4\r\nDENSITY 8\r\n")});
  }
}

// Values 0 to 3 count quarter turns, and 90, 180 and 270 are taken as degrees. The other values
// tried here print 0: 3 becomes 270, but 4, 45 and 360 become 0.
TEST(TsplText, ReadsRotationAsDegreesOrIndex) {
  const std::vector<std::pair<int, int>> rotations = {
      {0, 0},     {1, 90}, {2, 180}, {3, 270}, {90, 90}, {180, 180},
      {270, 270}, {45, 0}, {-90, 0}, {4, 0},   {360, 0}, {INT_MIN, 0}};
  for (const auto& [given, degrees] : rotations) {
    SCOPED_TRACE(given);
    SentCalls sent = RunCalls([&](auto h) { return TSPL_Text(h, 1, 1, "1", "r", given, 1, 1, 0); });
    // Stops here if the call sent fewer pieces, since reading calls[0] from an empty vector would
    // be undefined.
    ASSERT_EQ(sent.calls.size(), 3u);
    EXPECT_TRUE(
        SameBytes(sent.calls[0], S("TEXT 1,1,\"1\"," + std::to_string(degrees) + ",1,1,0,\"")));
  }
}

// Each refusal must come before the BITMAP head is sent, or the printer would be left waiting for
// rows. INT_MAX x 2 is 4294967294, which wraps to -2 in a 32-bit int, so the size has to be
// checked without such a wrap. It must also be refused before the rows are read, as kRows holds
// only 6 bytes.
TEST(TsplBitMap, RefusesEmptyOrOversizedRasters) {
  const std::vector<std::pair<const char*, Call>> refused = {
      {"bytes per row 0", [](auto h) { return TSPL_BitMap(h, 0, 0, 0, 3, 0, kRows); }},
      {"height 0", [](auto h) { return TSPL_BitMap(h, 0, 0, 2, 0, 0, kRows); }},
      {"negative height", [](auto h) { return TSPL_BitMap(h, 0, 0, 2, -1, 0, kRows); }},
      {"NULL data", [](auto h) { return TSPL_BitMap(h, 0, 0, 2, 3, 0, nullptr); }},
      // More bytes than one write can carry.
      {"INT_MAX x 2 bytes", [](auto h) { return TSPL_BitMap(h, 0, 0, INT_MAX, 2, 0, kRows); }},
  };
  for (const auto& [name, call] : refused) {
    SCOPED_TRACE(name);
    ExpectRefused(call);
  }
}

}  // namespace
}  // namespace quintara::testing
