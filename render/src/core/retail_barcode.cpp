#include "core/retail_barcode.h"

#include <zint.h>

#include <algorithm>
#include <vector>

#include "core/code_pages.h"

namespace quintara::render {
namespace {

struct Span {
  int first, count;  // modules, or characters of the text
};

// Where a code's guard bars and digits lie, in modules and characters.
struct Layout {
  int modules;                // of the main symbol, add-on not counted
  std::vector<Span> guards;   // bars that reach down into the readable line
  std::vector<Span> groups;   // digits under the bars: characters
  std::vector<int> groupAt;   // ... from this module, 7 modules a digit
  int left = -1, right = -1;  // the characters outside the bars, -1 for none
  bool smallOutside = false;  // UPC draws its outside digits smaller
  int outsideGap = 0;         // modules between the bars and an outside digit
};

bool LayoutOf(int symbology, std::size_t digits, Layout& layout) {
  if ((symbology == BARCODE_EANX || symbology == BARCODE_EANX_CHK) && digits == 13) {
    layout = {95, {{0, 3}, {45, 5}, {92, 3}}, {{1, 6}, {7, 6}}, {3, 50}, 0, -1, false, 5};
    return true;
  }
  if ((symbology == BARCODE_EANX || symbology == BARCODE_EANX_CHK) && digits == 8) {
    layout = {67, {{0, 3}, {31, 5}, {64, 3}}, {{0, 4}, {4, 4}}, {3, 36}, -1, -1, false, 0};
    return true;
  }
  if ((symbology == BARCODE_UPCA || symbology == BARCODE_UPCA_CHK) && digits == 12) {
    // The number system and check digits' own bars are as long as the guards.
    layout = {95, {{0, 10}, {45, 5}, {85, 10}}, {{1, 5}, {6, 5}}, {10, 50}, 0, 11, true, 2};
    return true;
  }
  if ((symbology == BARCODE_UPCE || symbology == BARCODE_UPCE_CHK) && digits == 8) {
    layout = {51, {{0, 3}, {45, 6}}, {{1, 6}}, {3}, 0, 7, true, 2};
    return true;
  }
  return false;
}

bool InSpans(const std::vector<Span>& spans, int column) {
  for (const Span& s : spans)
    if (column >= s.first && column < s.first + s.count) return true;
  return false;
}

// The rows of a drawn digit that hold ink (its cap height), from the top.
Span InkRows(const Bitmap& glyph) {
  int top = -1, bottom = -1;
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      if (glyph.Get(x, y)) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  return top < 0 ? Span{0, glyph.height()} : Span{top, bottom - top + 1};
}

}  // namespace

bool DrawRetailBarcode(const Modules& modules, int symbology, const BarcodeLook& look, Fonts& fonts,
                       const std::u32string& text, DrawnBarcode& out) {
  if (modules.rows != 1) return false;
  const std::u32string all = text.empty() ? DecodeUtf8(modules.text) : text;
  const std::size_t plus = all.find(U'+');
  const std::u32string main = all.substr(0, plus);
  const std::u32string addOn = plus == std::u32string::npos ? U"" : all.substr(plus + 1);
  Layout layout;
  if (!LayoutOf(symbology, main.size(), layout) || modules.columns < layout.modules) return false;
  const int m = std::clamp(look.narrow, 1, kMaxModule);
  // A digit's cell fits the seven modules it stands under.
  int cellWidth = std::max(1, look.textCellWidth), cellHeight = std::max(1, look.textCellHeight);
  if (cellWidth > 7 * m) {
    cellHeight = std::max(1, cellHeight * 7 * m / cellWidth);
    cellWidth = 7 * m;
  }
  const int smallWidth = std::max(1, cellWidth * 3 / 4),
            smallHeight = std::max(1, cellHeight * 3 / 4);
  const Span ink = InkRows(fonts.Cells(U"0", cellWidth, cellHeight, 0, Face::kMono).bitmap);
  const Span smallInk = InkRows(fonts.Cells(U"0", smallWidth, smallHeight, 0, Face::kMono).bitmap);
  const int height = std::clamp(look.height, 1, kMaxSymbolSide);
  // The digits' ink starts textGap below the data bars; the guards reach
  // down to the middle of it.
  const int inkTop = height + std::max(0, look.textGap);
  const int guardBottom = inkTop + ink.count / 2;
  const int cellTop = inkTop - ink.first;
  const int smallTop = inkTop + ink.count - smallInk.count - smallInk.first;
  const int outside = layout.outsideGap * m;
  const int left = layout.left >= 0 ? outside + (layout.smallOutside ? smallWidth : cellWidth) : 0;
  const long barsWidth = std::min<long>(long{modules.columns} * m, kMaxLineWidth);
  const int right = layout.right >= 0 ? outside + smallWidth : 0;
  // The add-on's digits stand above its bars, which start below them.
  const int addOnTop = addOn.empty() ? 0 : ink.count + std::max(0, look.textGap);
  const int width = static_cast<int>(left + std::max<long>(barsWidth, layout.modules * m + right));
  const int rows = std::max(guardBottom, cellTop + cellHeight);
  out.bitmap = Bitmap(width, rows);
  out.barsLeft = left;
  out.barsTop = 0;
  for (int c = 0; c < modules.columns && long{c} * m < barsWidth; ++c) {
    if (!modules.At(0, c)) continue;
    const bool addOnBar = c >= layout.modules;
    const int top = addOnBar ? std::min(addOnTop, guardBottom - 1) : 0;
    const int bottom = addOnBar || InSpans(layout.guards, c) ? guardBottom : height;
    out.bitmap.FillRect(left + c * m, top, m, bottom - top);
  }
  auto digit = [&](char32_t c, int x, int y, bool small) {
    const TextLine line =
        small ? fonts.Cells(std::u32string(1, c), smallWidth, smallHeight, 0, Face::kMono)
              : fonts.Cells(std::u32string(1, c), cellWidth, cellHeight, 0, Face::kMono);
    out.bitmap.Draw(line.bitmap, x, y);
  };
  for (std::size_t g = 0; g < layout.groups.size(); ++g) {
    const Span group = layout.groups[g];
    for (int i = 0; i < group.count; ++i) {
      const int slot = left + (layout.groupAt[g] + 7 * i) * m;
      digit(main[static_cast<std::size_t>(group.first + i)], slot + (7 * m - cellWidth) / 2,
            cellTop, false);
    }
  }
  if (layout.left >= 0)
    digit(main[static_cast<std::size_t>(layout.left)], 0, layout.smallOutside ? smallTop : cellTop,
          layout.smallOutside);
  if (layout.right >= 0)
    digit(main[static_cast<std::size_t>(layout.right)], left + layout.modules * m + outside,
          smallTop, true);
  if (!addOn.empty()) {
    const TextLine line = fonts.Cells(addOn, cellWidth, cellHeight, 0, Face::kMono);
    const long addOnLeft = left + long{layout.modules} * m;
    const long addOnWidth = barsWidth - long{layout.modules} * m;
    out.bitmap.Draw(line.bitmap,
                    static_cast<int>(addOnLeft + (addOnWidth - line.bitmap.width()) / 2),
                    -ink.first);
  }
  return true;
}

}  // namespace quintara::render
