// Bounded formatting (narrow and UTF-16) and the character-set conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "base/text_convert.h"
#include "base/text_format.h"
#include "quintara.h"
#include "support/bytes.h"

namespace quintara::testing {
namespace {

// Checks the formatters and character converters by exact output: the result code, the text left
// in the buffer and, where a capacity is involved, the cells beyond it. The larger groups are
// tables of rows fed to one parameterized test, with wide results compared through SameWide, which
// reports mismatches in hex. The narrow code page is process-wide state, so tests that choose one
// run on CodePageTest, which puts the locale's page back afterwards. A test must choose its page
// before converting, because the conversion calls take no page argument.
std::string Hex16(const std::u16string& s) {
  std::string out;
  // The longest cell is a space, four hex digits and the terminator, 6 bytes, since a char16_t
  // never needs more than four digits.
  char cell[8];
  for (char16_t c : s) {
    std::snprintf(cell, sizeof cell, out.empty() ? "%04X" : " %04X", static_cast<unsigned>(c));
    out += cell;
  }
  return out.empty() ? "(none)" : out;
}

::testing::AssertionResult SameWide(const std::u16string& actual, const std::u16string& expected) {
  // On a mismatch the code units are shown in hex, so unpaired surrogates and look-alike
  // characters can be told apart in the log.
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\n  actual:   " << Hex16(actual) << "\n  expected: " << Hex16(expected);
}

// ---- FormatText -----------------------------------------------------------

TEST(FormatText, FitsUpToOneByteLessThanTheBufferAndNeverWritesPastIt) {
  struct Case {
    std::size_t textLength;
    int expected;
  };
  // The capacity passed is 30, so 29 characters and the terminator are the most that fit. A length
  // of 30 is already refused with -1, and the buffer then holds an empty text, not a cut one.
  for (Case c :
       {Case{0, 0}, Case{28, 28}, Case{29, 29}, Case{30, -1}, Case{31, -1}, Case{500, -1}}) {
    SCOPED_TRACE(c.textLength);
    const std::string text(c.textLength, 'T');
    char buffer[40];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(FormatText(buffer, 30, "%s", text.c_str()), c.expected);
    EXPECT_EQ(std::string(buffer), c.expected < 0 ? std::string() : text);
    // The array is 10 bytes larger than the capacity passed; bytes 30 to 39 must keep their 'x'
    // whether the text fitted or was refused.
    for (std::size_t i = 30; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 'x') << "byte " << i;
  }
}

TEST(FormatText, FormatsLikePrintfAndRefusesAMissingFormat) {
  char buffer[50];
  // The result counts characters without the terminator: 5 for "TEXT ", 3 for "10,", 4 for "-20,",
  // 4 for the quoted 3 and its comma, 1 for "0", 17 in all.
  EXPECT_EQ(FormatText(buffer, sizeof buffer, "TEXT %d,%d,\"%s\",%u", 10, -20, "3", 0u), 17);
  EXPECT_STREQ(buffer, "TEXT 10,-20,\"3\",0");
  const char* missing = nullptr;
  // Old content is put in first, so the empty text afterwards shows that the refusal itself
  // cleared the buffer.
  std::strcpy(buffer, "old");
  EXPECT_EQ(FormatText(buffer, sizeof buffer, missing), -1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(FormatText(nullptr, 10, "x"), -1);
  EXPECT_EQ(FormatText(buffer, 0, "x"), -1);
}

TEST(FormatString, KeepsATextLongerThanAnyFixedBuffer) {
  const std::string data(10000, 'D');
  const std::string out = FormatString("BARCODE \"%s\",%d\r\n", data.c_str(), 7);
  // The 14 extra bytes are the 9 before the data (the keyword, a space and a quote) and the 5
  // after it (a quote, a comma, the 7, CR and LF).
  EXPECT_EQ(out.size(), data.size() + 14);
  EXPECT_EQ(out, "BARCODE \"" + data + "\",7\r\n");
  EXPECT_EQ(FormatString("%s", ""), "");
}

// ---- FormatWide -------------------------------------------------------------

const std::u16string kForty = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";

// One formatting call and what it must leave behind. The call is wrapped in a function because
// each row passes its own variadic arguments; the test supplies the buffer and the row's capacity,
// which may be larger than the real array.
struct WideCase {
  const char* name;
  std::size_t capacity;
  std::function<std::int32_t(char16_t*, std::size_t)> format;
  std::u16string expected;
  std::int32_t result;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const WideCase& c, std::ostream* os) {
  *os << c.name;
}

class FormatWideTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(FormatWideTest, ResultAndText) {
  const WideCase& c = GetParam();
  char16_t buffer[300];
  // Every unit starts as '#', so both a missing terminator and a stray write past it can be seen.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(c.format(buffer, c.capacity), c.result);
  EXPECT_TRUE(SameWide(buffer, c.expected));
  // Nothing past the terminator of what was kept.
  for (std::size_t i = c.expected.size() + 1; i < 300; ++i) ASSERT_EQ(buffer[i], u'#') << i;
}

// Capacity counts the terminator. "%.32ws" keeps 32 units of the 40 in kForty, which needs a
// capacity of 33; with 32 only 31 are kept and the result is kFormatTruncated. Likewise "USB001"
// just fits in 7 and is cut to "USB" in 4. The two rows around 2147483647 claim far more room than
// the real array has, so they rely on nothing being written beyond the text and its terminator.
// kForty must stay defined above this table, whose initializers read it.
const WideCase kWideCases[] = {
    {"cut to 32 in 32 units", 32,
     [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"%.32ws", kForty.c_str()); },
     kForty.substr(0, 31), kFormatTruncated},
    {"cut to 32 in 33 units", 33,
     [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"%.32ws", kForty.c_str()); },
     kForty.substr(0, 32), 0},
    {"cut to 18", 260,
     [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"%.18ws", kForty.c_str()); },
     kForty.substr(0, 18), 0},
    {"short text uncut", 260,
     [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"%.32ws", u"Printer \u6807"); },
     u"Printer \u6807", 0},
    {"USB001", 260, [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"USB%.3d", 1); },
     u"USB001", 0},
    {"USB1234", 260, [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"USB%.3d", 1234); },
     u"USB1234", 0},
    {"USB000", 260, [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"USB%.3d", 0); },
     u"USB000", 0},
    {"USB in 4 units", 4,
     [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"USB%.3d", 1); }, u"USB",
     kFormatTruncated},
    {"one unit holds the terminator", 1,
     [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"USB%.3d", 1); }, u"",
     kFormatTruncated},
    {"exactly full", 7, [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"USB%.3d", 1); },
     u"USB001", 0},
    {"mixed conversions", 260,
     [](char16_t* b, std::size_t n) {
       // In a wide format %s takes wide text and %S narrow, while %ws and %hs state the width
       // outright.
       return FormatWide(b, n, u"%ws\\%hs#%x %5d%%|%s|%S", u"Device", "Param", 255u, 42, u"wide",
                         "narrow");
     },
     u"Device\\Param#ff    42%|wide|narrow", 0},
    {"widths and precisions from arguments", 260,
     [](char16_t* b, std::size_t n) {
       // A negative width taken from an argument left-justifies: -3 with 8 gives "8" and two
       // spaces. The precision 2 cuts "abcdef" to "ab".
       return FormatWide(b, n, u"[%*d][%*d][%.*ws][%03d]", 4, 7, -3, 8, 2, u"abcdef", 5);
     },
     u"[   7][8  ][ab][005]", 0},
    {"capacity above 2147483647", 2147483648u,
     [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"USB%.3d", 1); }, u"",
     kFormatInvalidArgument},
    {"capacity 2147483647", 2147483647u,
     [](char16_t* b, std::size_t n) { return FormatWide(b, n, u"USB%.3d", 7); }, u"USB007", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormatWideTest, ::testing::ValuesIn(kWideCases));

