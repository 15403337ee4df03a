// Label previews as printers print them, beyond the acceptance cases: the
// note about UTF-8 text read in another code page, font 0's capitals,
// justified and indented ZPL blocks, stored formats recalled with their
// fields (each checked against the same label written out plainly), and
// copies with their cap.
#include <gtest/gtest.h>

#include <cmath>

#include "render_support.h"

namespace quintara::testing::render {
namespace {

// Joins the notes as "command: reason", one to a line, for the failure messages below. A result
// without notes gives an empty string.
std::string Notes(const Result& r) {
  std::string out;
  for (const auto& note : r.notes) out += note.command + ": " + note.reason + "\n";
  return out;
}

// Returns the first note whose reason contains `words`, or nullptr. The pointer leads into
// `r.notes`, so it is good only while the result lives; the tests below keep theirs in a named
// local for that reason.
const quintara::render::Note* NoteWith(const Result& r, const std::string& words) {
  for (const auto& note : r.notes)
    if (note.reason.find(words) != std::string::npos) return &note;
  return nullptr;
}

// ---- The note about UTF-8 text the job did not select ----

struct Utf8NoteCase {
  // Becomes the last part of the test's name, so within one suite it must be unique and hold only
  // characters gtest accepts in a name.
  const char* name;
  Language language;
  std::string job;
  const char* selection;  // the command the note names; nullptr: no note
};
// gtest finds this overload through the type's namespace and prints the case by its name instead
// of dumping the struct's bytes.
void PrintTo(const Utf8NoteCase& c, std::ostream* os) {
  *os << c.name;
}

// Each language has a small lambda that puts an optional selection command and the text into an
// otherwise fixed label, so two cases of one language differ only in those two pieces.
std::vector<Utf8NoteCase> Utf8NoteCases() {
  // The same accented letter twice: C3 A9 is its two-byte UTF-8 form, while a lone E9 at the end
  // of the word lacks the continuation bytes UTF-8 demands, so that text can only be single-byte.
  const std::string utf8 = "Caf\xC3\xA9", latin = "Caf\xE9";
  auto zpl = [](const std::string& selection, const std::string& text) {
    return "^XA^PW400^LL100" + selection + "^FO10,10^A0N,30^FD" + text + "^FS^XZ";
  };
  // The selection is a line of its own here, so a non-empty one must bring its own line end;
  // without it, it would run into CLS. The CPCL lambda below needs the same before TEXT.
  auto tspl = [](const std::string& selection, const std::string& text) {
    return "SIZE 50 mm,12 mm\r\n" + selection + "CLS\r\nTEXT 10,10,\"3\",0,1,1,\"" + text +
           "\"\r\nPRINT 1\r\n";
  };
  auto cpcl = [](const std::string& selection, const std::string& text) {
    return "! 0 200 200 100 1\r\nPW 400\r\n" + selection + "TEXT 4 0 10 10 " + text +
           "\r\nPRINT\r\n";
  };
  // The note is due only for text that is valid UTF-8 beyond ASCII while no UTF-8 selection
  // precedes it. Plain "Cafe" reads alike either way, and neither a lone E9 nor a lone 82 is valid
  // UTF-8, so those cases expect none.
  return {
      {"ZplUnselected", Language::kZpl, zpl("", utf8), "^CI28"},
      {"ZplSingleByteSelected", Language::kZpl, zpl("^CI27", utf8), "^CI28"},
      {"ZplUtf8Selected", Language::kZpl, zpl("^CI28", utf8), nullptr},
      {"ZplSingleByteText", Language::kZpl, zpl("^CI27", latin), nullptr},
      {"ZplAscii", Language::kZpl, zpl("", "Cafe"), nullptr},
      {"TsplUnselected", Language::kTspl, tspl("", utf8), "CODEPAGE UTF-8"},
      {"TsplUtf8Selected", Language::kTspl, tspl("CODEPAGE UTF-8\r\n", utf8), nullptr},
      {"TsplDefaultPageText", Language::kTspl, tspl("", "Caf\x82"), nullptr},
      {"CpclUnselected", Language::kCpcl, cpcl("", utf8), "ENCODING UTF-8"},
      {"CpclUtf8Selected", Language::kCpcl, cpcl("ENCODING UTF-8\r\n", utf8), nullptr},
  };
}

class Utf8Note : public ::testing::TestWithParam<Utf8NoteCase> {};

// Searches for the note by "UTF-8" first and checks the command it suggests afterwards, so a
// missing note and a note naming the wrong command fail at different lines.
TEST_P(Utf8Note, NamesTheSelectionOnlyWhenTheTextNeedsIt) {
  const Utf8NoteCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), c.language);
  ASSERT_EQ(r.pages.size(), 1u);
  const auto* note = NoteWith(r, "UTF-8");
  // Only notes that mention UTF-8 count against these cases; the test says nothing about other
  // notes.
  if (c.selection == nullptr) {
    EXPECT_EQ(note, nullptr) << Notes(r);
    return;
  }
  // Must be an ASSERT, because the next line reads through the pointer.
  ASSERT_NE(note, nullptr) << Notes(r);
  EXPECT_NE(note->reason.find(c.selection), std::string::npos) << note->reason;
}

