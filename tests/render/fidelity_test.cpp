// The preview shows what the printer would print, mistakes included: text
// is read in the character set the job selected (not guessed), justified
// and stored formats are laid out as printers lay them out, copies are
// pages, and every symbology a printer draws is drawn.
#include <gtest/gtest.h>

#include "render_support.h"
#include "support/files.h"

namespace quintara::testing::render {
namespace {

// ---- Text in the character set the job chose ----

struct CharsetCase {
  // Also the last part of the test's name, so it may hold only letters, digits and underscores and
  // must differ from case to case.
  const char* name;
  Language language;
  std::string utf8Job;        // "Café" as UTF-8 bytes, with the job's UTF-8 selection
  std::string singleByteJob;  // "Café" in a single-byte code page: selected, or the default
  std::string unselectedJob;  // the UTF-8 bytes with no selection at all
};
// GoogleTest finds this overload through the parameter's namespace and prints the short name;
// otherwise it would dump the struct's bytes.
void PrintTo(const CharsetCase& c, std::ostream* os) {
  *os << c.name;
}

// The selection stands before the field because it applies to the text that follows it. Position,
// font and label size are fixed, so two jobs built here can differ on the page only through how
// the text is read.
std::string ZplText(const std::string& selection, const std::string& text) {
  return "^XA^PW400^LL120" + selection + "^FO20,20^A0N,40,40^FD" + text + "^FS^XZ";
}
// A selection brings its own line end, so an empty one leaves no blank line in the job.
std::string TsplText(const std::string& selection, const std::string& text) {
  return "SIZE 50 mm,15 mm\r\n" + selection + "CLS\r\nTEXT 20,20,\"3\",0,1,1,\"" + text +
         "\"\r\nPRINT 1\r\n";
}
std::string CpclText(const std::string& selection, const std::string& text) {
  return "! 0 200 200 120 1\r\nPW 400\r\n" + selection + "TEXT 4 0 20 20 " + text + "\r\nPRINT\r\n";
}

// Within a language the jobs share one layout, which lets whole pages be compared. The letter é is
// the two bytes C3 A9 in UTF-8 but the single byte E9 in code page 1252, so equal pages mean that
// both selections led to the same character.
std::vector<CharsetCase> CharsetCases() {
  const std::string utf8 = "Caf\xC3\xA9", cp1252 = "Caf\xE9";
  return {
      {"Zpl", Language::kZpl, ZplText("^CI28", utf8), ZplText("^CI27", cp1252), ZplText("", utf8)},
      {"Tspl", Language::kTspl, TsplText("CODEPAGE UTF-8\r\n", utf8),
       TsplText("CODEPAGE 1252\r\n", cp1252), TsplText("", utf8)},
      // CPCL's default code page is CP437, where "é" is 82.
      {"Cpcl", Language::kCpcl, CpclText("ENCODING UTF-8\r\n", utf8), CpclText("", "Caf\x82"),
       CpclText("", utf8)},
  };
}

class TextCharset : public ::testing::TestWithParam<CharsetCase> {};

// Two comparisons are needed: the first alone would also pass for a renderer that guesses UTF-8
// from the bytes, and the second catches that guess, since the unselected job would then match the
// selected one.
TEST_P(TextCharset, OnlyTheSelectedCharacterSetDecodesTheText) {
  const CharsetCase& c = GetParam();
  const Result utf8 = RenderJob(Text(c.utf8Job), c.language);
  const Result singleByte = RenderJob(Text(c.singleByteJob), c.language);
  const Result unselected = RenderJob(Text(c.unselectedJob), c.language);
  ASSERT_EQ(utf8.pages.size(), 1u);
  EXPECT_TRUE(SamePages(utf8, singleByte)) << "UTF-8 and the single-byte page differ";
  // A printer left in its default code page prints the two bytes of "é" as
  // two characters of that page.
  EXPECT_FALSE(SamePages(utf8, unselected)) << "UTF-8 bytes read as UTF-8 without a selection";
}

INSTANTIATE_TEST_SUITE_P(Labels, TextCharset, ::testing::ValuesIn(CharsetCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the test above: the bytes are still not read as UTF-8, but the user is told
// why the text looks wrong. Other notes may come with it, so one reason that mentions UTF-8 is
// enough.
TEST(TextCharset, RenderNotesUtf8BytesWithoutAUtf8Selection) {
  const Result r = RenderJob(Text(ZplText("", "Caf\xC3\xA9")), Language::kZpl);
  bool noted = false;
  for (const auto& note : r.notes) noted = noted || note.reason.find("UTF-8") != std::string::npos;
  EXPECT_TRUE(noted) << "no note says the text is UTF-8 the job did not select";
}

// ---- ZPL layout ----

TEST(ZplFieldBlock, JustifiedLinesReachTheRightEdgeOfTheBlock) {
  // Three lines of short words in a 360-dot block: every line but the last
  // spreads to the block's width; the last stays left.
  const std::string job =
      "^XA^PW480^LL300^FO40,20^A0N,30,30^FB360,4,0,J^FDone two three four five six seven eight "
      "nine ten^FS^XZ";
  const Result r = RenderJob(Text(job), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  const Page& page = r.pages[0];
  // Box ends are inclusive, so rows 20 to 49 are exactly the 30 dots of the first line, with ^FB
  // adding no space between lines.
  const Box first = InkBox(page, Box{0, 20, page.width - 1, 20 + 29});
  ASSERT_FALSE(first.empty());
  EXPECT_LE(first.x0, 40 + 4) << "the first line starts away from the block's left edge";
  // The block ends at 40 + 360 = 400, so ink must reach at least 388; the 12 dots of slack allow
  // for blank space beside the last letter. The label is 480 wide, so its own edge cannot be what
  // stops the line.
  EXPECT_GE(first.x1, 40 + 360 - 12) << "the first line ends short of the block's right edge";
}

// The last ^FB parameter asks for an indent of 60 dots. The lines are left-justified here, so the
// start of a line shows its indent directly.
TEST(ZplFieldBlock, HangingIndentMovesEveryLineButTheFirst) {
  const std::string job =
      "^XA^PW480^LL300^FO40,20^A0N,30,30^FB360,4,0,L,60^FDone two three four five six seven "
      "eight nine ten^FS^XZ";
  const Result r = RenderJob(Text(job), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  const Page& page = r.pages[0];
  const Box first = InkBox(page, Box{0, 20, page.width - 1, 20 + 29});
  // The second line fills the next 30 rows, 50 to 79. Both boxes must hold ink before their left
  // edges can be compared.
  const Box second = InkBox(page, Box{0, 20 + 30, page.width - 1, 20 + 59});
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // The limit is 50, not 60, because the two lines begin with different letters, whose ink may
  // start a few dots apart.
  EXPECT_GE(second.x0 - first.x0, 50) << "the second line is not indented";
}

TEST(ZplStoredFormat, RecalledFormatDrawsItsFilledFields) {
  if (const std::string missing = MissingDecoder(); !missing.empty()) GTEST_SKIP() << missing;
  // The first format is stored under a name with two numbered, empty fields; the second recalls it
  // and fills them by number, so ^FN1 takes the text and ^FN2 the barcode data. Position, font and
  // bar settings appear only in the stored half, so they must survive the recall.
  const std::string job =
      "^XA^DFR:SHIP.ZPL^FS^PW600^LL300"
      "^FO40,20^A0N,30,30^FN1^FS"
      "^FO40,80^BY2^BCN,100,N,N,N^FN2^FS^XZ"
      "^XA^XFR:SHIP.ZPL^FS^FN1^FDParcel 7^FS^FN2^FDSHIP-0007^FS^XZ";
  const Result r = RenderJob(Text(job), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u) << "storing a format prints nothing; recalling it prints a label";
  const Page& page = r.pages[0];
  EXPECT_GT(DotsIn(page, 40, 20, 300, 30), 0u) << "the text field is not drawn";
  TempDir dir;
  // The barcode starts at row 80 and is 100 dots high, so the band from 70 to 200 holds it and
  // leaves out the text line at rows 20 to 49.
  const auto decoded =
      DecodeArea(page, "Code128", InkBox(page, Box{0, 70, page.width - 1, 200}), dir.path());
  ASSERT_TRUE(decoded.has_value()) << "the recalled barcode does not decode";
  EXPECT_EQ(decoded->text, "SHIP-0007");
}

// ---- Symbologies ----

struct SymbolCase {
  const char* name;
  Language language;
  std::string job;
  const char* format;  // ZXing's name
  // What the decoder reports, which can differ from the data in the job. DataBar is sent 13 digits
  // and reads back 14: for 0123456789012 the weights 3, 1, 3 and so on sum to 92, so the check
  // digit is 8.
  const char* text;
};
void PrintTo(const SymbolCase& c, std::ostream* os) {
  *os << c.name;
}

class MoreSymbols : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(MoreSymbols, DecoderReadsTheData) {
  if (const std::string missing = MissingDecoder(); !missing.empty()) GTEST_SKIP() << missing;
  const SymbolCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), c.language);
  ASSERT_EQ(r.pages.size(), 1u);
  // Each note becomes a failure of its own without ending the test, so all the reasons are shown
  // and the decoding is still tried.
  for (const auto& note : r.notes) ADD_FAILURE() << note.command << ": " << note.reason;
  TempDir dir;
  // The search area is the ink of the whole page, so each job must draw one symbol and nothing
  // else; where the symbol lies is not checked.
  const auto decoded = DecodeArea(r.pages[0], c.format, InkBox(r.pages[0]), dir.path());
  ASSERT_TRUE(decoded.has_value()) << "nothing read";
  EXPECT_EQ(decoded->text, c.text);
}

// In the MaxiCode mode 3 cases the jobs give class 001, country 826 and postal code ABC123, while
// the decoder reports postal code, country and class, each followed by the separator 1D. Those
// expected strings are split after \x1D because a hex escape takes in every hex digit that
// follows, so the digits of 826 would be swallowed by it. The cases turned by 90 degrees expect
// the same kind of text as the upright ones.
INSTANTIATE_TEST_SUITE_P(
    Labels, MoreSymbols,
    ::testing::Values(
        SymbolCase{"ZplMaxiCode", Language::kZpl, "^XA^PW600^LL400^FO40,40^BD4^FDzpl maxi^FS^XZ",
                   "MaxiCode", "zpl maxi"},
        SymbolCase{"ZplDataBar", Language::kZpl,
                   "^XA^PW600^LL300^FO40,40^BRN,1,3,1,80^FD0123456789012^FS^XZ", "DataBar",
                   "01234567890128"},
        SymbolCase{"TsplAztec", Language::kTspl,
                   "SIZE 50 mm,50 mm\r\nCLS\r\nAZTEC 40,40,0,6,0,0,0,1,0,\"tspl aztec\"\r\n"
                   "PRINT 1\r\n",
                   "Aztec", "tspl aztec"},
        SymbolCase{"TsplMaxiCode", Language::kTspl,
                   "SIZE 50 mm,50 mm\r\nCLS\r\nMAXICODE 40,40,4,\"tspl maxi\"\r\nPRINT 1\r\n",
                   "MaxiCode", "tspl maxi"},
        // The structured mode opens with class, country and postal code.
        SymbolCase{"ZplMaxiCodeMode3", Language::kZpl,
                   "^XA^PW600^LL400^FO40,40^BD3^FD001826ABC123hello^FS^XZ", "MaxiCode",
                   "ABC123\x1D"
                   "826\x1D"
                   "001\x1Dhello"},
        SymbolCase{"TsplMaxiCodeMode3", Language::kTspl,
                   "SIZE 50 mm,50 mm\r\nCLS\r\nMAXICODE 40,40,3,001,826,\"ABC123\",\"hello\"\r\n"
                   "PRINT 1\r\n",
                   "MaxiCode",
                   "ABC123\x1D"
                   "826\x1D"
                   "001\x1Dhello"},
        SymbolCase{"ZplDataBarExpanded", Language::kZpl,
                   "^XA^PW600^LL300^FO40,40^BRN,6,2,1,50^FD(01)98898765432106(3202)012345^FS^XZ",
                   "DataBarExpanded", "(01)98898765432106(3202)012345"},
        SymbolCase{"TsplDataBar", Language::kTspl,
                   "SIZE 80 mm,40 mm\r\nCLS\r\nRSS 40,40,\"RSS14\",0,3,1,\"0123456789012\"\r\n"
                   "PRINT 1\r\n",
                   "DataBar", "01234567890128"},
        SymbolCase{"TsplDataBarTruncatedTurned", Language::kTspl,
                   "SIZE 80 mm,80 mm\r\nCLS\r\nRSS 300,40,\"RSS14T\",90,3,1,\"0123456789012\"\r\n"
                   "PRINT 1\r\n",
                   "DataBar", "01234567890128"},
        SymbolCase{"TsplDataBarExpanded", Language::kTspl,
                   "SIZE 80 mm,40 mm\r\nCLS\r\nRSS 40,40,\"RSSEXP\",0,2,1,22,"
                   "\"(01)98898765432106(3202)012345\"\r\nPRINT 1\r\n",
                   "DataBarExpanded", "(01)98898765432106(3202)012345"},
        SymbolCase{"TsplAztecCompactTurned", Language::kTspl,
                   "SIZE 50 mm,50 mm\r\nCLS\r\nAZTEC 200,40,90,4,102,0,0,1,0,\"turned\"\r\n"
                   "PRINT 1\r\n",
                   "Aztec", "turned"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
