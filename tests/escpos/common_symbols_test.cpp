// PrintQRCode and PrintPDF417: each function of the GS ( k pL pH form, in
// order, read field by field; binary data; ranges; a failing port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escpos_fixture.h"

namespace quintara::testing {
namespace {

// Runs PrintQRCode and PrintPDF417 on a test printer and takes the recorded writes apart again.
// ParseFunctions turns the GS ( k bytes back into Function records, so that cn, fn and the
// parameters are compared separately and a mismatch names its field. The expected sequence is one
// justification write, the functions, and a return to left only when the alignment was not 0;
// kAlignLeft is that closing write. The remaining tests fill the length field to its top, step
// outside the argument ranges, and make the port fail partway.
const Bytes kAlignLeft = B({ESC, 'a', 0, 0});

// One GS ( k function as a printer parses it: pL pH say how many bytes
// follow, cn and fn among them.
struct Function {
  // cn is 49 in the QR cases and 48 in the PDF417 ones. fn names the step: in both symbols 80
  // stores the data and 81 prints it.
  int cn, fn;
  // Two bytes fewer than pL pH states, because that length counts cn and fn as well.
  Bytes parameters;  // what follows fn
};

// The functions of one write, or a failure when the write is not exactly
// whole GS ( k pL pH commands.
::testing::AssertionResult ParseFunctions(const Bytes& write, std::vector<Function>& out) {
  // At the top of each turn i stands on the first byte of a command. An empty write skips the loop
  // and succeeds with no functions, so callers also check how many came back.
  std::size_t i = 0;
  while (i < write.size()) {
    // Seven bytes reach as far as fn, the shortest whole command. Testing the size first keeps the
    // reads up to write[i + 6] inside the write.
    if (write.size() - i < 7 || write[i] != GS || write[i + 1] != '(' || write[i + 2] != 'k')
      return ::testing::AssertionFailure()
             << "no GS ( k pL pH cn fn at " << i << ": " << Hex(write);
    // Low byte first: B4 1B is 0xB4 + 0x1B * 256 = 7092, which is 7089 bytes of QR data plus cn,
    // fn and the 48 before the data.
    const std::size_t length = write[i + 3] | (write[i + 4] << 8);
    // A length under 2 has no room for cn and fn, and would make the parameter range below end
    // before it begins. The subtraction cannot wrap, since at least 7 bytes are left here.
    if (length < 2 || write.size() - i - 5 < length)
      return ::testing::AssertionFailure() << "pL pH " << length << " runs past the write";
    // Results are appended, so out must come in empty. Functions read before a failure stay in it.
    out.push_back({write[i + 5], write[i + 6],
                   Bytes(write.begin() + static_cast<long>(i) + 7,
                         write.begin() + static_cast<long>(i + 5 + length))});
    // The length does not count the five bytes GS ( k pL pH. For GS ( k 3 0 49 67 6 the step is 5
    // + 3 = 8, with the single parameter at offset 7.
    i += 5 + length;
  }
  return ::testing::AssertionSuccess();
}

struct SymbolCase {
  const char* name;
  Call call;
  // Used twice: as the value expected in the first write, and to decide whether a reset must
  // follow.
  int alignment;
  std::vector<Function> functions;  // one write each, in order
};

// Error levels go out as 48 plus the argument, so QR level 3 is 51 and PDF417 level 8 is 56. The
// accepted ends of several ranges are covered here, such as QR module sizes 1 and 16.
TEST(EscposCommonSymbols, SendEachFunctionInOrderBetweenTheJustifications) {
  // The explicit 3 is needed: built from the literal alone, the string would end at the NUL and
  // hold only "A".
  const std::string withNul("A\0B", 3);
  const std::vector<SymbolCase> cases = {
      {"QR: model 2, size, level M, store, print",
       [](auto h) { return PrintQRCode(h, "HELLO", 5, 6, 1, 1); },
       1,
       {{49, 65, B({50, 0})},
        {49, 67, B({6})},
        {49, 69, B({49})},
        {49, 80, Cat({B({48}), S("HELLO")})},
        {49, 81, B({48})}}},
      {"QR levels L and H, left: no reset",
       [](auto h) { return PrintQRCode(h, "x", 1, 16, 3, 0); },
       0,
       {{49, 65, B({50, 0})},
        {49, 67, B({16})},
        {49, 69, B({51})},
        {49, 80, B({48, 'x'})},
        {49, 81, B({48})}}},
      {"QR data with a NUL byte: the length says where it ends",
       [&](auto h) { return PrintQRCode(h, withNul.data(), 3, 1, 0, 2); },
       2,
       {{49, 65, B({50, 0})},
        {49, 67, B({1})},
        {49, 69, B({48})},
        {49, 80, B({48, 'A', 0, 'B'})},
        {49, 81, B({48})}}},
      {"QR: only `length` bytes of a longer text",
       [](auto h) { return PrintQRCode(h, "ABCDEF", 2, 3, 2, 0); },
       0,
       {{49, 65, B({50, 0})},
        {49, 67, B({3})},
        {49, 69, B({50})},
        {49, 80, B({48, 'A', 'B'})},
        {49, 81, B({48})}}},
      {"PDF417: columns, rows, width, height, level, store, print",
       [](auto h) { return PrintPDF417(h, "PDF", 3, 4, 10, 3, 5, 2, 1); },
       1,
       {{48, 65, B({4})},
        {48, 66, B({10})},
        {48, 67, B({3})},
        {48, 68, B({5})},
        {48, 69, B({48, 50})},
        {48, 80, Cat({B({48}), S("PDF")})},
        {48, 81, B({48})}}},
      {"PDF417: automatic columns and rows, the top limits",
       [&](auto h) { return PrintPDF417(h, withNul.data(), 3, 0, 0, 8, 8, 8, 0); },
       0,
       {{48, 65, B({0})},
        {48, 66, B({0})},
        {48, 67, B({8})},
        {48, 68, B({8})},
        {48, 69, B({48, 56})},
        {48, 80, B({48, 'A', 0, 'B'})},
        {48, 81, B({48})}}},
      {"PDF417: the bottom limits",
       [](auto h) { return PrintPDF417(h, "1", 1, 30, 3, 2, 2, 0, 2); },
       2,
       {{48, 65, B({30})},
        {48, 66, B({3})},
        {48, 67, B({2})},
        {48, 68, B({2})},
        {48, 69, B({48, 48})},
        {48, 80, B({48, '1'})},
        {48, 81, B({48})}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = RunOnPrinter(c.call);
    ASSERT_EQ(sent.result, QUINTARA_OK);
    const std::size_t resets = c.alignment != 0 ? 1 : 0;
    // Fatal on purpose, as writes[1 + k] below relies on this count. A centred QR code gives 1 + 5
    // + 1 = 7 writes, a left-aligned one 6.
    ASSERT_EQ(sent.writes.size(), 1 + c.functions.size() + resets);
    EXPECT_TRUE(SameBytes(sent.writes.front(), B({ESC, 'a', c.alignment, 0})));
    if (resets != 0) {
      EXPECT_TRUE(SameBytes(sent.writes.back(), kAlignLeft));
    }
    for (std::size_t k = 0; k < c.functions.size(); ++k) {
      SCOPED_TRACE("function " + std::to_string(k));
      std::vector<Function> parsed;
      ASSERT_TRUE(ParseFunctions(sent.writes[1 + k], parsed));
      // One function per write: two commands joined in one write would parse, but fail here.
      ASSERT_EQ(parsed.size(), 1u);
      EXPECT_EQ(parsed[0].cn, c.functions[k].cn);
      EXPECT_EQ(parsed[0].fn, c.functions[k].fn);
      EXPECT_TRUE(SameBytes(parsed[0].parameters, c.functions[k].parameters));
    }
  }
}

TEST(EscposCommonSymbols, TheLongestDataStillFitsItsLengthField) {
  // Long commands leave in chunks: the functions are read from all of them.
  const std::string qr(7089, '7'), pdf(65532, 'P');
  // For PDF417 the field is full: 65532 data bytes plus cn, fn and the 48 make 65535, or FF FF.
  // One more byte would wrap it to 0.
  const std::vector<std::pair<Call, std::size_t>> cases = {
      {[&](auto h) { return PrintQRCode(h, qr.data(), 7089, 3, 0, 0); }, qr.size()},
      {[&](auto h) { return PrintPDF417(h, pdf.data(), 65532, 0, 0, 3, 3, 1, 0); }, pdf.size()},
  };
  for (const auto& [call, size] : cases) {
    SCOPED_TRACE(size);
    Sent sent = RunOnPrinter(call);
    ASSERT_EQ(sent.result, QUINTARA_OK);
    Bytes joined;
    // Starts at 1 to leave out the justification, which is not a GS ( k command. Both calls use
    // alignment 0, so no reset follows that would break the parse.
    for (std::size_t k = 1; k < sent.writes.size(); ++k)
      joined.insert(joined.end(), sent.writes[k].begin(), sent.writes[k].end());
    std::vector<Function> parsed;
    ASSERT_TRUE(ParseFunctions(joined, parsed));
    ASSERT_GE(parsed.size(), 2u);
    // Store is the last function but one, with print after it. The size check above keeps this
    // unsigned index from wrapping.
    const Function& store = parsed[parsed.size() - 2];
    EXPECT_EQ(store.fn, 80);
    EXPECT_EQ(store.parameters.size(), 1 + size);
    EXPECT_EQ(parsed.back().fn, 81);
  }
}

TEST(EscposCommonSymbols, ArgumentsOutOfRangeAreRefusedWithNothingSent) {
  // Long enough that both over-long calls, 7090 and 65533 bytes, still point at real data.
  const std::string big(65533, 'x');
  // Each row puts one argument out of range and keeps the others acceptable, so a refusal can only
  // come from the argument it names.
  const std::vector<std::pair<const char*, Call>> refused = {
      {"QR NULL data", [](auto h) { return PrintQRCode(h, nullptr, 1, 3, 0, 0); }},
      {"QR negative length", [](auto h) { return PrintQRCode(h, "x", -1, 3, 0, 0); }},
      {"QR no data", [](auto h) { return PrintQRCode(h, "x", 0, 3, 0, 0); }},
      {"QR over 7089 bytes", [&](auto h) { return PrintQRCode(h, big.data(), 7090, 3, 0, 0); }},
      {"QR module size 0", [](auto h) { return PrintQRCode(h, "x", 1, 0, 0, 0); }},
      {"QR module size 17", [](auto h) { return PrintQRCode(h, "x", 1, 17, 0, 0); }},
      {"QR level -1", [](auto h) { return PrintQRCode(h, "x", 1, 3, -1, 0); }},
      {"QR level 4", [](auto h) { return PrintQRCode(h, "x", 1, 3, 4, 0); }},
      {"QR alignment 3", [](auto h) { return PrintQRCode(h, "x", 1, 3, 0, 3); }},
      {"QR alignment -1", [](auto h) { return PrintQRCode(h, "x", 1, 3, 0, -1); }},
      {"PDF417 NULL data", [](auto h) { return PrintPDF417(h, nullptr, 1, 0, 0, 3, 3, 1, 0); }},
      {"PDF417 negative length", [](auto h) { return PrintPDF417(h, "x", -1, 0, 0, 3, 3, 1, 0); }},
      {"PDF417 over 65532 bytes",
       [&](auto h) { return PrintPDF417(h, big.data(), 65533, 0, 0, 3, 3, 1, 0); }},
      {"PDF417 31 columns", [](auto h) { return PrintPDF417(h, "x", 1, 31, 0, 3, 3, 1, 0); }},
      {"PDF417 -1 columns", [](auto h) { return PrintPDF417(h, "x", 1, -1, 0, 3, 3, 1, 0); }},
      {"PDF417 2 rows", [](auto h) { return PrintPDF417(h, "x", 1, 0, 2, 3, 3, 1, 0); }},
      {"PDF417 91 rows", [](auto h) { return PrintPDF417(h, "x", 1, 0, 91, 3, 3, 1, 0); }},
      {"PDF417 module width 1", [](auto h) { return PrintPDF417(h, "x", 1, 0, 0, 1, 3, 1, 0); }},
      {"PDF417 module width 9", [](auto h) { return PrintPDF417(h, "x", 1, 0, 0, 9, 3, 1, 0); }},
      {"PDF417 row height 1", [](auto h) { return PrintPDF417(h, "x", 1, 0, 0, 3, 1, 1, 0); }},
      {"PDF417 row height 9", [](auto h) { return PrintPDF417(h, "x", 1, 0, 0, 3, 9, 1, 0); }},
      {"PDF417 level 9", [](auto h) { return PrintPDF417(h, "x", 1, 0, 0, 3, 3, 9, 0); }},
      {"PDF417 level -1", [](auto h) { return PrintPDF417(h, "x", 1, 0, 0, 3, 3, -1, 0); }},
      {"PDF417 alignment 3", [](auto h) { return PrintPDF417(h, "x", 1, 0, 0, 3, 3, 1, 3); }},
  };
  for (const auto& [name, call] : refused) {
    SCOPED_TRACE(name);
    Sent sent = RunOnPrinter(call);
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    EXPECT_TRUE(sent.writes.empty());
  }
  // The other arguments are wrong too, so getting the handle error shows that the handle is
  // checked first.
  EXPECT_EQ(PrintQRCode(UnknownHandle(), nullptr, -1, 0, 9, 9), QUINTARA_ERROR_HANDLE);
  EXPECT_EQ(PrintPDF417(UnknownHandle(), nullptr, -1, 99, 99, 0, 0, 99, 9), QUINTARA_ERROR_HANDLE);
}

TEST(EscposCommonSymbols, StopAtTheFirstFailedWrite) {
  // Alignment 1 makes the sequence as long as it gets, seven writes, so the closing reset is among
  // those that can fail. The lengths follow the data: storing "Q" is cn, fn, 48 and one byte,
  // hence 4 0.
  ExpectStopsAtFirstFailure(
      [](auto h) { return PrintQRCode(h, "Q", 1, 4, 2, 1); },
      {B({ESC, 'a', 1, 0}), B({GS, '(', 'k', 4, 0, 49, 65, 50, 0}),
       B({GS, '(', 'k', 3, 0, 49, 67, 4}), B({GS, '(', 'k', 3, 0, 49, 69, 50}),
       B({GS, '(', 'k', 4, 0, 49, 80, 48, 'Q'}), B({GS, '(', 'k', 3, 0, 49, 81, 48}), kAlignLeft});
}

}  // namespace
}  // namespace quintara::testing