TEST(FormatWide, CapacityZeroLeavesTheBufferAlone) {
  char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
  // With no room even for a terminator nothing may be written, unlike the refused oversized
  // capacity above, which still leaves an empty text.
  EXPECT_EQ(FormatWide(buffer, 0, u"USB%.3d", 1), kFormatInvalidArgument);
  for (char16_t c : buffer) EXPECT_EQ(c, u'#');
}

TEST(FormatWide, ResultsAreTheTwoHresultValues) {
  // Both values have the top bit set and are negative as 32-bit signed results, hence the cast
  // before comparing.
  EXPECT_EQ(static_cast<std::uint32_t>(kFormatTruncated), 0x8007007Au);
  EXPECT_EQ(static_cast<std::uint32_t>(kFormatInvalidArgument), 0x80070057u);
}

// ---- UTF-8 to UTF-16 ----------------------------------------------------------

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string wide;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

// A sequence that starts well but is cut short becomes one U+FFFD: E2 82 before "A" gives a single
// replacement, then the "A". Bytes that can never form a valid sequence are replaced one by one,
// so the three bytes of an encoded surrogate give three. Literals are split before "A" and "B"
// because those letters are hex digits and would be read as part of the escape.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "VP", u"VP"},
    {"two three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
    {"invalid byte",
     "A\xFF"
     "B",
     u"A\uFFFD"
     u"B"},
    {"lone continuation", "\x80", u"\uFFFD"},
    {"cut sequence before ascii",
     "\xE2\x82"
     "A",
     u"\uFFFD"
     u"A"},
    {"cut sequence at the end", "A\xC3", u"A\uFFFD"},
    {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"empty", "", u""},
};

