// Jobs a printer would choke on: truncated commands, absurd sizes, garbage
// and unknown commands give a picture of what could be drawn (or a clear
// error), within the page limits, with every skipped command listed. A job
// that ends inside a command still shows the label it was drawing.
#include <gtest/gtest.h>

#include <random>

#include "render_support.h"

namespace quintara::testing::render {
namespace {

using quintara::render::kMaxNotes;
using quintara::render::kMaxPageDots;
using quintara::render::kMaxPageHeight;
using quintara::render::kMaxPages;
using quintara::render::kMaxPageWidth;

// The page count is matched exactly, the note only as a substring of the first note's reason, so a
// job with several faults must meet the named one first.
struct HostileCase {
  const char* name;
  Language language;
  Bytes job;
  std::size_t pages;
  const char* note;  // a part of the first note's reason
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// failures then show the name, not a dump of the job.
void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

// Gives Bytes, so that repeated commands can go into Cat beside raw data. A literal passed as
// `text` would end at its first zero byte.
Bytes Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return Text(out);
}

// Sizes claimed far exceed the data sent: the ZPL graphic announces 2,000,000,000 bytes at 100 a
// row but brings 250, two and a half rows. Its closing ^FS^XZ then falls inside the announced
// data, hence the "job ends inside" note, yet one page is still expected.
std::vector<HostileCase> Cases() {
  return {
      {"TsplLabelOfAHundredMetres", Language::kTspl,
       Text("SIZE 100000 mm,100000 mm\r\nCLS\r\nBAR 0,0,10,10\r\nPRINT 1\r\n"), 1, "drawn as"},
      {"ZplGraphicClaimingTwoGigabytes", Language::kZpl,
       Cat({Text("^XA^FO0,0^GFB,2000000000,2000000000,100,"), Bytes(250, 0xFF), Text("^FS^XZ")}), 1,
       "job ends inside"},
      {"ZplHexGraphicRunningOn", Language::kZpl,
       Cat({Text("^XA^FO0,0^GFA,99999999,99999999,4,"), Repeat("zF", 2000)}), 0, "graphic"},
      {"ZplFormatWithoutEnd", Language::kZpl, Text("^XA^FO10,10^GB50,50,50^FS"), 0, "without ^XZ"},
      {"ZplUnknownCommand", Language::kZpl, Text("^XA^FO10,10^QQ5^GB50,50,50^FS^XZ"), 1,
       "unknown command"},
      {"EscPosRasterCutShort", Language::kEscPos,
       B({0x1D, 'v', '0', 0, 2, 0, 16, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 1, "truncated"},
      {"EscPosCommandCutShort", Language::kEscPos, B({'A', '\n', 0x1B}), 1, "truncated"},
      {"EscPosReceiptPastTheLimit", Language::kEscPos,
       Cat({Text("top\n"), Repeat("\x1b"
                                  "d\xff",
                                  3000)}),
       1, "longer than"},
      {"TsplBitmapCutShort", Language::kTspl,
       Cat({Text("SIZE 20 mm,20 mm\r\nCLS\r\nBITMAP 0,0,2,50,0,"), B({0x00, 0x00, 0x00})}), 1,
       "truncated"},
      {"CpclGraphicsShorterThanTheirSize", Language::kCpcl,
       Text("! 0 200 200 100 1\r\nCG 2 60000 0 0 \xff\xff\r\nPRINT\r\n"), 1, "shorter"},
      {"CpclTextBeforeAnyLabel", Language::kCpcl,
       Text("T 7 0 0 0 lost\r\n! 0 200 200 100 1\r\nPRINT\r\n"), 1, "outside a label"},
  };
}

class HostileJob : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileJob, DrawsWhatItCanAndNotesTheRest) {
  const HostileCase& c = GetParam();
  const Result r = RenderJob(c.job, c.language);
  EXPECT_EQ(r.pages.size(), c.pages);
  // Fatal on failure, because front() below is undefined on an empty list.
  ASSERT_GE(r.noteCount, 1u);
  EXPECT_NE(r.notes.front().reason.find(c.note), std::string::npos) << r.notes.front().reason;
  for (const Page& page : r.pages) {
    EXPECT_LE(page.width, kMaxPageWidth);
    EXPECT_LE(page.height, kMaxPageHeight);
    // Widened before multiplying, so that a page breaking the limits can't overflow int and slip
    // under the bound.
    EXPECT_LE(std::int64_t{page.width} * page.height, kMaxPageDots);
  }
}

// The names become part of the test names: each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Languages, HostileJob, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileJob, GarbageInEveryLanguageRendersWithoutError) {
  // The seed is fixed and the standard defines mt19937's sequence, so a failure repeats with the
  // same bytes on every platform.
  std::mt19937 random(42);
  Bytes garbage(20000);
  for (auto& b : garbage) b = static_cast<std::uint8_t>(random());
  for (Language language : {Language::kEscPos, Language::kTspl, Language::kZpl, Language::kCpcl}) {
    SCOPED_TRACE(LanguageName(language));
    const Result r = RenderJob(garbage, language);
    EXPECT_GT(r.noteCount, 0u);
  }
}

TEST(HostileJob, NotesAreCountedPastTheListedOnes) {
  const Result r = RenderJob(Repeat("^QQ", 500), Language::kZpl);
  // One note per three-byte command, so the second starts at offset 3. The total goes on to 500
  // while the list stops at kMaxNotes.
  EXPECT_EQ(r.noteCount, 500u);
  ASSERT_EQ(r.notes.size(), kMaxNotes);
  EXPECT_EQ(r.notes[1].offset, 3u);
  EXPECT_EQ(r.notes[1].command, "^QQ");
}

TEST(HostileJob, PagesPastTheLimitAreCountedNotDrawn) {
  const Result r = RenderJob(Repeat("^XA^FO0,0^GB10,10,10^FS^XZ", kMaxPages + 6), Language::kZpl);
  EXPECT_EQ(r.pages.size(), static_cast<std::size_t>(kMaxPages));
  // Each of the six labels past the limit adds one note.
  EXPECT_EQ(r.noteCount, 6u);
}

TEST(Media, UnusableMediaIsAnErrorNotAPicture) {
  auto media = [](int dpi, int receiptWidth, int labelWidth) {
    quintara::render::Media m;
    m.dpi = dpi;
    m.receiptWidth = receiptWidth;
    m.labelWidth = labelWidth;
    return m;
  };
  // Each entry has one unusable value. The negative receipt width must fail even though the job is
  // a ZPL label, so media is checked whatever the language.
  for (const quintara::render::Media& m :
       {media(250, 0, 0), media(203, -1, 0), media(203, 0, kMaxPageWidth + 1)}) {
    const Result r =
        quintara::render::Render(Text("^XA^FO0,0^GB10,10,10^FS^XZ"), Language::kZpl, m);
    EXPECT_NE(r.error, "");
    EXPECT_TRUE(r.pages.empty());
  }
}

TEST(Media, ResolutionScalesTheDefaultsAndMillimetres) {
  quintara::render::Media media;
  media.dpi = 300;
  const Result receipt = RenderJob(Text("A\n"), Language::kEscPos, media);
  ASSERT_EQ(receipt.pages.size(), 1u);
  // Equals 576 dots at 203 dpi scaled to 300: 576 * 300 / 203 = 851.2.
  EXPECT_EQ(receipt.pages[0].width, 851);  // 80 mm paper
  const Result label =
      RenderJob(Text("SIZE 100 mm,50 mm\r\nCLS\r\nPRINT 1\r\n"), Language::kTspl, media);
  ASSERT_EQ(label.pages.size(), 1u);
  // 100 mm * 12 = 1200; an exact 300 / 25.4 dots a millimetre would give 1181.
  EXPECT_EQ(label.pages[0].width, 1200);  // 12 dots a millimetre
  EXPECT_EQ(label.pages[0].height, 600);
  media.dpi = 203;
  media.receiptWidth = 384;  // 58 mm paper
  // A width set explicitly is already in dots and comes back unchanged.
  EXPECT_EQ(RenderJob(Text("A\n"), Language::kEscPos, media).pages[0].width, 384);
}

}  // namespace
}  // namespace quintara::testing::render
