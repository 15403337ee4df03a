// TSPL text: lines in the resident fonts (1-8) and the scalable one, and
// text blocks. Both turn clockwise about their reference point.
#include <algorithm>
#include <cmath>

#include "core/text_args.h"
#include "core/text_block.h"
#include "tspl/tspl_label.h"

namespace quintara::render::tspl {
namespace {

struct Cell {
  int width, height;
};
// The resident fonts "1" to "8" at 203 dpi.
constexpr Cell kFonts[] = {{8, 12},  {12, 20}, {16, 24}, {24, 32},
                           {32, 48}, {14, 19}, {21, 27}, {14, 25}};

// A line of TSPL text in a font: a resident font by number, or the
// scalable font (any other name) whose multipliers are point sizes.
struct LineFont {
  bool cells = false;
  int cellWidth = 0, cellHeight = 0;  // resident fonts
  int height = 0, percent = 0;        // the scalable font

  LineFont(Session& s, std::string_view font, int xMul, int yMul) {
    const int number = IsNumber(font) ? Number(font, 0) : 0;
    if (number >= 1 && number <= 8) {
      cells = true;
      const Cell cell = kFonts[number - 1];
      cellWidth = s.Scaled(cell.width) * std::clamp(xMul, 1, 10);
      cellHeight = s.Scaled(cell.height) * std::clamp(yMul, 1, 10);
      return;
    }
    height = std::max(
        1, static_cast<int>(std::lround(std::clamp(yMul, 1, 1000) * s.media().dpi / 72.0)));
    percent = std::clamp(xMul, 1, 1000) * 100 / std::clamp(yMul, 1, 1000);
  }
  LineSize Size(Fonts& fonts, std::u32string_view text) const {
    return cells ? fonts.CellsSize(text, cellWidth, cellHeight, 0, Face::kMono)
                 : fonts.ProportionalSize(text, height, percent, Face::kSans);
  }
  void Draw(Fonts& fonts, Bitmap& into, std::int64_t x, std::int64_t y,
            std::u32string_view text) const {
    if (cells)
      fonts.DrawCells(into, x, y, text, cellWidth, cellHeight, 0, Face::kMono);
    else
      fonts.DrawProportional(into, x, y, text, height, percent, Face::kSans);
  }
  int Advance(Fonts& fonts, char32_t c) const {
    return cells ? cellWidth : fonts.ProportionalAdvance(c, height, percent, Face::kSans);
  }
};

}  // namespace

bool Label::Text(const Args& a, std::size_t offset) {
  // TEXT x,y,"font",rotation,x-mul,y-mul,[alignment,]"content"
  if (a.size() < 7) return false;
  const std::u32string text = page_.Decode(Content(a.back()), offset);
  const LineFont font(session_, Unquote(a[2]), Number(a[4], 1), Number(a[5], 1));
  Fonts& fonts = session_.fonts();
  const LineSize line = font.Size(fonts, text);
  const int alignment = a.size() >= 8 ? Number(a[6], 0) : 0;
  const int w = line.width;
  const int anchor = alignment == 2 ? w / 2 : alignment == 3 ? std::max(0, w - 1) : 0;
  std::int64_t left, top;
  TurnedOrigin(line.width, line.height, LabelPage::Turns(Number(a[3], 0)), anchor, 0, X(a[0]),
               Y(a[1]), left, top);
  DrawSeen(page_.DrawOn(0), line.width, line.height, LabelPage::Turns(Number(a[3], 0)), left, top,
           Put::kOr, [&](Bitmap& part, std::int64_t px, std::int64_t py) {
             font.Draw(fonts, part, -px, -py, text);
           });
  return true;
}

bool Label::Block(const Args& a, std::size_t offset) {
  // BLOCK x,y,width,height,"font",rotation,x-mul,y-mul,[space,]alignment,[fit,]"content"
  if (a.size() < 10) return false;
  const int width = std::clamp(Number(a[2], 0), 1, kMaxLineWidth);
  // No block is drawn taller than the label's longer side.
  const int longest = std::max(page_.Canvas(offset).width(), page_.Canvas(offset).height());
  const int height = std::clamp(Number(a[3], 0), 1, longest);
  const LineFont font(session_, Unquote(a[4]), Number(a[6], 1), Number(a[7], 1));
  int space = 0, alignment = 0;
  if (a.size() == 10) {
    alignment = Number(a[8], 0);
  } else {
    space = Number(a[8], 0);
    alignment = Number(a[9], 0);
  }
  const std::u32string text = page_.Decode(Content(a.back()), offset);
  Fonts& fonts = session_.fonts();
  const std::int64_t lineHeight = font.Size(fonts, U"").height;
  const std::int64_t step = lineHeight + std::clamp(space, -kMaxGlyph, kMaxGlyph);
  std::int64_t left, top;
  const int turns = LabelPage::Turns(Number(a[5], 0));
  TurnedOrigin(width, height, turns, 0, 0, X(a[0]), Y(a[1]), left, top);
  // The lines are laid out one by one, drawn where they cross the part of
  // the block that is seen, and no further than it.
  DrawSeen(page_.DrawOn(offset), width, height, turns, left, top, Put::kOr,
           [&](Bitmap& part, std::int64_t px, std::int64_t py) {
             std::int64_t y = 0;
             WrapLines(
                 text, width, [&](char32_t c) { return font.Advance(fonts, c); }, 0, U'\\',
                 [&](std::u32string_view l) {
                   if (y + lineHeight > height) return false;
                   if (step <= 0 && y + lineHeight <= py)
                     return false;  // this and the lines after are above the part
                   if (y + lineHeight > py && y < py + part.height()) {
                     if (!session_.KeepDrawing(offset, "BLOCK")) return false;
                     std::int64_t x = 0;
                     if (alignment == 2 || alignment == 3) {
                       const int lineWidth = font.Size(fonts, l).width;
                       x = alignment == 2 ? (width - lineWidth) / 2 : width - lineWidth;
                     }
                     font.Draw(fonts, part, x - px, y - py, l);
                   }
                   y += step;
                   return true;
                 });
           });
  return true;
}

}  // namespace quintara::render::tspl
