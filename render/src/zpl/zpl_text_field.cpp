// A ZPL text field: one line, or a block (^FB, ^TB) wrapped to its width,
// in the scalable font 0 or one of the bitmap fonts, magnified to the
// field's height and width.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/symbols.h"
#include "core/text_block.h"
#include "zpl/zpl_format.h"

namespace quintara::render::zpl {
namespace {

struct BitmapFont {
  char name;
  int height, width, gap;  // at 203 dpi: the character matrix and the space after it
};
constexpr BitmapFont kBitmapFonts[] = {
    {'A', 9, 5, 1},   {'B', 11, 7, 2},  {'C', 18, 10, 2}, {'D', 18, 10, 2}, {'E', 28, 15, 5},
    {'F', 26, 13, 3}, {'G', 60, 40, 8}, {'H', 21, 13, 6}, {'P', 20, 18, 0}, {'Q', 28, 24, 0},
    {'R', 35, 31, 0}, {'S', 40, 35, 0}, {'T', 48, 42, 0}, {'U', 59, 53, 0}, {'V', 80, 71, 0}};

const BitmapFont* FindBitmapFont(const std::string& name) {
  if (name.size() != 1) return nullptr;
  for (const BitmapFont& f : kBitmapFonts)
    if (f.name == name[0]) return &f;
  return nullptr;
}

// The line, a view into `text`, ends where the text breaks the line
// ("\&"), not where it was wrapped.
bool EndsAtBreak(std::u32string_view text, std::u32string_view line) {
  const auto end = static_cast<std::size_t>(line.data() - text.data()) + line.size();
  return end < text.size() && text[end] == U'\n';
}

}  // namespace

void Format::DrawText() {
  const std::u32string text = page.Decode(field.data, field.offset);
  std::string font = field.font.empty() ? defaultFont : field.font;
  if (font.size() == 1) {
    auto alias = fontAliases.find(font[0]);
    if (alias != fontAliases.end()) font = alias->second;
  }
  const BitmapFont* bitmapFont = FindBitmapFont(font);
  const int height = field.height > 0 ? field.height : (field.font.empty() ? defaultHeight : 0);
  const int width = field.width > 0 ? field.width : (field.font.empty() ? defaultWidth : 0);
  // One line of text: its box, its drawing at a place, and each
  // character's advance, for wrapping.
  Fonts& fonts = session_.fonts();
  std::function<LineSize(std::u32string_view)> size;
  std::function<void(Bitmap&, std::int64_t, std::int64_t, std::u32string_view)> draw;
  std::function<int(char32_t)> advance;
  if (bitmapFont != nullptr) {
    const int baseH = session_.Scaled(bitmapFont->height),
              baseW = session_.Scaled(bitmapFont->width);
    const int gap = session_.Scaled(bitmapFont->gap);
    const int mh =
        std::clamp(height > 0 ? static_cast<int>(std::lround(double(height) / baseH)) : 1, 1, 10);
    const int mw =
        std::clamp(width > 0 ? static_cast<int>(std::lround(double(width) / baseW)) : mh, 1, 10);
    size = [=, &fonts](std::u32string_view t) {
      return fonts.CellsSize(t, baseW * mw, baseH * mh, gap * mw, Face::kMono);
    };
    draw = [=, &fonts](Bitmap& into, std::int64_t x, std::int64_t y, std::u32string_view t) {
      fonts.DrawCells(into, x, y, t, baseW * mw, baseH * mh, gap * mw, Face::kMono);
    };
    advance = [=](char32_t) { return (baseW + gap) * mw; };
  } else {
    // The scalable font: a height, and a width that stretches it. Its
    // capitals are three quarters of the height tall, their tops on the
    // line's top (where ^FO puts it), their feet on its baseline (where ^FT
    // puts it); the face is drawn at the size that makes them so. Its width
    // follows the width argument alone: printers draw a line of it about
    // 8% wider than the face at that height would be.
    const int h =
        std::clamp(height > 0 ? height : (width > 0 ? width : session_.Scaled(15)), 1, kMaxGlyph);
    const int w = width > 0 ? width : h;
    const int faceHeight =
        fonts.HeightForCaps(static_cast<int>(std::lround(0.75 * h)), Face::kSansBold);
    const int percent = std::clamp(86 * w / std::max(1, faceHeight), 1, 1000);
    const int caps = fonts.ProportionalCapHeight(faceHeight, Face::kSansBold);
    // The rows of the face above its capitals lie above the line.
    const int above = std::max(
        0, fonts.ProportionalSize(U"", faceHeight, percent, Face::kSansBold).baseline - caps);
    size = [=, &fonts](std::u32string_view t) {
      return LineSize{fonts.ProportionalSize(t, faceHeight, percent, Face::kSansBold).width, h,
                      std::min(caps, h)};
    };
    draw = [=, &fonts](Bitmap& into, std::int64_t x, std::int64_t y, std::u32string_view t) {
      fonts.DrawProportional(into, x, y - above, t, faceHeight, percent, Face::kSansBold);
    };
    advance = [=, &fonts](char32_t c) {
      return fonts.ProportionalAdvance(c, faceHeight, percent, Face::kSansBold);
    };
  }
  const int turns = Turns(field.orientation);
  const Bitmap& canvas = page.DrawOn(field.offset);
  if (!field.block) {
    const LineSize line = size(text);
    PutSeen(line.width, line.height, turns, 0, line.baseline, field.baseline,
            [&](Bitmap& part, std::int64_t px, std::int64_t py) { draw(part, -px, -py, text); });
    return;
  }
  // ^FB and ^TB: lines wrapped to the block's width, "\&" a line break.
  std::u32string withBreaks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\\' && i + 1 < text.size() && text[i + 1] == U'&') {
      withBreaks += U'\n';
      ++i;
    } else {
      withBreaks += text[i];
    }
  }
  const int blockWidth = std::clamp(field.blockWidth, 1, kMaxLineWidth);
  const int indent = std::clamp(field.blockIndent, 0, blockWidth - 1);
  // A justified line: its words spread over `room` dots by widening the
  // spaces between them (a line of one word stays left); `at` draws each
  // word at its place from the line's left.
  auto justified = [&](std::u32string_view l, std::int64_t room, const auto& at) {
    std::vector<std::u32string_view> words;
    std::int64_t lead = 0, used = 0;
    std::size_t i = 0;
    while (i < l.size() && l[i] == U' ') lead += advance(l[i++]);
    while (i < l.size()) {
      std::size_t j = i;
      while (j < l.size() && l[j] != U' ') ++j;
      words.push_back(l.substr(i, j - i));
      used += size(words.back()).width;
      while (j < l.size() && l[j] == U' ') ++j;
      i = j;
    }
    const auto gaps = static_cast<std::int64_t>(words.size()) - 1;
    const std::int64_t spare = room - lead - used;
    if (gaps <= 0 || spare < 0) return at(0, l);
    std::int64_t x = lead;
    for (std::int64_t k = 0; k <= gaps; ++k) {
      const std::u32string_view word = words[static_cast<std::size_t>(k)];
      at(x, word);
      x += size(word).width + spare * (k + 1) / gaps - spare * k / gaps;
    }
  };
  const auto maxLines = static_cast<std::size_t>(std::clamp(field.blockLines, 1, 9999));
  // Every line is as tall as the font; the block's height and, with ^FT, its
  // place depend on how many lines there are, which a first pass counts
  // without keeping any.
  const LineSize blank = size(U""), filled = size(U" ");
  const std::int64_t lineHeight = filled.height, step = lineHeight + field.blockSpacing;
  bool lastEmpty = true;
  const auto lines = static_cast<std::int64_t>(WrapLines(
      withBreaks, blockWidth, advance, maxLines, 0,
      [&](std::u32string_view l) {
        lastEmpty = l.empty();
        return true;
      },
      indent));
  const std::int64_t total = lines * step;
  const std::int64_t asked =
      field.blockHeight > 0 ? field.blockHeight : std::max<std::int64_t>(1, total);
  // No block is drawn taller than the label's longer side.
  const std::int64_t blockHeight =
      std::clamp<std::int64_t>(asked, 1, std::max(canvas.width(), canvas.height()));
  // With ^FT a block stands on the baseline of its last line.
  const std::int64_t baseline = (lines - 1) * step + (lastEmpty ? blank.baseline : filled.baseline);
  PutSeen(blockWidth, blockHeight, turns, 0, baseline, field.baseline,
          [&](Bitmap& part, std::int64_t px, std::int64_t py) {
            // The second pass draws the lines over the part and stops past it.
            std::int64_t index = 0;
            WrapLines(
                withBreaks, blockWidth, advance, maxLines, 0,
                [&](std::u32string_view l) {
                  const std::int64_t y = index++ * step;
                  if (step > 0 && y >= py + part.height())
                    return false;  // this and the lines after are below
                  if (step < 0 && y + lineHeight <= py) return false;  // and above
                  if (y + lineHeight <= py || y >= py + part.height()) return true;
                  if (!session_.KeepDrawing(field.offset, "^FB")) return false;
                  // Every line but the first starts at the hanging indent.
                  const std::int64_t left = index == 1 ? 0 : indent;
                  const std::int64_t room = blockWidth - left;
                  if (field.blockJustify == 'J' && index < lines && !EndsAtBreak(withBreaks, l)) {
                    justified(l, room, [&](std::int64_t x, std::u32string_view word) {
                      draw(part, left + x - px, y - py, word);
                    });
                    return true;
                  }
                  std::int64_t x = left;
                  if (field.blockJustify == 'C' || field.blockJustify == 'R') {
                    const int lineWidth = size(l).width;
                    x = field.blockJustify == 'C' ? left + (room - lineWidth) / 2
                                                  : blockWidth - lineWidth;
                  }
                  draw(part, x - px, y - py, l);
                  return true;
                },
                indent);
          });
}
}  // namespace quintara::render::zpl
