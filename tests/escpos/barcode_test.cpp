// PrintBarCode and PrintSymbol: framing of the job, length fields, and where
// a failing port stops them.
#include <gtest/gtest.h>

#include <string>

#include "escpos_fixture.h"

namespace quintara::testing {
namespace {

// Checks the exact bytes PrintBarCode and PrintSymbol hand to the port, and how they are split
// into writes. The builders below compute the expected pieces from the same arguments a test
// passes to the export, and RunOnPrinter returns the result code with the recorded writes to
// compare. A bar code is one job, while a symbol is a series of commands with one write expected
// for each. Both end with the left justification above when the alignment argument is not 0. Text
// or data too long for its length field must be refused before the first write.
const Bytes kAlignLeft = B({ESC, 'a', 0, 0});

// ESC @, ESC a, GS H, GS w, GS h, GS k m n, the text, LF LF, ESC @, 00.
Bytes BarCodeJob(int type, const std::string& text, int width, int height, int alignment, int hri) {
  return Cat({B({ESC, '@', ESC, 'a', alignment, GS, 'H', hri, GS, 'w', width, GS, 'h', height, GS,
                 'k', type, static_cast<int>(text.size() & 0xFF)}),
              S(text), B({LF, LF, ESC, '@', 0})});
}

TEST(EscposPrintBarCode, SendsTheJobThenResetsANonLeftJustification) {
  // Alignment 1 calls for a second write with the reset. The job's own closing ESC @ does not
  // replace it. The alignment 0 run below must end after the job.
  Sent sent = RunOnPrinter([](auto h) { return PrintBarCode(h, 73, "ABCD", 2, 80, 1, 2); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  const Bytes job = BarCodeJob(73, "ABCD", 2, 80, 1, 2);
  ASSERT_EQ(job.size(), 27u);
  EXPECT_TRUE(SamePieces(sent.writes, {job, kAlignLeft}));

  sent = RunOnPrinter([](auto h) { return PrintBarCode(h, 69, "CODE39", 3, 100, 0, 0); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.writes, {BarCodeJob(69, "CODE39", 3, 100, 0, 0)}));
}

TEST(EscposPrintBarCode, SendsTheLowByteOfEveryNumber) {
  // Each argument has a bit set above the low byte: 0x149 goes out as 0x49, 0x102 as 2, 0x150 as
  // 0x50, 0x100 as 0 and 0x103 as 3.
  Sent sent = RunOnPrinter(
      [](auto h) { return PrintBarCode(h, 0x149, "12345678", 0x102, 0x150, 0x100, 0x103); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  // Alignment 256 goes out as 00 but is not 0, so the reset still follows.
  EXPECT_TRUE(SamePieces(sent.writes, {BarCodeJob(0x49, "12345678", 2, 0x50, 0, 3), kAlignLeft}));
}

TEST(EscposPrintBarCode, TextLengthMustFitTheLengthByte) {
  const std::string longest(255, '7');
  Sent sent =
      RunOnPrinter([&](auto h) { return PrintBarCode(h, 73, longest.c_str(), 2, 80, 0, 2); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  Bytes joined;
  for (const auto& w : sent.writes) joined.insert(joined.end(), w.begin(), w.end());
  EXPECT_TRUE(SameBytes(joined, BarCodeJob(73, longest, 2, 80, 0, 2)));

  for (std::size_t length : {256u, 300u, 2000u}) {
    SCOPED_TRACE(length);
    const std::string text(length, '7');
    sent = RunOnPrinter([&](auto h) { return PrintBarCode(h, 73, text.c_str(), 2, 80, 1, 2); });
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    EXPECT_TRUE(sent.writes.empty());
  }
}

TEST(EscposPrintBarCode, StopsAtTheFirstFailedWrite) {
  // Alignment 1 gives the export two writes, so the port can fail on the job or on the reset.
  ExpectStopsAtFirstFailure([](auto h) { return PrintBarCode(h, 73, "ABCD", 2, 80, 1, 2); },
                            {BarCodeJob(73, "ABCD", 2, 80, 1, 2), kAlignLeft});
}

std::vector<Bytes> Pdf417Pieces(const std::string& data, int correction, int module, int rows,
                                int alignment) {
  // The length field counts the three bytes 30 50 30 as well as the data, low byte first: 10 bytes
  // of data give 13, sent as 0D 00.
  const int stored = static_cast<int>(data.size()) + 3;
  std::vector<Bytes> pieces = {
      B({ESC, 'a', alignment, 0}),
      B({GS, '(', 'k', 3, 0, 0x30, 0x43, module}),
      B({GS, '(', 'k', 3, 0, 0x30, 0x44, rows}),
      B({GS, '(', 'k', 4, 0, 0x30, 0x45, correction <= 40 ? 0x31 : 0x30, correction & 0xFF}),
      Cat({B({GS, '(', 'k', stored & 0xFF, stored >> 8, 0x30, 0x50, 0x30}), S(data)}),
      B({GS, '(', 'k', 3, 0, 0x30, 0x51, 0x30}),
  };
  // Only the justification is restored. Unlike the bar code job, a symbol has no ESC @ of its own.
  if (alignment != 0) pieces.push_back(kAlignLeft);
  return pieces;
}

std::vector<Bytes> QrPieces(const std::string& data, int level, int module, int alignment) {
  // Here the length counts the data alone, with no 3 added, so 10 bytes give 0A 00. The other QR
  // commands carry no length field.
  const int length = static_cast<int>(data.size());
  std::vector<Bytes> pieces = {
      B({ESC, 'a', alignment, 0}),
      B({GS, '(', 'k', 0x30, 0x67, module}),
      B({GS, '(', 'k', 0x30, 0x69, level}),
      Cat({B({GS, '(', 'k', 0x30, 0x80, length & 0xFF, length >> 8}), S(data)}),
      B({GS, '(', 'k', 0x30, 0x81}),
  };
  if (alignment != 0) pieces.push_back(kAlignLeft);
  return pieces;
}

TEST(EscposPrintSymbol, Pdf417Framing) {
  const std::string data = "0123456789";
  Sent sent = RunOnPrinter([&](auto h) { return PrintSymbol(h, 48, data.c_str(), 40, 3, 5, 1); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  const auto expected = Pdf417Pieces(data, 40, 3, 5, 1);
  EXPECT_TRUE(SamePieces(sent.writes, expected));
  // The store command of a 10-byte text, spelled out.
  EXPECT_TRUE(
      SameBytes(expected[4], Cat({B({GS, '(', 'k', 0x0D, 0x00, 0x30, 0x50, 0x30}), S(data)})));
}

TEST(EscposPrintSymbol, Pdf417ErrorCorrectionIsARatioUpTo40ElseALevel) {
  // 40 and 41 sit on either side of the switch from 31 to 30. The second byte is the low byte of
  // the argument, so -5 goes out as FB.
  const std::vector<std::pair<int, Bytes>> cases = {
      {40, B({0x31, 0x28})}, {1, B({0x31, 0x01})},  {41, B({0x30, 0x29})},
      {50, B({0x30, 0x32})}, {-5, B({0x31, 0xFB})},  // compared as a signed number
  };
  for (const auto& c : cases) {
    const int correction = c.first;
    const Bytes& tail = c.second;
    SCOPED_TRACE(correction);
    Sent sent = RunOnPrinter([&](auto h) { return PrintSymbol(h, 48, "X", correction, 3, 3, 0); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    // Alignment 0 leaves out the reset, so six writes remain and index 3 is the error correction
    // command. The assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(sent.writes.size(), 6u);
    EXPECT_TRUE(SameBytes(sent.writes[3], Cat({B({GS, '(', 'k', 4, 0, 0x30, 0x45}), tail})));
  }
}

TEST(EscposPrintSymbol, QrFraming) {
  const std::string data = "0123456789";
  // The 99 stands where PDF417 takes its rows. It appears in no expected QR piece, so QR has to
  // ignore it.
  Sent sent = RunOnPrinter([&](auto h) { return PrintSymbol(h, 49, data.c_str(), 49, 6, 99, 0); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  const auto expected = QrPieces(data, 49, 6, 0);
  EXPECT_TRUE(SamePieces(sent.writes, expected));
  EXPECT_TRUE(SameBytes(expected[3], Cat({B({GS, '(', 'k', 0x30, 0x80, 0x0A, 0x00}), S(data)})));

  sent = RunOnPrinter([&](auto h) { return PrintSymbol(h, 49, data.c_str(), 0x131, 0x106, 0, 2); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.writes, QrPieces(data, 0x31, 6, 2)));
}

TEST(EscposPrintSymbol, OtherTypesSendOnlyTheJustification) {
  // 48 + 256 has the low byte of a PDF417 type, so this case shows that the type is compared whole
  // and not cut to a byte first.
  for (int type : {50, 47, 0, 48 + 256}) {
    SCOPED_TRACE(type);
    Sent sent = RunOnPrinter([&](auto h) { return PrintSymbol(h, type, "DATA", 49, 6, 0, 1); });
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    // The justification goes out before the type is refused, and no reset follows even though the
    // alignment is 1.
    EXPECT_TRUE(SamePieces(sent.writes, {B({ESC, 'a', 1, 0})}));
  }
}

// The store command's two-byte length must describe the data: the longest
// that fits is sent whole, one byte more is refused before anything is sent.
TEST(EscposPrintSymbol, DataMustFitTheStoreLength) {
  struct LimitCase {
    int type;
    std::size_t longest;
    Bytes storeHead;
  };
  // PDF417 stops at 65532 because 65532 + 3 = 65535 fills both length bytes. QR counts only the
  // data and reaches 65535 itself.
  const std::vector<LimitCase> cases = {
      {48, 65532, B({GS, '(', 'k', 0xFF, 0xFF, 0x30, 0x50, 0x30})},
      {49, 65535, B({GS, '(', 'k', 0x30, 0x80, 0xFF, 0xFF})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string longest(c.longest, 'Q');
    TestPrinter<ScriptedPort> printer;
    EXPECT_EQ(PrintSymbol(printer.handle(), c.type, longest.c_str(), 49, 3, 3, 0), QUINTARA_OK);
    const Bytes all = printer.port().Joined();
    const Bytes store = Cat({c.storeHead, S(longest)});
    // The store command spans many chunks, so it is searched for in the joined bytes, head and
    // data together.
    EXPECT_NE(std::search(all.begin(), all.end(), store.begin(), store.end()), all.end())
        << "store command with the full data not found";
    // Nothing but chunks of at most 256 bytes reached the port.
    for (const auto& w : printer.port().writes) EXPECT_LE(w.size(), 256u);

    // One byte more would wrap either length field to 00 00. Alignment 1 lets the test also see
    // that the justification is held back.
    const std::string tooLong(c.longest + 1, 'Q');
    Sent sent =
        RunOnPrinter([&](auto h) { return PrintSymbol(h, c.type, tooLong.c_str(), 49, 3, 3, 1); });
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    EXPECT_TRUE(sent.writes.empty());
  }
}

TEST(EscposPrintSymbol, StopsAtTheFirstFailedWrite) {
  {
    SCOPED_TRACE("PDF417");
    // Alignment 1 adds the reset as a seventh piece, and correction 50 takes the branch that sends
    // 30 32.
    ExpectStopsAtFirstFailure([](auto h) { return PrintSymbol(h, 48, "PDF", 50, 3, 5, 1); },
                              Pdf417Pieces("PDF", 50, 3, 5, 1));
  }
  {
    SCOPED_TRACE("QR");
    ExpectStopsAtFirstFailure([](auto h) { return PrintSymbol(h, 49, "QR", 49, 6, 0, 2); },
                              QrPieces("QR", 49, 6, 2));
  }
}

}  // namespace
}  // namespace quintara::testing
