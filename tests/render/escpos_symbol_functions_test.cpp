// QR codes and PDF417 sent in the common GS ( k pL pH cn fn form: drawn so
// that an independent decoder reads back the stored bytes exactly (NUL
// bytes among them), each function named in the listing, and a block read
// to its stated length and no further, whatever it holds or lacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "library_jobs.h"
#include "render_support.h"
#include "support/files.h"

namespace quintara::testing::render {
namespace {

using namespace std::string_view_literals;

// GS ( k pL pH cn fn and its parameters; pL pH count cn, fn and them.
Bytes Function(int cn, int fn, const Bytes& parameters) {
  const int n = static_cast<int>(parameters.size()) + 2;
  return Cat({B({GS, '(', 'k', n & 0xFF, n >> 8, cn, fn}), parameters});
}

constexpr int kQr = 49, kPdf417 = 48;

// Model 2, module size, error level 0-3 (L M Q H), store, print.
Bytes Qr(std::string_view data, int module, int level) {
  return Cat({B({ESC, '@'}), Function(kQr, 65, B({50, 0})), Function(kQr, 67, B({module})),
              Function(kQr, 69, B({48 + level})), Function(kQr, 80, Cat({B({48}), S(data)})),
              Function(kQr, 81, B({48})), B({LF})});
}

// Columns and rows (0: automatic), module width, row height, error level 0-8.
Bytes Pdf417(std::string_view data, int columns, int rows, int width, int rowHeight, int level) {
  return Cat({B({ESC, '@'}), Function(kPdf417, 65, B({columns})), Function(kPdf417, 66, B({rows})),
              Function(kPdf417, 67, B({width})), Function(kPdf417, 68, B({rowHeight})),
              Function(kPdf417, 69, B({48, 48 + level})),
              Function(kPdf417, 80, Cat({B({48}), S(data)})), Function(kPdf417, 81, B({48})),
              B({LF})});
}

struct SymbolCase {
  const char* name;
  Bytes job;
  const char* format;  // ZXing's name
  std::string_view data;
};
void PrintTo(const SymbolCase& c, std::ostream* os) {
  *os << c.name;
}

class CommonFormSymbol : public ::testing::TestWithParam<SymbolCase> {};

// What the library's exports send, NUL bytes first, inside and last.
constexpr std::string_view kLibraryQr = "lib\0qr\0"sv;
constexpr std::string_view kLibraryPdf417 =
    "\0lib pdf\0"
    "417"sv;
int Size(std::string_view data) {
  return static_cast<int>(data.size());
}

TEST_P(CommonFormSymbol, DecoderReadsTheStoredBytes) {
  if (const std::string missing = MissingDecoder(); !missing.empty()) GTEST_SKIP() << missing;
  const SymbolCase& c = GetParam();
  const Result r = RenderJob(c.job, Language::kEscPos);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.noteCount, 0u) << r.notes.front().command << ": " << r.notes.front().reason;
  TempDir dir;
  const auto decoded = DecodeBytes(r.pages[0], c.format, InkBox(r.pages[0]), dir.path());
  ASSERT_TRUE(decoded.has_value()) << "nothing read";
  EXPECT_EQ(Hex(S(*decoded)), Hex(S(c.data)));
}

INSTANTIATE_TEST_SUITE_P(
    EscPos, CommonFormSymbol,
    ::testing::Values(
        SymbolCase{"QrSmallModulesLevelL", Qr("quintara", 3, 0), "QRCode", "quintara"},
        SymbolCase{"QrLargeModulesLevelH", Qr("https://example.com/r/42?total=12.50", 8, 3),
                   "QRCode", "https://example.com/r/42?total=12.50"},
        SymbolCase{"QrDataWithNul", Qr("A\0B\0\0C"sv, 5, 1), "QRCode", "A\0B\0\0C"sv},
        SymbolCase{"QrDataEndingInNul", Qr("receipt\0"sv, 4, 2), "QRCode", "receipt\0"sv},
        SymbolCase{"Pdf417Automatic", Pdf417("receipt 42", 0, 0, 2, 3, 1), "PDF417", "receipt 42"},
        SymbolCase{"Pdf417ColumnsAndRows", Pdf417("TOTAL 12.50 EUR", 4, 12, 3, 4, 3), "PDF417",
                   "TOTAL 12.50 EUR"},
        SymbolCase{"Pdf417DataWithNul", Pdf417("pdf\0417"sv, 3, 0, 2, 3, 2), "PDF417",
                   "pdf\0417"sv},
        // The library's exports of this form, NUL bytes in the data.
        SymbolCase{"QrFromTheLibrary", Capture([](PrinterHandle h) {
                     return PrintQRCode(h, kLibraryQr.data(), Size(kLibraryQr), 5, 2, 1);
                   }),
                   "QRCode", kLibraryQr},
        SymbolCase{"Pdf417FromTheLibrary", Capture([](PrinterHandle h) {
                     return PrintPDF417(h, kLibraryPdf417.data(), Size(kLibraryPdf417), 3, 0, 2, 3,
                                        2, 0);
                   }),
                   "PDF417", kLibraryPdf417}),
    [](const auto& info) { return std::string(info.param.name); });

// The listing names each function of a block, at the block's offset.
TEST(CommonFormSymbol, ListingNamesEachFunction) {
  struct Listed {
    Bytes job;
    std::vector<std::string> lines;  // the commands after ESC @, in order
  };
  const Listed cases[] = {
      {Qr("A\0B"sv, 6, 1),
       {"GS ( k          QR code model 2", "GS ( k          QR code module size 6",
        "GS ( k          QR code error correction M",
        "GS ( k          store QR code data \"A\\x00B\"", "GS ( k          print QR code"}},
      {Pdf417("pdf", 4, 10, 3, 5, 2),
       {"GS ( k          PDF417 columns 4", "GS ( k          PDF417 rows 10",
        "GS ( k          PDF417 module width 3", "GS ( k          PDF417 row height 5",
        "GS ( k          PDF417 error correction level 2",
        "GS ( k          store PDF417 data \"pdf\"", "GS ( k          print PDF417"}},
      // The other letters, an error level out of range, and PDF417's ratio form.
      {Cat({B({ESC, '@'}), Function(kQr, 69, B({48})), Function(kQr, 69, B({50})),
            Function(kQr, 69, B({51})), Function(kQr, 69, B({52})),
            Function(kPdf417, 69, B({49, 5}))}),
       {"GS ( k          QR code error correction L", "GS ( k          QR code error correction Q",
        "GS ( k          QR code error correction H", "GS ( k          QR code error correction 52",
        "GS ( k          PDF417 error correction 50 % of the data"}},
  };
  for (const Listed& c : cases) {
    const std::vector<std::string> lines = quintara::render::Explain(c.job, Language::kEscPos);
    std::size_t offset = 2, next = 0;  // after ESC @
    for (const std::string& line : lines) {
      if (next == c.lines.size() || line.find("GS ( k") == std::string::npos) continue;
      EXPECT_EQ(line.substr(0, 8),
                std::string(8 - std::to_string(offset).size(), ' ') + std::to_string(offset))
          << line;
      EXPECT_NE(line.find(c.lines[next]), std::string::npos) << line;
      offset += 5 + (c.job[offset + 3] | (c.job[offset + 4] << 8));
      ++next;
    }
    EXPECT_EQ(next, c.lines.size()) << "functions listed";
  }
}

struct HostileBlock {
  const char* name;
  Bytes job;
  const char* note;    // a part of the first note's reason, "" for none
  std::size_t noteAt;  // its offset
  const char* after;   // text the job sends after the block, listed and drawn
};
void PrintTo(const HostileBlock& c, std::ostream* os) {
  *os << c.name;
}

class CommonFormBlock : public ::testing::TestWithParam<HostileBlock> {};

TEST_P(CommonFormBlock, IsReadToItsStatedLengthOnly) {
  const HostileBlock& c = GetParam();
  const Result r = RenderJob(c.job, Language::kEscPos);
  ASSERT_GE(r.pages.size(), 1u);
  if (*c.note == '\0') {
    EXPECT_EQ(r.noteCount, 0u) << r.notes.front().command << ": " << r.notes.front().reason;
  } else {
    ASSERT_GE(r.notes.size(), 1u);
    EXPECT_NE(r.notes[0].reason.find(c.note), std::string::npos) << r.notes[0].reason;
    EXPECT_EQ(r.notes[0].offset, c.noteAt);
  }
  if (*c.after == '\0') return;
  // The text after the block is read as text, at the offset where the
  // block's stated length ends it, and printed.
  const std::string after(c.after);
  const auto at = std::search(c.job.begin(), c.job.end(), after.begin(), after.end());
  ASSERT_NE(at, c.job.end());
  const std::string offset = std::to_string(at - c.job.begin());
  const std::vector<std::string> lines = quintara::render::Explain(c.job, Language::kEscPos);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const std::string& l) {
                            return l.substr(0, 8) == std::string(8 - offset.size(), ' ') + offset &&
                                   l.find("text") != std::string::npos &&
                                   l.find(after) != std::string::npos;
                          }))
      << "no text line at " << offset;
  EXPECT_GT(r.pages.back().PrintedDots(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EscPos, CommonFormBlock,
    ::testing::Values(
        // Stored data that looks like commands (a cut, a reset, a line
        // feed) is data: the job goes on after it in one page.
        HostileBlock{"DataThatLooksLikeCommands",
                     Cat({Function(kQr, 80, Cat({B({48}), B({GS, 'V', 0, ESC, '@', LF})})),
                          Function(kQr, 81, B({48})), S("after the code\n")}),
                     "", 0, "after the code"},
        // pL pH of 1: not even cn and fn.
        HostileBlock{"BlockWithoutFunction", Cat({B({GS, '(', 'k', 1, 0, kQr}), S("still here\n")}),
                     "unknown command", 0, "still here"},
        HostileBlock{"EmptyBlock", Cat({B({GS, '(', 'k', 0, 0}), S("still here\n")}),
                     "unknown command", 0, "still here"},
        // Printing before anything is stored, and storing nothing.
        HostileBlock{"PrintBeforeStore", Cat({Function(kPdf417, 81, B({48})), S("next line\n")}),
                     "before any data", 0, "next line"},
        HostileBlock{"StoreWithoutData",
                     Cat({Function(kQr, 80, B({})), Function(kQr, 81, B({48})), S("next line\n")}),
                     "before any data", 7, "next line"},
        // An unknown symbol and function numbers are listed, not drawn.
        HostileBlock{"UnknownSymbol", Cat({Function(52, 81, B({48})), S("next line\n")}),
                     "not drawn", 0, "next line"},
        HostileBlock{"OutOfRangeSettings",
                     Cat({Function(kQr, 67, B({255})), Function(kQr, 69, B({99})),
                          Function(kPdf417, 65, B({255})), Function(kPdf417, 69, B({49, 255})),
                          S("next line\n")}),
                     "", 0, "next line"},
        // A block longer than the job ends it with a note; what came
        // before is on the page.
        HostileBlock{"LongerThanTheJob",
                     Cat({S("before\n"), B({GS, '(', 'k', 0xFF, 0xFF, kQr, 80, 48}), S("abc")}),
                     "truncated", 7, ""},
        HostileBlock{"CutInsideItsLength", Cat({S("before\n"), B({GS, '(', 'k', 0x10})}),
                     "truncated", 7, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