class Utf8ToWideTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToWideTest, InvalidSequencesBecomeTheReplacementCharacter) {
  const Utf8Case& c = GetParam();
  EXPECT_TRUE(SameWide(Utf8ToWide(c.utf8), c.wide));
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToWideTest, ::testing::ValuesIn(kUtf8Cases));

TEST(WideToUtf8, RoundTripsAndReplacesAnUnpairedSurrogate) {
  EXPECT_EQ(WideToUtf8(u"\u00E9\u20AC\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(WideToUtf8(lone),
            "a\xEF\xBF\xBD"
            "b");
}

// ---- the narrow code page ---------------------------------------------------------

class CodePageTest : public ::testing::Test {
 protected:
  // Null selects the locale's page again, so a page chosen in one test does not leak into the
  // next.
  void TearDown() override { SetAnsiCodePage(nullptr); }
};

TEST_F(CodePageTest, WideToAnsiWritesTheBytesAndATerminator) {
  ASSERT_EQ(SetAnsiCodePage("CP1252"), 0);
  char dest[8];
  std::memset(dest, 'x', sizeof dest);
  EXPECT_EQ(WideToAnsi(dest, sizeof dest, u"ABC"), 3);
  // Five bytes are compared: the three letters, the terminator and one 'x' that must be untouched.
  EXPECT_TRUE(SameBytes(Bytes(dest, dest + 5), Cat({S("ABC"), B({0, 'x'})})));
  EXPECT_EQ(WideToAnsi(dest, sizeof dest, u""), 0);
  EXPECT_EQ(dest[0], '\0');
  // A text that does not fit is refused whole, leaving an empty text.
  EXPECT_EQ(WideToAnsi(dest, 3, u"ABC"), -1);
  EXPECT_EQ(dest[0], '\0');
  EXPECT_EQ(WideToAnsi(dest, 4, u"ABC"), 3);
}

struct AnsiCase {
  const char* page;
  std::u16string wide;
  Bytes narrow;
};

void PrintTo(const AnsiCase& c, std::ostream* os) {
  *os << c.page;
}

const AnsiCase kAnsiCases[] = {
    // A character the code page lacks becomes '?'; a surrogate pair is one character.
    {"CP1252", u"A\u4E2D\u20AC\u00E9", Cat({S("A?"), B({0x80, 0xE9})})},
    {"CP1252", u"\U0001F600!", S("?!")},
    {"CP1252", u"\u4E2D", S("?")},
    {"GB18030", u"\u4E2D\u6587 \u20AC",
     Cat({B({0xD6, 0xD0, 0xCE, 0xC4}), S(" "), B({0xA2, 0xE3})})},
    {"GB18030", u"\U0001F600", B({0x94, 0x39, 0xFC, 0x36})},
    {"UTF-8", u"\u00E9\u4E2D", B({0xC3, 0xA9, 0xE4, 0xB8, 0xAD})},
    // An unpaired surrogate is not a character of any code page.
    {"UTF-8", std::u16string{u'a', char16_t(0xD800), u'b'}, S("a?b")},
    {"CP1252", std::u16string{u'a', char16_t(0xDC00)}, S("a?")},
    {"GB18030", std::u16string{char16_t(0xD800)}, S("?")},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the one from CodePageTest.
class AnsiConversionTest : public CodePageTest, public ::testing::WithParamInterface<AnsiCase> {};

TEST_P(AnsiConversionTest, ConvertsToTheChosenCodePage) {
  const AnsiCase& c = GetParam();
  ASSERT_EQ(SetAnsiCodePage(c.page), 0);
  const std::string narrow = WideToAnsi(c.wide);
  EXPECT_TRUE(SameBytes(S(narrow), c.narrow));
}

INSTANTIATE_TEST_SUITE_P(Pages, AnsiConversionTest, ::testing::ValuesIn(kAnsiCases));

TEST_F(CodePageTest, Gb18030RoundTrip) {
  ASSERT_EQ(SetAnsiCodePage("GB18030"), 0);
  // GB18030 can encode every character here, in one, two or four bytes, so nothing is substituted
  // and the text must come back unchanged.
  const std::u16string text = u"\u6807\u7B7E\u6253\u5370\u673A A-1 \u20AC \U0001F600";
  EXPECT_TRUE(SameWide(AnsiToWide(WideToAnsi(text)), text));
}

TEST_F(CodePageTest, AnsiToWideReplacesABytesTheCodePageDoesNotDefine) {
  ASSERT_EQ(SetAnsiCodePage("CP1252"), 0);
  // CP1252 leaves 0x81 undefined but maps 0x80 to the euro sign, so only the first is replaced.
  EXPECT_TRUE(SameWide(AnsiToWide("A\x81"
                                  "B\x80"),
                       u"A\uFFFD"
                       u"B\u20AC"));
  ASSERT_EQ(SetAnsiCodePage("GB18030"), 0);
  EXPECT_TRUE(SameWide(AnsiToWide("\xD6\xD0\x81"), u"\u4E2D\uFFFD"));  // cut at the end
}

TEST_F(CodePageTest, StatefulCodePageSubstitutesInItsInitialState) {
  // The '?' must not be sent while the converter is shifted into a
  // two-byte set, where it would be half of some other character, and the
  // text must end unshifted.
  ASSERT_EQ(SetAnsiCodePage("ISO-2022-JP"), 0);
  EXPECT_TRUE(SameWide(AnsiToWide(WideToAnsi(u"\u65E5\u20AC"
                                             u"A")),
                       u"\u65E5?A"));
  const std::string tail = WideToAnsi(u"\u65E5\u20AC");
  EXPECT_TRUE(SameWide(AnsiToWide(tail), u"\u65E5?"));
  // The shift back to ASCII comes before the '?', so no escape sequence may follow it and '?' is
  // the last byte.
  EXPECT_TRUE(SameBytes(S(tail.substr(tail.size() - 1)), S("?")));
  EXPECT_TRUE(SameWide(AnsiToWide(WideToAnsi(u"\u65E5")), u"\u65E5"));
  // The opening escape takes 3 bytes and the character 2, so offset 5 is where the closing escape
  // starts.
  EXPECT_EQ(WideToAnsi(u"\u65E5").substr(5), "\x1B(B");  // ESC $ B, two bytes, ESC ( B
}

TEST_F(CodePageTest, ChoosingRestoringAndRefusing) {
  ASSERT_EQ(SetAnsiCodePage(nullptr), 0);
  // Kept as the baseline that later resets must return to, whatever locale the tests run under.
  const std::string localePage = AnsiCodePage();
  EXPECT_FALSE(localePage.empty());
  EXPECT_NE(localePage, "ANSI_X3.4-1968");  // plain ASCII is taken as UTF-8

  EXPECT_EQ(SetAnsiCodePage("CP1252"), 0);
  EXPECT_EQ(AnsiCodePage(), "CP1252");
  EXPECT_EQ(SetAnsiCodePage("NO-SUCH-CODE-PAGE"), -1);
  EXPECT_EQ(AnsiCodePage(), "CP1252");  // a refused name changes nothing
  EXPECT_EQ(SetAnsiCodePage(""), 0);
  EXPECT_EQ(AnsiCodePage(), localePage);
  EXPECT_EQ(SetAnsiCodePage("GB18030"), 0);
  EXPECT_EQ(SetAnsiCodePage(nullptr), 0);
  EXPECT_EQ(AnsiCodePage(), localePage);
}

TEST(LocaleCodePage, PlainAsciiLocaleIsTakenAsUtf8) {
  // The locale's code page is read once per process, so look at it in a
  // fresh one whose environment names the C locale.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The environment must be set before the first code page call in the child. The child reports
  // through its exit status: 0 only if both the page name and a real conversion show UTF-8.
  EXPECT_EXIT(
      {
        setenv("LC_ALL", "C", 1);
        SetAnsiCodePage(nullptr);
        const bool utf8 = AnsiCodePage() == "UTF-8" && WideToAnsi(u"\u00E9") == "\xC3\xA9";
        std::exit(utf8 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quintara::testing
