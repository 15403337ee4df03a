// PrintText, PrintTextS and user-defined characters: the pieces they write,
// the resets that follow a text, and where a failing port stops them.
#include <gtest/gtest.h>

#include "escpos_fixture.h"

namespace quintara::testing {
namespace {

// Runs the text exports on a test printer and compares the recorded writes piece by piece, so that
// the split into writes is checked along with the bytes. PrintText sends justification, size and
// text, then undoes whichever settings it changed; kAlignLeft and kNormalSize are those two
// resets, in that order. PrintTextS sends the text alone, and DefineUserDefinedCharacters a fixed
// head before the caller's bytes. The last two tests run a list of pointer-taking exports with a
// null pointer, an unknown handle and a handle without a port, to pin which error wins.
const Bytes kAlignLeft = B({ESC, 'a', 0, 0});
const Bytes kNormalSize = B({GS, '!', 0});

struct PrintTextCase {
  const char* name;
  const char* text;
  // Passed on as a full int, though only its low byte is sent.
  int alignment;
  int size;
  // One entry per expected write, in order; an empty entry stands for a write of no bytes.
  std::vector<Bytes> pieces;
};

// Whether a reset follows depends on the int passed in, not on the byte sent. Size 256 sends 00
// and is still reset, while size -1 sends FF and is not, so the size counts as changed only above
// 0. Size 17 is 0x11.
TEST(EscposPrintText, WritesJustificationSizeTextAndTheResetsNeeded) {
  const std::vector<PrintTextCase> cases = {
      {"left, normal: no reset", "AB", 0, 0, {B({ESC, 'a', 0, 0}), B({GS, '!', 0}), S("AB")}},
      {"centred, double size: both resets",
       "AB",
       1,
       17,
       {B({ESC, 'a', 1, 0}), B({GS, '!', 0x11}), S("AB"), kAlignLeft, kNormalSize}},
      {"right only: justification reset",
       "AB",
       2,
       0,
       {B({ESC, 'a', 2, 0}), B({GS, '!', 0}), S("AB"), kAlignLeft}},
      {"size only: size reset",
       "AB",
       0,
       1,
       {B({ESC, 'a', 0, 0}), B({GS, '!', 1}), S("AB"), kNormalSize}},
      {"negative size: low byte, no size reset",
       "AB",
       0,
       -1,
       {B({ESC, 'a', 0, 0}), B({GS, '!', 0xFF}), S("AB")}},
      {"size 256 sends 00 but still counts as changed",
       "AB",
       0,
       256,
       {B({ESC, 'a', 0, 0}), B({GS, '!', 0}), S("AB"), kNormalSize}},
      {"alignment 256 sends 00 but still counts as changed",
       "AB",
       256,
       0,
       {B({ESC, 'a', 0, 0}), B({GS, '!', 0}), S("AB"), kAlignLeft}},
      {"empty text is an empty write, resets follow",
       "",
       1,
       17,
       {B({ESC, 'a', 1, 0}), B({GS, '!', 0x11}), Bytes{}, kAlignLeft, kNormalSize}},
      {"bytes go out unchanged, no line feed added",
       "\xC3\xA9\x1B\n",
       0,
       0,
       {B({ESC, 'a', 0, 0}), B({GS, '!', 0}), B({0xC3, 0xA9, ESC, LF})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = RunOnPrinter([&](auto h) { return PrintText(h, c.text, c.alignment, c.size); });
    // Not fatal, so the pieces are still compared when the result is wrong.
    EXPECT_EQ(sent.result, QUINTARA_OK);
    EXPECT_TRUE(SamePieces(sent.writes, c.pieces));
  }
}

// Alignment 1 with size 17 gives the longest sequence, five writes, which puts both resets among
// the writes that can fail.
TEST(EscposPrintText, StopsAtTheFirstFailedWrite) {
  ExpectStopsAtFirstFailure(
      [](auto h) { return PrintText(h, "AB", 1, 17); },
      {B({ESC, 'a', 1, 0}), B({GS, '!', 0x11}), S("AB"), kAlignLeft, kNormalSize});
}

// No justification, size or reset surrounds the text; the tab and the line feed stay in its single
// write.
TEST(EscposPrintTextS, WritesTheTextAsItIs) {
  Sent sent = RunOnPrinter([](auto h) { return PrintTextS(h, "Total\t9.90\n"); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.writes, {S("Total\t9.90\n")}));
}

TEST(EscposUserCharacters, DefineSendsTheHeadThenTheCallersBytes) {
  // y = 3, characters 'A'..'A', one character 2 columns wide.
  const Bytes definition = B({3, 'A', 'A', 2, 0xFF, 0x00, 0xFF, 0x81, 0x00, 0x81});
  // Goes out as a write of its own, never joined with the caller's bytes.
  const Bytes head = B({US, ESC, '&'});
  Sent sent = RunOnPrinter([&](auto h) {
    return DefineUserDefinedCharacters(h, definition.data(), static_cast<int>(definition.size()));
  });
  // The definition is 10 bytes: three for y and the character range, one for the width, and 2
  // columns of 3 bytes.
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.writes, {head, definition}));

  // A zero length still sends the head, then an empty write.
  sent = RunOnPrinter([&](auto h) { return DefineUserDefinedCharacters(h, definition.data(), 0); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.writes, {head, Bytes{}}));

  // With two writes, the port can fail on the head or on the caller's bytes after it.
  ExpectStopsAtFirstFailure(
      [&](auto h) {
        return DefineUserDefinedCharacters(h, definition.data(),
                                           static_cast<int>(definition.size()));
      },
      {head, definition});
}

// The pointer is good, so the length alone causes the refusal. Unlike a length of zero, a negative
// one must not let even the head out.
TEST(EscposUserCharacters, DefineRefusesANegativeLength) {
  const Bytes definition = B({3, 'A', 'A'});
  Sent sent =
      RunOnPrinter([&](auto h) { return DefineUserDefinedCharacters(h, definition.data(), -1); });
  EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
  EXPECT_TRUE(sent.writes.empty());
}

// Every export that takes a pointer: NULL is -1 with nothing sent, but only
// once the handle has been found (an unknown handle is -2 first).
TEST(EscposNullPointers, AreRefusedAfterTheHandleCheck) {
  // Alignment 1 and size 17 would bring writes before the text, so a pointer checked too late
  // would show up in sent.writes. Symbol type 50 has its own row because a null pointer must give
  // the argument error there as well.
  const std::vector<std::pair<const char*, Call>> cases = {
      {"PrintTextS", [](auto h) { return PrintTextS(h, nullptr); }},
      {"PrintText", [](auto h) { return PrintText(h, nullptr, 1, 17); }},
      {"DefineUserDefinedCharacters",
       [](auto h) { return DefineUserDefinedCharacters(h, nullptr, 4); }},
      {"PrintBarCode", [](auto h) { return PrintBarCode(h, 73, nullptr, 2, 80, 1, 2); }},
      {"PrintSymbol PDF417", [](auto h) { return PrintSymbol(h, 48, nullptr, 40, 3, 3, 1); }},
      {"PrintSymbol QR", [](auto h) { return PrintSymbol(h, 49, nullptr, 49, 6, 0, 1); }},
      {"PrintSymbol other type", [](auto h) { return PrintSymbol(h, 50, nullptr, 0, 0, 0, 1); }},
      {"PrintTextUtf8", [](auto h) { return PrintTextUtf8(h, nullptr, 1, 17); }},
      {"PrintQRCode", [](auto h) { return PrintQRCode(h, nullptr, 4, 3, 1, 1); }},
      {"PrintPDF417", [](auto h) { return PrintPDF417(h, nullptr, 4, 0, 0, 3, 3, 1, 1); }},
  };
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    Sent sent = RunOnPrinter(call);
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    EXPECT_TRUE(sent.writes.empty());
    // The pointer is still null here, so both errors apply and the handle's must win.
    EXPECT_EQ(call(UnknownHandle()), QUINTARA_ERROR_HANDLE);
  }
}

// The arguments are acceptable ones, which leaves the handle as the only reason to refuse. The
// literal 7 passed below must match the size of definition.
TEST(EscposMultiWrite, UnknownOrPortlessHandleIsRefusedBeforeAnyWrite) {
  const Bytes definition = B({3, 'A', 'A', 1, 0xFF, 0x00, 0xFF});
  const std::vector<std::pair<const char*, Call>> cases = {
      {"PrintTextS", [](auto h) { return PrintTextS(h, "AB"); }},
      {"PrintText", [](auto h) { return PrintText(h, "AB", 1, 17); }},
      {"DefineUserDefinedCharacters",
       [&](auto h) { return DefineUserDefinedCharacters(h, definition.data(), 7); }},
      {"PrintBarCode", [](auto h) { return PrintBarCode(h, 73, "ABCD", 2, 80, 1, 2); }},
      {"PrintSymbol PDF417", [](auto h) { return PrintSymbol(h, 48, "ABCD", 40, 3, 3, 1); }},
      {"PrintSymbol QR", [](auto h) { return PrintSymbol(h, 49, "ABCD", 49, 6, 0, 1); }},
      {"PrintTextUtf8", [](auto h) { return PrintTextUtf8(h, "Ж", 1, 17); }},
      {"PrintQRCode", [](auto h) { return PrintQRCode(h, "ABCD", 4, 3, 1, 1); }},
      {"PrintPDF417", [](auto h) { return PrintPDF417(h, "ABCD", 4, 0, 0, 3, 3, 1, 1); }},
  };
  // A handle that exists but has had no port opened; it must give the same error as an unknown
  // one.
  PrinterHandle portless = InitPrinter(u"no port");
  ASSERT_NE(portless, nullptr);
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(call(UnknownHandle()), QUINTARA_ERROR_HANDLE);
    EXPECT_EQ(call(portless), QUINTARA_ERROR_HANDLE);
  }
  // The checks in the loop are not fatal, so this release is reached even when one of them fails.
  ReleasePrinter(portless);
}

}  // namespace
}  // namespace quintara::testing
