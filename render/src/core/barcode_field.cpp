/*
 * Builds the picture of a linear barcode: bars from DrawBars and, when a readable line is asked
 * for, text cells placed above them, below them or both. With the line below and a symbology
 * given, DrawRetailBarcode is tried first, and the general layout follows when it declines. The
 * result also tells where the bars stand inside the bitmap, since a wide text line or a line above
 * moves them.
 */
#include "core/barcode_field.h"

#include <zint.h>

#include <algorithm>

#include "core/code_pages.h"
#include "core/retail_barcode.h"

namespace quintara::render {

bool HasTwoWidths(int symbology) {
  switch (symbology) {
    case BARCODE_CODE11:
    case BARCODE_C25STANDARD:
    case BARCODE_C25INTER:
    case BARCODE_C25IATA:
    case BARCODE_C25LOGIC:
    case BARCODE_C25IND:
    case BARCODE_CODE39:
    case BARCODE_EXCODE39:
    case BARCODE_CODABAR:
    case BARCODE_LOGMARS:
    case BARCODE_MSI_PLESSEY:
    case BARCODE_PLESSEY:
    case BARCODE_ITF14:
    case BARCODE_DPLEIT:
    case BARCODE_DPIDENT:
    case BARCODE_TELEPEN:
    case BARCODE_TELEPEN_NUM: return true;
    default: return false;
  }
}

int CellHeightForCap(Fonts& fonts, int capHeight) {
  // Measured on a large cell (its glyph is kept by the fonts): the face's
  // capitals scale with it.
  constexpr int kProbe = 200;
  const int probeCap = [&] {
    const Bitmap h = fonts.Cells(U"H", kProbe / 2, kProbe, 0, Face::kMono).bitmap;
    int top = -1, bottom = -1;
    for (int y = 0; y < h.height(); ++y)
      for (int x = 0; x < h.width(); ++x)
        if (h.Get(x, y)) {
          if (top < 0) top = y;
          bottom = y;
          break;
        }
    // A font that draws no ink for H falls back to kProbe, which also keeps the division below
    // from dividing by zero.
    return top < 0 ? kProbe : bottom - top + 1;
  }();
  // Rounds to the nearest cell: were the probe's H 150 rows tall, a capHeight of 30 would give
  // (6000 + 75) / 150 = 40.
  return std::clamp((std::max(1, capHeight) * kProbe + probeCap / 2) / probeCap, 1, kMaxGlyph);
}

DrawnBarcode DrawBarcode(const Modules& modules, bool twoWidths, const BarcodeLook& look,
                         Fonts& fonts, const std::u32string& text) {
  DrawnBarcode out;
  const int narrow = std::clamp(look.narrow, 1, kMaxModule);
  // Two and a half narrow bars, rounded up: narrow 2 gives 5, narrow 3 gives 8.
  const int wide = look.wide > 0 ? look.wide : (narrow * 5 + 1) / 2;
  const Bitmap bars = DrawBars(modules, narrow, wide, look.height, twoWidths);
  if (look.readable == Readable::kNone) {
    out.bitmap = bars;
    return out;
  }
  if (look.readable == Readable::kBelow && look.symbology != 0 &&
      DrawRetailBarcode(modules, look.symbology, look, fonts, text, out))
    return out;
  const std::u32string readable = text.empty() ? DecodeUtf8(modules.text) : text;
  const TextLine line =
      fonts.Cells(readable, look.textCellWidth, look.textCellHeight, 0, Face::kMono);
  const bool above = look.readable == Readable::kAbove || look.readable == Readable::kBoth;
  const bool below = look.readable == Readable::kBelow || look.readable == Readable::kBoth;
  const int textRows = line.bitmap.height() + look.textGap;
  const int width = std::max(bars.width(), line.bitmap.width());
  out.bitmap = Bitmap(width, bars.height() + (above ? textRows : 0) + (below ? textRows : 0));
  out.barsTop = above ? textRows : 0;
  const int barsLeft = (width - bars.width()) / 2;
  out.barsLeft = barsLeft;
  out.bitmap.Draw(bars, barsLeft, out.barsTop);
  int textLeft = barsLeft + (bars.width() - line.bitmap.width()) / 2;
  if (look.textAlign == 0) textLeft = barsLeft;
  if (look.textAlign == 2) textLeft = barsLeft + bars.width() - line.bitmap.width();
  // With bars 100 dots wide and text 140, barsLeft is 20 and centred text starts at 0; the clamp
  // brings left- and right-aligned text (20 and -20) to 0 as well, so the line stays inside the
  // bitmap.
  textLeft = std::clamp(textLeft, 0, std::max(0, width - line.bitmap.width()));
  if (above) out.bitmap.Draw(line.bitmap, textLeft, 0);
  if (below) out.bitmap.Draw(line.bitmap, textLeft, out.barsTop + bars.height() + look.textGap);
  return out;
}

}  // namespace quintara::render
