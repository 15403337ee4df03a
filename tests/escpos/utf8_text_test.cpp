// PrintTextUtf8 and SetPrinterCodeTables: texts in many languages read back
// through the tables the bytes select, the fewest table switches, the
// table a handle remembers, declared and double-byte sets, and refusals.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "code_table_reader.h"
#include "escpos_fixture.h"

namespace quintara::testing {
namespace {

// The text piece of a PrintTextUtf8 call: after ESC a and GS !.
Bytes TextPiece(const Sent& sent) {
  // With fewer than three writes this gives an empty piece instead of reading past the end, so a
  // call that stopped early fails its byte comparison.
  return sent.writes.size() > 2 ? sent.writes[2] : Bytes{};
}

// A null `tables` leaves the handle with the set it starts with. Alignment and size are both 0, so
// a successful call makes exactly three writes and the text is the last one.
Sent PrintUtf8(const std::string& text, const char* tables = nullptr) {
  return RunOnPrinter([&](PrinterHandle h) {
    // The -100 ends up in `Sent::result`, where the callers' check for QUINTARA_OK turns a refused
    // table list into a failure instead of a run with the wrong tables.
    if (tables != nullptr && SetPrinterCodeTables(h, tables) != QUINTARA_OK) return -100;
    return PrintTextUtf8(h, text.c_str(), 0, 0);
  });
}

struct ReadBackCase {
  const char* name;
  std::string text;
  std::string expected;  // what the printer prints; empty: the text itself
};

// No bytes are pinned here: the piece is decoded again by following its own table selections, so a
// case holds whichever tables were chosen, as long as the printed text comes out right.
TEST(EscposPrintTextUtf8, EveryLanguageReadsBackThroughTheCommonNumbering) {
  const std::vector<ReadBackCase> cases = {
      {"French", "Œuvre, garçon, déjà vu, où, naïve, Noël, 12 €", ""},
      {"German", "Grüße aus Köln: Straße, Äpfel, Öl, Übermaß", ""},
      {"Polish", "Zażółć gęślą jaźń, Łódź", ""},
      {"Czech", "Příliš žluťoučký kůň úpěl ďábelské ódy", ""},
      {"Russian", "Съешь же ещё этих мягких французских булок, да выпей чаю. Ёж №5", ""},
      {"Greek", "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία· Ελλάδα", ""},
      {"Turkish", "Pijamalı hasta yağız şoföre çabucak güvendi. İĞŞ ığş", ""},
      {"Portuguese", "À noite, vovô Kowalsky vê o ímã cair no pé do pinguim; açúcar, chá", ""},
      {"Nordic", "Blåbærsyltetøy, Ærø, Þórsmörk, Åsa, Ævar Ðór", ""},
      {"first acceptance line", "Café – Grüße – Łódź – Привет – €5", ""},
      {"second acceptance line", "Ελλάδα İstanbul Ærø São Paulo Žluťoučký", ""},
      {"ASCII and controls go out as they are", "Total\t9.90\n\x1B!", ""},
      {"a character no table holds", "A你B", "A?B"},
      {"several, between held ones", "Ω😀x€ﬁ", "Ω?x€?"},
      {"a question mark of the text stays one", "¿Qué? 你?", "¿Qué? ??"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = PrintUtf8(c.text);
    ASSERT_EQ(sent.result, QUINTARA_OK);
    ASSERT_EQ(sent.writes.size(), 3u);
    const ReadBack back = ReadText(TextPiece(sent), kCommonTables);
    EXPECT_EQ(back.error, "");
    // An empty `expected` stands for the text itself, so a case cannot ask for a non-empty text to
    // print as nothing.
    EXPECT_EQ(back.text, c.expected.empty() ? c.text : c.expected);
  }
}

struct SwitchCase {
  const char* name;
  std::string text;
  Bytes bytes;               // the text piece
  std::string readsAs = "";  // empty: the text itself
};

// These cases pin the exact bytes. For "Ж€", table 17 holds Ж but not the euro, while 46 holds
// both, so choosing 46 at once costs one selection instead of two. For "Ё" alone 17 and 46 cost
// the same, and 17 comes first in the set.
TEST(EscposPrintTextUtf8, SwitchesTablesAsLittleAsTheTextAllows) {
  const std::vector<SwitchCase> cases = {
      {"table 0 serves: no switch", "é ü Ω", B({0x82, ' ', 0x81, ' ', 0xEA})},
      {"one switch for a run, kept for the ASCII inside it", "Жук и ёж",
       B({ESC, 't', 17, 0x86, 0xE3, 0xAA, ' ', 0xA8, ' ', 0xF1, 0xA6})},
      {"the table that holds what follows too (CP1251 has the euro)", "Ж€",
       B({ESC, 't', 46, 0xC6, 0x88})},
      {"stays in a switched-to table while it serves", "Ж€ é",
       B({ESC, 't', 46, 0xC6, 0x88, ' ', ESC, 't', 0, 0x82})},
      {"no table holds both: a switch each time", "ЖéЖé",
       B({ESC, 't', 17, 0x86, ESC, 't', 0, 0x82, ESC, 't', 17, 0x86, ESC, 't', 0, 0x82})},
      {"a character in no table needs no switch", "Ж你Ж", B({ESC, 't', 17, 0x86, '?', 0x86}),
       "Ж?Ж"},
      {"on a tie, the first table of the set", "Ё", B({ESC, 't', 17, 0xF0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = PrintUtf8(c.text);
    ASSERT_EQ(sent.result, QUINTARA_OK);
    EXPECT_TRUE(SameBytes(TextPiece(sent), c.bytes));
    // Reading the piece back also checks the table itself: expected bytes that were wrong but
    // matched the output would not decode to the text.
    EXPECT_EQ(ReadText(TextPiece(sent), kCommonTables).text,
              c.readsAs.empty() ? c.text : c.readsAs);
  }
}

// "AB" is plain ASCII and needs no table selection, so both functions must make the same writes,
// split at the same places. The values 256 and -1 cover arguments that do not fit in one unsigned
// byte.
TEST(EscposPrintTextUtf8, WritesThePiecesAndResetsOfPrintText) {
  for (int alignment : {0, 1, 2, 256}) {
    for (int size : {0, 0x11, -1}) {
      SCOPED_TRACE("alignment " + std::to_string(alignment) + ", size " + std::to_string(size));
      const Sent utf8 =
          RunOnPrinter([&](auto h) { return PrintTextUtf8(h, "AB", alignment, size); });
      const Sent plain = RunOnPrinter([&](auto h) { return PrintText(h, "AB", alignment, size); });
      EXPECT_EQ(utf8.result, QUINTARA_OK);
      EXPECT_TRUE(SamePieces(utf8.writes, plain.writes));
    }
  }
  // With a character that needs a table, the selection travels in the same write as the text, so
  // there are still five writes: alignment, size, text and the two resets. Size 17 is the 0x11 in
  // the second one.
  ExpectStopsAtFirstFailure([](auto h) { return PrintTextUtf8(h, "Ж", 1, 17); },
                            {B({ESC, 'a', 1, 0}), B({GS, '!', 0x11}), B({ESC, 't', 17, 0x86}),
                             B({ESC, 'a', 0, 0}), B({GS, '!', 0})});
}

struct MemoryCase {
  const char* name;
  std::function<int(PrinterHandle)> between;  // what runs between two texts
  Bytes second;                               // the second text's piece
};

TEST(EscposPrintTextUtf8, TheHandleRemembersThePrintersTable) {
  // What the second Ж costs when the printer's table is no longer one that holds it: select 17
  // again, then the character. If 17 is still selected, the single byte 0x86 is enough.
  const Bytes reselect = B({ESC, 't', 17, 0x86});
  const Bytes stays = B({0x86});
  const std::vector<MemoryCase> cases = {
      {"nothing between: no second switch", [](auto) { return 0; }, stays},
      {"an ASCII text between", [](auto h) { return PrintTextUtf8(h, "Total 9.90\n", 0, 0); },
       stays},
      {"PrinterInitialize puts it back to 0", [](auto h) { return PrinterInitialize(h); },
       reselect},
      {"PrintBarCode's ESC @ too", [](auto h) { return PrintBarCode(h, 73, "ABC", 2, 80, 0, 2); },
       reselect},
      {"SetCodePage moves it", [](auto h) { return SetCodePage(h, 16); }, reselect},
      {"SetCodePage to another table that holds it", [](auto h) { return SetCodePage(h, 46); },
       B({0xC6})},
      {"SetCodePage to a table that holds it (low byte)",
       [](auto h) { return SetCodePage(h, 17 + 256); }, stays},
      {"PrintSymbol sends no ESC @: kept",
       [](auto h) { return PrintSymbol(h, 49, "x", 48, 3, 0, 0); }, stays},
      {"PrintQRCode neither", [](auto h) { return PrintQRCode(h, "x", 1, 3, 0, 1); }, stays},
      {"a new declared set keeps the printer's table",
       [](auto h) { return SetPrinterCodeTables(h, "0=CP437,17=CP866"); }, stays},
      {"a barcode refused before sending changes nothing",
       [](auto h) {
         // The refusal is the outcome wanted here, so it is mapped to 0, which passes the check
         // after `between`; any other result becomes -100 and fails it.
         return PrintBarCode(h, 73, std::string(300, '7').c_str(), 2, 80, 0, 2) ==
                        QUINTARA_ERROR_ARGUMENT
                    ? 0
                    : -100;
       },
       stays},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestPrinter<ScriptedPort> printer;
    ASSERT_EQ(PrintTextUtf8(printer.handle(), "Ж", 0, 0), QUINTARA_OK);
    // The first Ж has left the printer at table 17. The step in between has to succeed, or the
    // bytes of the second text would say nothing about what the handle remembers.
    ASSERT_EQ(c.between(printer.handle()), QUINTARA_OK);
    // Counted after the step in between, because that step may have written something itself. The
    // second text's alignment and size are then at `before` and `before + 1`, and its piece is at
    // `before + 2`.
    const std::size_t before = printer.port().writes.size();
    ASSERT_EQ(PrintTextUtf8(printer.handle(), "Ж", 0, 0), QUINTARA_OK);
    ASSERT_EQ(printer.port().writes.size(), before + 3);
    EXPECT_TRUE(SameBytes(printer.port().writes[before + 2], c.second));
  }
}

TEST(EscposPrintTextUtf8, AFailedWriteMakesTheNextTextSelectItsTable) {
  // Whether any of a failed text reached the printer is not known.
  TestPrinter<ScriptedPort> printer;
  ASSERT_EQ(PrintTextUtf8(printer.handle(), "Ж", 0, 0), QUINTARA_OK);
  // The first text made three writes, so this is 6: writes 4 and 5, the alignment and size of the
  // next call, still succeed and the sixth, its text, fails.
  printer.port().failFromWrite = static_cast<int>(printer.port().writes.size()) + 3;  // the text
  // CP866 has no euro, so the lost piece carries a switch away from table 17, and afterwards the
  // printer may be at either table.
  EXPECT_EQ(PrintTextUtf8(printer.handle(), "€", 0, 0), QUINTARA_ERROR_WRITE);
  printer.port().failFromWrite = 0;
  const std::size_t before = printer.port().writes.size();
  ASSERT_EQ(PrintTextUtf8(printer.handle(), "Ж", 0, 0), QUINTARA_OK);
  // A handle that still trusted table 17 would send only 0x86, which prints another character if
  // the printer did take the switch.
  EXPECT_TRUE(SameBytes(printer.port().writes.at(before + 2), B({ESC, 't', 17, 0x86})));
}

TEST(EscposSetPrinterCodeTables, TheDeclaredSetIsTheOnlyOneUsed) {
  const std::map<int, std::string> model = {{0, "CP437"}, {7, "CP1251"}, {9, "KOI8-R"}};
  // The uneven spaces and the lower-case charset name are deliberate: the list must be accepted
  // with both.
  const char* declared = "0=CP437, 7=cp1251 ,9=KOI8-R";
  // The set decides the numbers: Ж€ now selects 7 where the common numbering gives 46. For "Ж╬",
  // CP437 lacks Ж and CP1251 lacks ╬, so only KOI8-R, number 9, serves both with one selection.
  const std::vector<SwitchCase> cases = {
      {"the model's number for its table", "Ж€", B({ESC, 't', 7, 0xC6, 0x88})},
      {"a charset the built-in tables lack, through iconv", "Ж╬", B({ESC, 't', 9, 0xF6, 0xBE})},
      {"what only an undeclared table holds is '?'", "Łé", B({'?', 0x82}), "?é"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = PrintUtf8(c.text, declared);
    ASSERT_EQ(sent.result, QUINTARA_OK);
    EXPECT_TRUE(SameBytes(TextPiece(sent), c.bytes));
    EXPECT_EQ(ReadText(TextPiece(sent), model).text, c.readsAs.empty() ? c.text : c.readsAs);
  }
  // A model without table 0 selects even what CP437 would have held.
  Sent sent = PrintUtf8("é", "16=CP1252");
  // Table 0 is not in this set, so it cannot be relied on even at the start, and é goes out as
  // CP1252's 0xE9 after a selection.
  EXPECT_TRUE(SameBytes(TextPiece(sent), B({ESC, 't', 16, 0xE9})));
}

TEST(EscposSetPrinterCodeTables, ARefusedListKeepsThePreviousSet) {
  std::string tooMany;
  // Runs from 0 to 64 inclusive, which gives 65 entries. Each is well formed and has its own
  // number, so only their count can be the reason for the refusal.
  for (int n = 0; n <= 64; ++n) {
    if (n > 0) tooMany += ',';
    tooMany += std::to_string(n);
    tooMany += "=CP437";
  }
  const std::vector<std::string> refused = {
      "",
      "0",
      "0=",
      "=CP437",
      "x=CP437",
      "1x=CP437",
      "256=CP437",
      "-1=CP437",
      "+1=CP437",
      "0=CP437,0=CP850",
      "0=CP437,",
      ",0=CP437",
      "0=NO-SUCH-CHARSET",
      "0=UTF-8",
      "0=UTF-16",
      "kanji=NO-SUCH-CHARSET",
      "kanji=GB18030,kanji=BIG5",
      tooMany,
  };
  for (const auto& list : refused) {
    SCOPED_TRACE(list);
    TestPrinter<ScriptedPort> printer;
    // A set that differs from the starting one is declared first. Ж then shows which set is in
    // force: 7 and 0xC6 if it was kept, 17 and 0x86 if the refused list had reset it.
    ASSERT_EQ(SetPrinterCodeTables(printer.handle(), "7=CP1251"), QUINTARA_OK);
    EXPECT_EQ(SetPrinterCodeTables(printer.handle(), list.c_str()), QUINTARA_ERROR_ARGUMENT);
    // Neither the accepted nor the refused declaration writes to the port, so the text piece below
    // is at index 2.
    EXPECT_TRUE(printer.port().writes.empty());
    ASSERT_EQ(PrintTextUtf8(printer.handle(), "Ж", 0, 0), QUINTARA_OK);
    EXPECT_TRUE(SameBytes(printer.port().writes.at(2), B({ESC, 't', 7, 0xC6})));
  }
}

struct DoubleByteCase {
  const char* tables;
  std::string text;
  Bytes bytes;
  std::string readsAs;
};

// FS & enters the double-byte mode and FS . leaves it. Neighbouring double-byte characters share
// one pair, while a single-byte character between them, even a space, ends the mode first.
TEST(EscposSetPrinterCodeTables, DoubleByteCharactersGoOutInKanjiMode) {
  const std::vector<DoubleByteCase> cases = {
      {"0=CP437,kanji=GB18030", "A你好B", B({'A', FS, '&', 0xC4, 0xE3, 0xBA, 0xC3, FS, '.', 'B'}),
       "A你好B"},
      {"0=CP437,kanji=Shift_JIS", "日本", B({FS, '&', 0x93, 0xFA, 0x96, 0x7B, FS, '.'}), "日本"},
      {"0=CP437,kanji=BIG5", "台灣", B({FS, '&', 0xA5, 0x78, 0xC6, 0x57, FS, '.'}), "台灣"},
      {"0=CP437,kanji=EUC-KR", "한국", B({FS, '&', 0xC7, 0xD1, 0xB1, 0xB9, FS, '.'}), "한국"},
      {"0=CP437,kanji=GB18030", "é你é", B({0x82, FS, '&', 0xC4, 0xE3, FS, '.', 0x82}), "é你é"},
      {"0=CP437,kanji=GB18030", "你 好",
       B({FS, '&', 0xC4, 0xE3, FS, '.', ' ', FS, '&', 0xBA, 0xC3, FS, '.'}), "你 好"},
      // A single-byte table comes first; four-byte GB18030 is no double-byte character.
      {"0=CP437,46=CP1251,kanji=GB18030", "Ж😀", B({ESC, 't', 46, 0xC6, '?'}), "Ж?"},
      {"0=CP437,kanji=EUC-KR", "你", B({'?'}), "?"},
      {"0=CP437,kanji=Shift_JIS", "한", B({'?'}), "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tables) + ": " + c.text);
    Sent sent = PrintUtf8(c.text, c.tables);
    ASSERT_EQ(sent.result, QUINTARA_OK);
    EXPECT_TRUE(SameBytes(TextPiece(sent), c.bytes));
    std::string tables = c.tables;
    // Takes what follows the last '=', so the kanji entry has to stay at the end of each case's
    // list: "0=CP437,kanji=BIG5" gives "BIG5".
    const std::string kanji = tables.substr(tables.rfind('=') + 1);
    EXPECT_EQ(ReadText(TextPiece(sent), {{0, "CP437"}, {46, "CP1251"}}, 0, kanji).text, c.readsAs);
  }
}

// Alignment 1 and size 17 would be written before the text, so an empty list of writes shows that
// the whole text is checked before the first one. The last case puts its bad byte after a valid
// euro sign.
TEST(EscposPrintTextUtf8, InvalidUtf8IsRefusedWithNothingSent) {
  const std::vector<std::string> invalid = {
      "\x80",              // a continuation byte alone
      "ab\xC3",            // cut at the end
      "\xC3(",             // a continuation byte missing
      "\xE2\x82",          // cut three-byte form
      "\xC0\xAF",          // overlong
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",  // no such lead byte
      "\xFF",
      "ok \xE2\x82\xAC and \xFE",  // valid first, invalid later
  };
  for (const auto& text : invalid) {
    // The bytes are not valid text, so the trace shows them in hexadecimal.
    SCOPED_TRACE(Hex(S(text)));
    Sent sent = RunOnPrinter([&](auto h) { return PrintTextUtf8(h, text.c_str(), 1, 17); });
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    EXPECT_TRUE(sent.writes.empty());
  }
  // The longest forms of each length are valid.
  Sent sent = PrintUtf8("\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF");
  EXPECT_EQ(sent.result, QUINTARA_OK);
  // The nine bytes are U+07FF, U+FFFF and U+10FFFF. No table holds them, and each gives one '?'
  // per character, not per byte.
  EXPECT_TRUE(SameBytes(TextPiece(sent), S("???")));
}

TEST(EscposSetPrinterCodeTables, NeedsARegisteredHandleButNoPort) {
  EXPECT_EQ(SetPrinterCodeTables(UnknownHandle(), "0=CP437"), QUINTARA_ERROR_HANDLE);
  // Both arguments are bad here, and the handle's error wins, so the handle is looked up before
  // the list is examined.
  EXPECT_EQ(SetPrinterCodeTables(UnknownHandle(), nullptr), QUINTARA_ERROR_HANDLE);
  PrinterHandle bare = InitPrinter(u"no port");
  ASSERT_NE(bare, nullptr);
  // With a registered handle the same null list is an argument error.
  EXPECT_EQ(SetPrinterCodeTables(bare, nullptr), QUINTARA_ERROR_ARGUMENT);
  EXPECT_EQ(SetPrinterCodeTables(bare, "0=CP437"), QUINTARA_OK);
  // This handle was made directly and not through `TestPrinter`, so the test has to release it
  // itself.
  ReleasePrinter(bare);
}

}  // namespace
}  // namespace quintara::testing