INSTANTIATE_TEST_SUITE_P(Labels, Utf8Note, ::testing::ValuesIn(Utf8NoteCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Three fields in two formats would each earn the note. A count of one shows that it is held back
// for the whole job, not per field or per format.
TEST(Utf8Note, IsGivenOnceAJob) {
  const std::string field = "^FO10,10^A0N,30^FDCaf\xC3\xA9^FS";
  const Result r =
      RenderJob(Text("^XA" + field + field + "^XZ^XA" + field + "^XZ"), Language::kZpl);
  EXPECT_EQ(r.noteCount, 1u) << Notes(r);
}

// ---- Font 0: capitals three quarters of the height, from the origin ----

class FontZeroCaps : public ::testing::TestWithParam<int> {};

// Draws the same H twice, hung from its top with ^FO and stood on its baseline with ^FT. The
// letter is flat at both ends, so its ink box gives the capital height directly.
TEST_P(FontZeroCaps, StandOnTheOriginAndTheBaseline) {
  const int h = GetParam();
  // For height 30 this is 22.5, rounded to 23; 60 gives 45 and 100 gives 75. The tolerance of one
  // dot below leaves room for rounding the other way.
  const int caps = static_cast<int>(std::lround(0.75 * h));
  const std::string size = std::to_string(h);
  const Result byTop =
      RenderJob(Text("^XA^PW400^LL300^FO20,40^A0N," + size + "^FDH^FS^XZ"), Language::kZpl);
  const Result byBaseline =
      RenderJob(Text("^XA^PW400^LL300^FT20,200^A0N," + size + "^FDH^FS^XZ"), Language::kZpl);
  ASSERT_EQ(byTop.pages.size(), 1u);
  ASSERT_EQ(byBaseline.pages.size(), 1u);
  const Box top = InkBox(byTop.pages[0]), foot = InkBox(byBaseline.pages[0]);
  EXPECT_EQ(top.y0, 40) << "the capital's top is not at ^FO's y";
  EXPECT_NEAR(top.height(), caps, 1);
  // Box edges are inclusive, so a letter standing on baseline 200 has its last inked row at 199.
  EXPECT_EQ(foot.y1, 199) << "the capital does not stand on ^FT's baseline";
  EXPECT_NEAR(foot.height(), caps, 1);
}

INSTANTIATE_TEST_SUITE_P(Heights, FontZeroCaps, ::testing::Values(30, 60, 100));

// ---- Font 0: widths as printers draw them ----

// The ink width of "Hello World 123" in font 0 at ^A0N,height,width (width
// 0: as wide as the height), as an independent ZPL renderer draws it: the
// width follows the width argument alone.
struct FontZeroWidthCase {
  int height, width;
  int ink;
};
void PrintTo(const FontZeroWidthCase& c, std::ostream* os) {
  *os << c.height << "," << c.width;
}

class FontZeroWidth : public ::testing::TestWithParam<FontZeroWidthCase> {};

// The tolerance is 2 percent of the expected ink but at least 4 dots: 130 dots may be off by 4,
// and 780 by 15.6.
TEST_P(FontZeroWidth, MatchesThePrintedWidth) {
  const FontZeroWidthCase& c = GetParam();
  std::string size = std::to_string(c.height);
  // A width of 0 leaves the argument out, so {60, 0} sends "60" and {60, 30} sends "60,30".
  if (c.width > 0) size.append(",").append(std::to_string(c.width));
  const Result r = RenderJob(
      Text("^XA^PW1200^LL200^FO20,20^A0N," + size + "^FDHello World 123^FS^XZ"), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  const Box ink = InkBox(r.pages[0]);
  // The width of an empty box would say nothing about the font, so the test stops here when no
  // text was drawn.
  ASSERT_FALSE(ink.empty());
  // Widths move in whole percents of the face, and small sizes by the dots
  // each glyph's hinted advance rounds to.
  EXPECT_NEAR(ink.width(), c.ink, std::max(4.0, 0.02 * c.ink));
}

// The figures grow by about 6.5 dots of ink per dot of width. 60 by 30 expects the same 195 as 30
// alone, and 100 by 50 expects 325, which shows that height has no part in it.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FontZeroWidth,
    ::testing::Values(FontZeroWidthCase{20, 0, 130}, FontZeroWidthCase{30, 0, 195},
                      FontZeroWidthCase{60, 0, 390}, FontZeroWidthCase{100, 0, 649},
                      FontZeroWidthCase{60, 60, 390}, FontZeroWidthCase{60, 30, 195},
                      FontZeroWidthCase{60, 120, 780}, FontZeroWidthCase{40, 80, 520},
                      FontZeroWidthCase{100, 50, 325}));

// ---- ZPL field blocks ----

// A block of font 0 lines 30 dots apart at (40, 20), 360 dots wide: the ink
// of line `line` (from 0).
Box BlockLine(const Result& r, int line) {
  const Page& page = r.pages[0];
  return InkBox(page, Box{0, 20 + 30 * line, page.width - 1, 20 + 30 * line + 29});
}

// One line of one block is checked per case; `line` picks it, counting from 0.
struct BlockCase {
  const char* name;
  std::string block;  // ^FB's parameters
  // A backslash and an ampersand in the data are ZPL's line break inside a block; the C++ literal
  // needs the backslash doubled.
  std::string data;
  int line;
  int x0;            // where the line's ink starts, within kSlack
  bool reachesEdge;  // it ends at the block's right edge (400), else clearly short of it
};
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.name;
}
constexpr int kSlack = 12;

class FieldBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(FieldBlock, LinesSpanWhereTheJustificationPutsThem) {
  const BlockCase& c = GetParam();
  // The page is 480 dots wide and the block ends at 400, so a line that overruns its block still
  // lands on the page and is measured.
  const Result r =
      RenderJob(Text("^XA^PW480^LL300^FO40,20^A0N,30,30^FB" + c.block + "^FD" + c.data + "^FS^XZ"),
                Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  const Box line = BlockLine(r, c.line);
  ASSERT_FALSE(line.empty());
  // The indented lines start at 100 and the others at 40. That distance is five times kSlack, so
  // the tolerance cannot hide a wrong indent.
  EXPECT_NEAR(line.x0, c.x0, kSlack);
  // The block's right edge is 40 + 360 = 400. A line that reaches it must end between 388 and 412,
  // any other before 364; an end in the gap between fails both ways.
  if (c.reachesEdge)
    EXPECT_NEAR(line.x1, 400, kSlack);
  else
    EXPECT_LT(line.x1, 400 - 3 * kSlack);
}

// Four lines of words in a block 360 dots wide at x = 40; "one two" alone
// is about a third of its width.
const std::string kWords =
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";

INSTANTIATE_TEST_SUITE_P(
    Zpl, FieldBlock,
    ::testing::Values(
        BlockCase{"JustifiedLineBeforeABreakStaysLeft", "360,4,0,J", "one two\\&three four", 0, 40,
                  false},
        BlockCase{"JustifiedLastLineStaysLeft", "360,4,0,J", "one two", 0, 40, false},
        BlockCase{"JustifiedInnerLineReachesTheEdge", "360,4,0,J", kWords, 1, 40, true},
        BlockCase{"JustifiedIndentedLineReachesTheEdge", "360,4,0,J,60", kWords, 2, 100, true},
        BlockCase{"JustifiedFirstLineIsNotIndented", "360,4,0,J,60", kWords, 0, 40, true},
        BlockCase{"LeftIndentedLineStartsAtTheIndent", "360,4,0,L,60", kWords, 1, 100, false},
        BlockCase{"LeftIndentedLastLineStartsAtTheIndent", "360,4,0,L,60", kWords, 3, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Stored formats: drawn as the same label written out ----

struct StoredCase {
  // The stored formats and the recall are sent as one job, `stored` first, because a format must
  // be known before ^XF can name it.
  const char* name;
  std::string stored;  // formats stored with ^DF
  std::string recall;  // the formats that recall them
  std::string plain;   // the same labels without stored formats
};
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

// The box is as thick as it is wide, hence solid, and stands well to the right of the text fields
// that start at x = 10.
std::vector<StoredCase> StoredCases() {
  const std::string box = "^FO300,10^GB40,40,40^FS";
  // Data from the recalling format goes to the stored field with the same ^FN number. In
  // UnfilledFieldKeepsTheStoredData only number 2 is filled, so field 1 still prints "stored". A
  // name given as SHIP is found again as R:SHIP.ZPL.
  return {
      {"FieldsTakeTheRecallersData", "^XA^DFR:A.ZPL^FS^FO10,10^A0N,30^FN1^FS" + box + "^XZ",
       "^XA^XFR:A.ZPL^FS^FN1^FDfilled^FS^XZ", "^XA^FO10,10^A0N,30^FDfilled^FS" + box + "^XZ"},
      {"FilledDataReplacesTheStoredData", "^XA^DFR:A.ZPL^FS^FO10,10^A0N,30^FN1^FDstored^FS^XZ",
       "^XA^XFR:A.ZPL^FS^FN1^FDfilled^FS^XZ", "^XA^FO10,10^A0N,30^FDfilled^FS^XZ"},
      {"UnfilledFieldKeepsTheStoredData",
       "^XA^DFR:A.ZPL^FS^FO10,10^A0N,30^FN1^FDstored^FS^FO10,60^A0N,30^FN2^FS^XZ",
       "^XA^XFR:A.ZPL^FS^FN2^FDfilled^FS^XZ",
       "^XA^FO10,10^A0N,30^FDstored^FS^FO10,60^A0N,30^FDfilled^FS^XZ"},
      {"RecallersOwnFieldsAreDrawnToo", "^XA^DFR:A.ZPL^FS^FO10,10^A0N,30^FN1^FS^XZ",
       "^XA^XFR:A.ZPL^FS" + box + "^FN1^FDfilled^FS^XZ",
       "^XA^FO10,10^A0N,30^FDfilled^FS" + box + "^XZ"},
      {"NameWithoutDriveOrExtensionIsOnR", "^XA^DFSHIP^FS" + box + "^XZ", "^XA^XFR:SHIP.ZPL^FS^XZ",
       "^XA" + box + "^XZ"},
      {"EachRecallIsALabel", "^XA^DFR:A.ZPL^FS^FO10,10^A0N,30^FN1^FS^XZ",
       "^XA^XFR:A.ZPL^FS^FN1^FDfirst^FS^XZ^XA^XFR:A.ZPL^FS^FN1^FDsecond^FS^XZ",
       "^XA^FO10,10^A0N,30^FDfirst^FS^XZ^XA^FO10,10^A0N,30^FDsecond^FS^XZ"},
      {"StoredCopiesArePages", "^XA^DFR:A.ZPL^FS" + box + "^PQ2^XZ", "^XA^XFR:A.ZPL^FS^XZ",
       "^XA" + box + "^PQ2^XZ"},
      {"StoredSettingsApply", "^XA^DFR:A.ZPL^FS^PW200^LL80^FO10,10^GB40,40,40^FS^XZ",
       "^XA^XFR:A.ZPL^FS^XZ", "^XA^PW200^LL80^FO10,10^GB40,40,40^FS^XZ"},
      {"AFormatStoredAgainReplacesIt",
       "^XA^DFR:A.ZPL^FS^FO10,10^GB40,40,40^FS^XZ^XA^DFR:A.ZPL^FS" + box + "^XZ",
       "^XA^XFR:A.ZPL^FS^XZ", "^XA" + box + "^XZ"},
  };
}

class StoredFormat : public ::testing::TestWithParam<StoredCase> {};

// Both jobs go through the same renderer, so this proves that recalling equals writing out, not
// that either label looks right by itself.
TEST_P(StoredFormat, DrawsAsTheLabelWrittenOut) {
  const StoredCase& c = GetParam();
  const Result stored = RenderJob(Text(c.stored + c.recall), Language::kZpl);
  const Result plain = RenderJob(Text(c.plain), Language::kZpl);
  // Without this, two jobs that drew nothing would count as equal.
  ASSERT_GE(plain.pages.size(), 1u);
  EXPECT_TRUE(stored.notes.empty()) << Notes(stored);
  // Checked apart from the comparison so that a failure shows both page counts.
  EXPECT_EQ(stored.pages.size(), plain.pages.size());
  EXPECT_TRUE(SamePages(stored, plain)) << "the recalled label differs from the plain one";
}

INSTANTIATE_TEST_SUITE_P(Zpl, StoredFormat, ::testing::ValuesIn(StoredCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Jobs that must yield no page at all, either because storing alone prints nothing or because the
// recall cannot be met.
struct UnrecalledCase {
  const char* name;
  std::string job;
  const char* note;  // what the note says; nullptr: no note
};
void PrintTo(const UnrecalledCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredFormatNotDrawn : public ::testing::TestWithParam<UnrecalledCase> {};

// `note` is matched as a part of a reason, so rewording the renderer's messages can break these
// cases.
TEST_P(StoredFormatNotDrawn, PrintsNothingAndSaysWhy) {
  const UnrecalledCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), Language::kZpl);
  EXPECT_TRUE(r.pages.empty());
  if (c.note == nullptr)
    EXPECT_TRUE(r.notes.empty()) << Notes(r);
  else
    EXPECT_NE(NoteWith(r, c.note), nullptr) << Notes(r);
}

// DrivesAreDistinct stores on E and recalls from R, so the name is not found. In the last case A
// holds a recall of B; recalling A must not draw B's box, since recalls do not nest.
INSTANTIATE_TEST_SUITE_P(
    Zpl, StoredFormatNotDrawn,
    ::testing::Values(
        UnrecalledCase{"StoringPrintsNothing", "^XA^DFR:A.ZPL^FS^FO10,10^GB40,40,40^FS^XZ",
                       nullptr},
        UnrecalledCase{"DrivesAreDistinct",
                       "^XA^DFE:A.ZPL^FS^FO10,10^GB40,40,40^FS^XZ^XA^XFR:A.ZPL^FS^XZ",
                       "no format R:A.ZPL"},
        UnrecalledCase{"StoredFormatWithoutEnd",
                       "^XA^DFR:A.ZPL^FS^FO10,10^GB40,40,40^FS^XA^XFR:A.ZPL^FS^XZ", "no ^XZ"},
        UnrecalledCase{"RecalledFormatRecallsNoOther",
                       "^XA^DFR:B.ZPL^FS^FO10,10^GB40,40,40^FS^XZ^XA^DFR:A.ZPL^FS^XFR:B.ZPL^FS^XZ"
                       "^XA^XFR:A.ZPL^FS^XZ",
                       "recalls no other"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit is 256 formats. Both jobs store the same 257 and differ only in the one they recall,
// which pins the limit from both sides.
TEST(StoredFormatBounds, FormatsPastTheLimitAreNotStoredAndSaySo) {
  std::string job;
  // Runs from F0 to F256, so F255 is the 256th format and the last to fit.
  for (int i = 0; i <= 256; ++i)
    job += "^XA^DFR:F" + std::to_string(i) + ".ZPL^FS^FO10,10^GB40,40,40^FS^XZ";
  const Result kept = RenderJob(Text(job + "^XA^XFR:F255.ZPL^FS^XZ"), Language::kZpl);
  // Checks only the page, since this job also goes past the limit and may carry a note about it.
  EXPECT_EQ(kept.pages.size(), 1u) << Notes(kept);
  const Result dropped = RenderJob(Text(job + "^XA^XFR:F256.ZPL^FS^XZ"), Language::kZpl);
  EXPECT_TRUE(dropped.pages.empty());
  EXPECT_NE(NoteWith(dropped, "F256.ZPL is not"), nullptr) << Notes(dropped);
}

TEST(StoredFormatBounds, CommandsPastTheLimitAreNotStoredAndSaySo) {
  // The box comes after more commands than all stored formats may hold.
  std::string job = "^XA^DFR:LONG.ZPL^FS";
  // 65536 commands that only set the normal field orientation, so they use up the room without
  // changing what is drawn.
  for (int i = 0; i < (1 << 16); ++i) job += "^FWN";
  // The recalling format adds a small box of its own at x = 300, so there is a page to inspect
  // although the stored box was cut off.
  job += "^FO10,10^GB40,40,40^FS^XZ^XA^XFR:LONG.ZPL^FS^FO300,10^GB10,10,10^FS^XZ";
  const Result r = RenderJob(Text(job), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_NE(NoteWith(r, "the rest of R:LONG.ZPL is not stored"), nullptr) << Notes(r);
  EXPECT_EQ(DotsIn(r.pages[0], 10, 10, 40, 40), 0u) << "a command past the limit was stored";
  // Shows that the recalling format's own fields are still drawn after a shortened format was
  // recalled.
  EXPECT_GT(DotsIn(r.pages[0], 300, 10, 10, 10), 0u);
}

// ---- Copies ----

struct CopyCase {
  const char* name;
  Language language;
  std::string job;
  // The pages of the whole job together, not of one label.
  std::size_t pages;
};
void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name;
}

class CopyPages : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyPages, AreAsManyAsAsked) {
  const CopyCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), c.language);
  EXPECT_EQ(r.pages.size(), c.pages) << Notes(r);
  EXPECT_TRUE(r.notes.empty()) << Notes(r);
  // Every page is compared with the first, so a case with two labels must draw the same picture on
  // both at the same size. With no pages the loop body never runs and pages[0] is not touched.
  for (const Page& page : r.pages) EXPECT_EQ(page.bits, r.pages[0].bits);
}

// TSPL multiplies sets by copies, so PRINT 2,2 gives 4. A count belongs to its own label: ^PQ2
// followed by a format without ^PQ gives 2 + 1 = 3. Of ^PQ4,2,3,Y only the 4 counts pages.
INSTANTIATE_TEST_SUITE_P(
    Labels, CopyPages,
    ::testing::Values(
        CopyCase{"ZplQuantity", Language::kZpl, "^XA^PW200^LL100^FO10,10^GB50,50,5^FS^PQ3^XZ", 3},
        CopyCase{"TsplSetsTimesCopies", Language::kTspl,
                 "SIZE 25 mm,12 mm\r\nCLS\r\nBAR 10,10,50,50\r\nPRINT 2,2\r\n", 4},
        CopyCase{"CpclQuantity", Language::kCpcl,
                 "! 0 200 200 100 3\r\nPW 200\r\nBOX 10 10 60 60 5\r\nPRINT\r\n", 3},
        CopyCase{"ZplQuantityZeroIsOne", Language::kZpl, "^XA^FO10,10^GB50,50,5^FS^PQ0^XZ", 1},
        CopyCase{"ZplQuantityIsTheFormatsOnly", Language::kZpl,
                 "^XA^FO10,10^GB50,50,5^FS^PQ2^XZ^XA^FO10,10^GB50,50,5^FS^XZ", 3},
        CopyCase{"ZplPauseAndReplicatesLeaveTheCount", Language::kZpl,
                 "^XA^FO10,10^GB50,50,5^FS^PQ4,2,3,Y^XZ", 4},
        CopyCase{"TsplSetsAlone", Language::kTspl,
                 "SIZE 25 mm,12 mm\r\nCLS\r\nBAR 10,10,50,50\r\nPRINT 3\r\n", 3},
        CopyCase{"CpclQuantityOfEachLabel", Language::kCpcl,
                 "! 0 200 200 100 2\r\nPW 200\r\nBOX 10 10 60 60 5\r\nPRINT\r\n"
                 "! 0 200 200 100 1\r\nPW 200\r\nBOX 10 10 60 60 5\r\nPRINT\r\n",
                 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct CapCase {
  const char* name;
  Language language;
  std::string job;
  // The product where the language has two counts: PRINT 300,20 is reported as 6000.
  const char* asked;  // the count the note names
};
void PrintTo(const CapCase& c, std::ostream* os) {
  *os << c.name;
}

class CopyCap : public ::testing::TestWithParam<CapCase> {};

// Two limits act in turn: the count asked is cut to a hundred copies with one note that names it,
// then only kMaxPages of those pages are kept and each further one adds to noteCount.
TEST_P(CopyCap, DrawsAHundredCopiesAndNamesTheCountAsked) {
  const CapCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), c.language);
  ASSERT_EQ(r.pages.size(), static_cast<std::size_t>(quintara::render::kMaxPages));
  const auto* note = NoteWith(r, std::string(c.asked) + " copies");
  ASSERT_NE(note, nullptr) << Notes(r);
  // The hundred copies drawn: the pages past kMaxPages are each counted.
  EXPECT_EQ(r.noteCount, 1u + (100u - quintara::render::kMaxPages)) << Notes(r);
}

// Each case must ask for more than a hundred copies, or the note about the count would not be due.
INSTANTIATE_TEST_SUITE_P(
    Labels, CopyCap,
    ::testing::Values(
        CapCase{"ZplQuantity", Language::kZpl, "^XA^FO10,10^GB50,50,5^FS^PQ5000^XZ", "5000"},
        CapCase{"TsplSetsTimesCopies", Language::kTspl,
                "SIZE 25 mm,12 mm\r\nCLS\r\nBAR 10,10,50,50\r\nPRINT 300,20\r\n", "6000"},
        CapCase{"CpclQuantity", Language::kCpcl,
                "! 0 200 200 100 250\r\nPW 200\r\nBOX 10 10 60 60 5\r\nPRINT\r\n", "250"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
