// Print preview: the bytes of a job in, the pages a printer would print out.
//
// One interface for the four command languages of receipt and label
// printers (ESC/POS receipts; TSPL, ZPL and CPCL labels). A job is rendered
// into 1-bit pages at the job's dot resolution; commands that only change
// printer settings leave the picture alone, and commands that cannot be
// understood are skipped, counted and listed, never stopping the render.
//
// Bounds: a page is at most kMaxPageWidth x kMaxPageHeight dots and at most
// kMaxPageDots dots in all (larger sizes asked for by a job are cut to these
// and noted); a job gives at most kMaxPages pages (the rest are counted and
// noted, and not drawn at all).
//
// Memory is bounded by the input's size plus one page being drawn plus the
// finished pages: a field is drawn by making only the part of it that lands
// on the page (a text block is cut at the page's edges before its lines are
// laid out, a turned field is turned only where it is seen, a line of
// receipt characters is kept as one strip of the paper's width), and
// nothing grows with lines that cannot be seen.
//
// Time is bounded by the input's size plus a work budget per page: drawing
// a page may touch (fill, copy, turn, scale, or make glyphs and fields for)
// at most kMaxDrawnAreaPerPage times the page's area in dots, but never
// fewer than kMinDrawnDotsPerPage nor more than kMaxDrawnDotsPerPage dots,
// in at most kMaxDrawingOpsPerPage drawing commands. A receipt's page is its
// paper's width times the longest receipt. A page whose budget runs out
// stops drawing there with a note ("drawing budget of the page spent"); what
// it has so far is kept, and the next page starts with a budget of its own,
// so a job's whole work is at most kMaxPages budgets. Normal labels and
// receipts use a few page areas.
//
// Nothing here throws; every function is safe on any bytes, and renders may
// run on several threads at once (each keeps its own state).
//
// Fonts are the DejaVu TrueType fonts (Debian package fonts-dejavu-core),
// barcodes and 2D symbols are encoded by Zint; PNG files are written with
// libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quintara::render {

inline constexpr int kMaxPageWidth = 8192;
inline constexpr int kMaxPageHeight = 65536;
inline constexpr std::int64_t kMaxPageDots = std::int64_t{64} << 20;  // 8 MiB of packed dots
inline constexpr int kMaxPages = 64;
// The work budget of a page (see above).
inline constexpr int kMaxDrawnAreaPerPage = 256;                             // page areas
inline constexpr std::int64_t kMinDrawnDotsPerPage = std::int64_t{1} << 24;  // 16 Mi dots
inline constexpr std::int64_t kMaxDrawnDotsPerPage = std::int64_t{1} << 28;  // 256 Mi dots
inline constexpr int kMaxDrawingOpsPerPage = 1 << 17;

enum class Language { kAuto, kEscPos, kTspl, kZpl, kCpcl };

// "auto", "escpos", "tspl", "zpl", "cpcl".
const char* LanguageName(Language language);
// The language's name as text about it spells it: "ESC/POS", "TSPL", "ZPL",
// "CPCL" ("auto" for kAuto).
const char* LanguageTitle(Language language);
// The language of a name as LanguageName gives it (letter case ignored).
std::optional<Language> ParseLanguage(std::string_view name);

// The language a job is written in, judged from its first bytes: a ZPL
// format (^XA or a ~ command), a CPCL label header ("! 0 200 200 ..."), a
// line starting with a TSPL command (SIZE, CLS, TEXT, ...); anything else is
// ESC/POS.
Language DetectLanguage(std::span<const std::uint8_t> job);

// The media a job is printed on, where the job itself does not say.
struct Media {
  int dpi = 203;         // 203, 300 or 600 dots per inch; others are refused
  int receiptWidth = 0;  // receipts: dots; 0 is 80 mm paper (576 dots at 203 dpi)
  int labelWidth = 0;    // labels without a width of their own: dots; 0 is 4 inches
  int labelHeight = 0;   // labels without a length of their own: dots; 0 is 6 inches
  std::string fontDir;   // the DejaVu fonts; empty is /usr/share/fonts/truetype/dejavu
};

// One printed page (a receipt up to its cut, or one label).
struct Page {
  int width = 0, height = 0;       // dots
  std::vector<std::uint8_t> bits;  // rows top to bottom, Stride() bytes each,
                                   // leftmost dot in the high bit, 1 = printed
  std::size_t Stride() const { return (static_cast<std::size_t>(width) + 7) / 8; }
  bool Dot(int x, int y) const;  // false outside the page
  std::size_t PrintedDots() const;
};

// A command that was skipped or only partly drawn, and why.
struct Note {
  std::size_t offset = 0;  // byte offset of the command in the job
  std::string command;     // its name as the job spells it ("^XY", "GS ( Z", "FOO")
  std::string reason;      // "unknown command", "truncated", ...
};

struct Result {
  Language language = Language::kAuto;  // the language rendered (never kAuto)
  std::vector<Page> pages;
  std::vector<Note> notes;    // the first kMaxNotes notes
  std::size_t noteCount = 0;  // all of them
  std::string error;          // not empty: nothing could be rendered
};
inline constexpr std::size_t kMaxNotes = 200;

// Renders a job. `language` kAuto detects it. An unusable Media (a dpi other
// than 203, 300 or 600, a negative or oversized width) or missing fonts give
// Result::error and no pages.
Result Render(std::span<const std::uint8_t> job, Language language = Language::kAuto,
              const Media& media = {});

// The job's commands, one line each: byte offset, language, command name,
// decoded arguments, and for text and data a short excerpt. Commands that
// were skipped say why.
std::vector<std::string> Explain(std::span<const std::uint8_t> job,
                                 Language language = Language::kAuto, const Media& media = {});

// One image command of a job (ESC/POS GS v 0, TSPL BITMAP, ZPL ^GF, CPCL
// CG/EG and their turned forms) as its interpreter decoded it.
struct Image {
  std::size_t offset = 0;  // byte offset of the command in the job
  int x = 0, y = 0;        // dots: where a label's command places it (0, 0 on receipts)
  Page dots;               // as wide as its rows (a multiple of 8 dots), white edges
                           // kept; 1 = printed, whatever the language's polarity
};

// The images of a job in the order of their commands, decoded as Render
// decodes them but not drawn, so the commands need not stand in a label
// (no PRINT, ^XA/^XZ or "!" header is needed); rows a job ends inside are
// dropped. Empty when the media cannot be used or the fonts are missing.
std::vector<Image> Images(std::span<const std::uint8_t> job, Language language = Language::kAuto,
                          const Media& media = {});

// One line about a render: language, pages and their sizes, notes.
std::string Summary(const Result& result);

// Writes a page as a 1-bit greyscale PNG (printed dots black) with its
// resolution recorded; a dpi of 0 records none. "" on success, else what
// went wrong.
std::string WritePng(const Page& page, const std::string& path, int dpi);

// The file names RenderToPng writes for a job of `count` pages: `path` for
// page 1, and for later pages the name with "-2", "-3", ... before the
// extension (out.png, out-2.png, ...).
std::string PagePath(const std::string& path, int pageNumber);

// Renders a job and writes its pages as PNG files named by PagePath. The
// files written are listed in `written`; the result's error (or the first
// write error) is returned in Result::error.
Result RenderToPng(std::span<const std::uint8_t> job, Language language, const Media& media,
                   const std::string& path, std::vector<std::string>& written);

}  // namespace quintara::render
