// Text drawn with FreeType and the DejaVu fonts: monospaced lines in the
// character cells of the printers' resident fonts, and proportional lines
// for their scalable fonts. Sizes are bounded (kMaxGlyph dots), and so is the
// length of a drawn line, so hostile sizes cost bounded memory.
#pragma once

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

 private:
  struct Glyph {
    Bitmap bitmap;
    int left = 0, top = 0;  // from the pen position to the bitmap's top-left (top is up)
    int advance = 0;        // dots
  };
  struct Opened;
  const Glyph& GlyphFor(Face face, long xSize, long ySize, char32_t code);
  bool SetSize(Face face, long xSize, long ySize);

  std::string error_;
  std::unique_ptr<Opened> opened_;
  std::map<std::tuple<int, long, long, char32_t>, Glyph> glyphs_;
};

}  // namespace quintara::render
