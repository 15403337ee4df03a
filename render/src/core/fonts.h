// Text drawn with FreeType and the DejaVu fonts: monospaced lines in the
// character cells of the printers' resident fonts, and proportional lines
// for their scalable fonts. Sizes are bounded (kMaxGlyph dots), and so is the
// length of a drawn line, so hostile sizes cost bounded memory. A line can
// be measured without drawing it, and drawn straight into a part of a page:
// only the glyphs that land there are made. Glyphs are kept for reuse up to
// kMaxGlyphBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "core/bitmap.h"

namespace quintara::render {

enum class Face { kMono, kMonoBold, kSans, kSansBold };

inline constexpr int kMaxGlyph = 2048;       // largest cell side or text height, in dots
inline constexpr int kMaxLineWidth = 16384;  // a drawn line stops growing here
inline constexpr std::size_t kMaxGlyphBytes = std::size_t{32} << 20;  // glyphs kept for reuse

// The box of a line of text: its width and height, and the rows from its top
// to its baseline.
struct LineSize {
  int width = 0, height = 0, baseline = 0;
};

// A line of drawn text and where its baseline lies.
struct TextLine {
  Bitmap bitmap;
  int baseline = 0;  // rows from the top to the baseline
};

class Fonts {
 public:
  // Opens the four faces in `directory` (empty: the Debian location).
  explicit Fonts(const std::string& directory);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Empty when every face could be opened, else what is missing.
  const std::string& error() const { return error_; }

  // Each character in its own cell of cellWidth x cellHeight dots, `gap`
  // blank dots after every cell.
  TextLine Cells(std::u32string_view text, int cellWidth, int cellHeight, int gap, Face face);
  // Proportional text whose ascent plus descent is `height` dots, its
  // characters `widthPercent` percent as wide as the face draws them.
  TextLine Proportional(std::u32string_view text, int height, int widthPercent, Face face);
  // The width Proportional would give, without drawing.
  int ProportionalWidth(std::u32string_view text, int height, int widthPercent, Face face);

  // The box Cells or Proportional would give, without drawing.
  LineSize CellsSize(std::u32string_view text, int cellWidth, int cellHeight, int gap, Face face);
  LineSize ProportionalSize(std::u32string_view text, int height, int widthPercent, Face face);
  // How many rows the capitals of Proportional text `height` dots tall
  // stand above the baseline ("H" as drawn), and the height whose capitals
  // are as near `capHeight` rows as the face draws them.
  int ProportionalCapHeight(int height, Face face);
  int HeightForCaps(int capHeight, Face face);
  // The pen's advance over one character of Proportional text.
  int ProportionalAdvance(char32_t c, int height, int widthPercent, Face face);
  // Draws the line Cells or Proportional would give with its top-left dot at
  // (x, y) of `target`, each glyph cut to the line's box; glyphs that would
  // not land on `target` are neither drawn nor made.
  void DrawCells(Bitmap& target, std::int64_t x, std::int64_t y, std::u32string_view text,
                 int cellWidth, int cellHeight, int gap, Face face);
  void DrawProportional(Bitmap& target, std::int64_t x, std::int64_t y, std::u32string_view text,
                        int height, int widthPercent, Face face);

 private:
  struct Glyph {
    Bitmap bitmap;
    int left = 0, top = 0;  // from the pen position to the bitmap's top-left (top is up)
    int advance = 0;        // dots
    bool drawn = false;     // the bitmap has been made (advances are looked up alone)
    // Where the bitmap can lie, from the pen position (y down): the hinted
    // outline's box and a dot around it, known before the bitmap is made.
    bool reachKnown = false;
    Rect reach;
  };
  struct Opened;
  struct Scaled;
  // `bitmap`: the glyph's picture is wanted, not only its advance.
  const Glyph& GlyphFor(Face face, long xSize, long ySize, char32_t code, bool bitmap = true);
  bool SetSize(Face face, long xSize, long ySize);
  Scaled CellScale(Face face, int cellWidth, int cellHeight) const;
  Scaled ProportionalScale(Face face, int height, int widthPercent) const;
  // Draws one glyph with its pen position at (penX, baselineY), cut to
  // `box`; gives its advance.
  int DrawGlyph(Bitmap& target, const Scaled& scale, char32_t code, std::int64_t penX,
                std::int64_t baselineY, const Rect& box);

  std::string error_;
  std::unique_ptr<Opened> opened_;
  std::map<std::tuple<int, long, long, char32_t>, Glyph> glyphs_;
  std::size_t glyphBytes_ = 0;
};

}  // namespace quintara::render
