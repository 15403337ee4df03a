// A linear barcode as printers draw it: the bars at the command's module
// width (or narrow and wide bar widths) and height, with the human-readable
// line above or below when asked for.
#pragma once

#include <string>

#include "core/bitmap.h"
#include "core/fonts.h"
#include "core/symbols.h"

namespace quintara::render {

enum class Readable { kNone, kBelow, kAbove, kBoth };

struct BarcodeLook {
  int narrow = 2;   // dots: module width, or narrow bar width
  int wide = 0;     // dots: wide bar width of two-width codes (0: 2.5 x narrow)
  int height = 50;  // dots: bar height
  Readable readable = Readable::kNone;
  int textCellWidth = 12, textCellHeight = 24;  // the human-readable line's font cell
  int textGap = 2;                              // dots between bars and text
  int textAlign = 1;                            // 0 left, 1 centre, 2 right under the bars
  // Zint's symbology: EAN and UPC with the line below draw their guard bars
  // and digit groups.
  int symbology = 0;
};

struct DrawnBarcode {
  Bitmap bitmap;
  int barsLeft = 0;  // columns left of the bars (a readable line wider than they are)
  int barsTop = 0;   // rows above the bars (the readable line above, if any)
};

// Whether a Zint symbology has bars of two widths (Code 39, Interleaved 2 of
// 5, Codabar, ...), whose wide bars take the command's ratio.
bool HasTwoWidths(int symbology);

// The font cell height whose capitals stand `capHeight` dots tall.
int CellHeightForCap(Fonts& fonts, int capHeight);

// The bars, and the readable line: `text` when not empty, else Zint's.
DrawnBarcode DrawBarcode(const Modules& modules, bool twoWidths, const BarcodeLook& look,
                         Fonts& fonts, const std::u32string& text = {});

}  // namespace quintara::render
