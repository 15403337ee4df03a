/*
 * Encodes data with Zint into a grid of modules and draws such grids as bitmaps. Encode copies
 * what the drawing needs out of the Zint symbol into Modules, so the drawing functions work
 * without the library. DrawBars serves bar codes and stacked rows, DrawMatrix grids of rectangular
 * modules, and DrawMaxiCode hexagons around a bull's-eye. DataMatrixSize and AztecSize come before
 * Encode: they turn a requested size into Zint's option values.
 */
#include "core/symbols.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/fonts.h"

namespace quintara::render {
namespace {

// Lets unique_ptr free the symbol on every return from Encode, including the early ones.
struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

// The result is the position in the table plus one, so the order must not change: 10 x 10 gives 1,
// 144 x 144 gives 24, 8 x 18 gives 25. Rows come first, so 18 x 8 is not found and gives 0, which
// leaves the choice of size to Zint.
int DataMatrixSize(int rows, int columns) {
  // Zint's size options 1-30, in its order.
  static constexpr int kSizes[][2] = {
      {10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18},   {20, 20},   {22, 22},   {24, 24},
      {26, 26}, {32, 32}, {36, 36}, {40, 40}, {44, 44},   {48, 48},   {52, 52},   {64, 64},
      {72, 72}, {80, 80}, {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132}, {144, 144},
      {8, 18},  {8, 32},  {12, 26}, {12, 36}, {16, 36},   {16, 48}};
  for (int i = 0; i < 30; ++i)
    if (kSizes[i][0] == rows && kSizes[i][1] == columns) return i + 1;
  return 0;
}

// Returns "" on success, else the reason. `out` is emptied first and filled only after the last
// check, so a failure leaves no half-made grid.
std::string Encode(const SymbolSpec& wanted, Modules& out) {
  out = Modules{};
  if (wanted.data.empty()) return "no data";
  if (wanted.data.size() > ZINT_MAX_DATA_LEN) return "data too long";
  // Counted before the encoder runs, so data that turns out not to encode is charged as well.
  CountWork(static_cast<std::int64_t>(wanted.data.size()) * kWorkPerSymbolByte);
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) return "out of memory";
  symbol->symbology = wanted.symbology;
  symbol->option_1 = wanted.option1;
  symbol->option_2 = wanted.option2;
  symbol->option_3 = wanted.option3;
  symbol->input_mode = wanted.inputMode;
  // Without quiet zones column 0 is the symbol's own first module; DrawRetailBarcode counts its
  // guard and digit positions from there.
  symbol->output_options = BARCODE_NO_QUIET_ZONES;
  if (wanted.structuredCount > 1) {
    symbol->structapp.index = wanted.structuredIndex;
    symbol->structapp.count = wanted.structuredCount;
  }
  if (!wanted.primary.empty()) {
    // Longer primary data is cut, keeping one byte for the terminating null.
    const std::size_t n = std::min(wanted.primary.size(), sizeof symbol->primary - 1);
    std::copy_n(wanted.primary.data(), n, symbol->primary);
    symbol->primary[n] = '\0';
  }
  const int rc =
      ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(wanted.data.data()),
                      static_cast<int>(wanted.data.size()));
  // Codes below ZINT_ERROR are warnings, with which Zint still produces a symbol.
  if (rc >= ZINT_ERROR) return symbol->errtxt[0] != '\0' ? symbol->errtxt : "cannot encode";
  // The limits keep the loops below inside encoded_data, whose rows hold 144 bytes of eight
  // modules.
  const int rows = std::clamp(symbol->rows, 0, 200);
  const int columns = std::clamp(symbol->width, 0, 144 * 8);
  if (rows == 0 || columns == 0) return "nothing encoded";
  out.rows = rows;
  out.columns = columns;
  out.dark.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  // Zint puts the leftmost module in the lowest bit, the reverse of a page's rows: column 10 is
  // bit 2 of byte 1.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      out.dark[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(c)] = (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
  // A row to which Zint gives no height is stored as 0, which DrawBars takes as a request for a
  // share.
  for (int r = 0; r < rows; ++r)
    out.rowHeights.push_back(symbol->row_height[r] > 0 ? symbol->row_height[r] : 0.0f);
  out.height = symbol->height > 0 ? symbol->height : 0;
  out.text = reinterpret_cast<const char*>(symbol->text);
  return "";
}

// Works out column edges and row edges first, then fills the rectangle between them for each dark
// module. Neighbours share an edge, so adjoining dark modules leave no gap.
Bitmap DrawBars(const Modules& modules, int narrow, int wide, int height, bool twoWidths) {
  narrow = std::clamp(narrow, 1, kMaxModule);
  // `wide` is never less than `narrow`, which is already clamped here.
  wide = std::clamp(wide, narrow, kMaxModule * 4);
  height = std::clamp(height, 1, kMaxSymbolSide);
  if (modules.rows == 0) return Bitmap();
  // Column edges in dots. In a code of two widths a run of one module is
  // narrow and a longer run wide; the runs are read in the first row.
  std::vector<long> edge(static_cast<std::size_t>(modules.columns) + 1, 0);
  if (twoWidths && modules.rows == 1) {
    int c = 0;
    while (c < modules.columns) {
      int run = 1;
      while (c + run < modules.columns && modules.At(0, c + run) == modules.At(0, c)) ++run;
      const int dots = run == 1 ? narrow : wide;
      // The run's dots are split over its modules, with the remainder going to the last one: 3
      // modules in 8 dots get 2, 2 and 4.
      for (int k = 0; k < run; ++k) {
        const auto i = static_cast<std::size_t>(c + k);
        edge[i + 1] = edge[i] + (k + 1 == run ? dots - (dots / run) * (run - 1) : dots / run);
      }
      c += run;
    }
  } else {
    for (int c = 0; c < modules.columns; ++c)
      edge[static_cast<std::size_t>(c) + 1] = edge[static_cast<std::size_t>(c)] + narrow;
  }
  const long width = std::min<long>(edge.back(), kMaxLineWidth);
  // Row edges: Zint's relative row heights scaled to the height asked for.
  double fixed = 0;
  int counted = 0;
  for (float h : modules.rowHeights)
    if (h > 0) {
      fixed += h;
      ++counted;
    }
  // A row without a height of its own takes its share of what Zint's total
  // leaves, or weighs as much as the average row.
  const int unsized = modules.rows - counted;
  // With a total of 40 and sized rows adding up to 30, one unsized row gets 10. If the total
  // leaves no more than 0.5, it gets the mean of the sized rows; with no heights at all, rows
  // weigh 1 each and come out equal.
  const double average = unsized > 0 && modules.height > fixed + 0.5
                             ? (modules.height - fixed) / unsized
                         : counted > 0 ? fixed / counted
                                       : 1.0;
  double total = 0;
  for (float h : modules.rowHeights) total += h > 0 ? h : average;
  std::vector<int> top(static_cast<std::size_t>(modules.rows) + 1, 0);
  // The exact position is summed and only the edges are rounded, so errors do not add up: three
  // equal rows in 100 dots end at 33, 67 and 100.
  double y = 0;
  for (int r = 0; r < modules.rows; ++r) {
    const float h = modules.rowHeights[static_cast<std::size_t>(r)];
    y += height * (h > 0 ? h : average) / total;
    top[static_cast<std::size_t>(r) + 1] = static_cast<int>(std::lround(y));
  }
  Bitmap out(static_cast<int>(width), height);
  for (int r = 0; r < modules.rows; ++r) {
    const int y0 = top[static_cast<std::size_t>(r)], y1 = top[static_cast<std::size_t>(r) + 1];
    for (int c = 0; c < modules.columns; ++c) {
      if (!modules.At(r, c)) continue;
      const long x0 = edge[static_cast<std::size_t>(c)], x1 = edge[static_cast<std::size_t>(c) + 1];
      // Edges only grow to the right, so nothing later in this row can fall inside the cut width.
      if (x0 >= width) break;
      out.FillRect(static_cast<int>(x0), y0, static_cast<int>(x1 - x0), y1 - y0);
    }
  }
  return out;
}

// A grid beyond kMaxSymbolSide is cut at that side; its modules keep their size.
Bitmap DrawMatrix(const Modules& modules, int moduleWidth, int moduleHeight) {
  moduleWidth = std::clamp(moduleWidth, 1, kMaxModule);
  moduleHeight = std::clamp(moduleHeight, 1, kMaxModule);
  const long width = std::min<long>(long{modules.columns} * moduleWidth, kMaxSymbolSide);
  const long height = std::min<long>(long{modules.rows} * moduleHeight, kMaxSymbolSide);
  Bitmap out(static_cast<int>(width), static_cast<int>(height));
  for (int r = 0; r < modules.rows; ++r)
    for (int c = 0; c < modules.columns; ++c)
      if (modules.At(r, c))
        out.FillRect(c * moduleWidth, r * moduleHeight, moduleWidth, moduleHeight);
  return out;
}

Bitmap DrawMaxiCode(const Modules& modules, int moduleWidth) {
  const int w = std::clamp(moduleWidth, 2, kMaxModule);
  // A hexagon standing on a point: w across its flats, 2w/sqrt(3) tall;
  // rows overlap so that their centres lie sqrt(3)/2 w apart.
  const double across = w, tall = 2.0 * w / std::sqrt(3.0), pitch = w * std::sqrt(3.0) / 2.0;
  // The extra half module makes room for the odd rows, which are shifted right by half a width.
  // For 30 columns and 33 rows with w = 8 the bitmap is 244 x 231 dots.
  const int width = static_cast<int>(std::ceil((modules.columns + 0.5) * across));
  const int height = static_cast<int>(std::ceil((modules.rows - 1) * pitch + tall));
  Bitmap out(width, height);
  for (int r = 0; r < modules.rows; ++r)
    for (int c = 0; c < modules.columns; ++c) {
      if (!modules.At(r, c)) continue;
      const double cx = (c + 0.5 + (r & 1) * 0.5) * across, cy = r * pitch + tall / 2;
      for (int y = static_cast<int>(cy - tall / 2); y <= static_cast<int>(cy + tall / 2); ++y)
        for (int x = static_cast<int>(cx - across / 2); x <= static_cast<int>(cx + across / 2);
             ++x) {
          // A dot is printed when its centre lies in the hexagon. The allowed height falls from
          // tall / 2 in the middle to tall / 4 at the flat sides.
          const double dx = std::abs(x + 0.5 - cx), dy = std::abs(y + 0.5 - cy);
          if (dx <= across / 2 && dy <= tall / 2 - dx / std::sqrt(3.0) && x < width && y < height)
            out.FillRect(x, y, 1, 1);
        }
    }
  // The bull's-eye: rings alternately dark and light from the outside in,
  // their diameters in module widths.
  static constexpr double kDiameters[] = {10.85, 8.97, 7.10, 5.22, 3.31, 1.43};
  // The integer division picks the middle row: row 16 of 33, counted from 0.
  const double cx = (modules.columns / 2.0) * across, cy = (modules.rows / 2) * pitch + tall / 2;
  const double outer = kDiameters[0] * across / 2;
  for (int y = static_cast<int>(cy - outer); y <= static_cast<int>(cy + outer); ++y)
    for (int x = static_cast<int>(cx - outer); x <= static_cast<int>(cx + outer); ++x) {
      // d is the diameter, in module widths, of the circle through this dot's centre. `ring`
      // counts the circles that enclose it, and odd counts are dark: d = 9 gives 1 and prints, d =
      // 8 gives 2 and does not, and the centre gives 6 and stays light.
      const double d = 2 * std::hypot(x + 0.5 - cx, y + 0.5 - cy) / across;
      int ring = 0;
      while (ring < 6 && d <= kDiameters[ring]) ++ring;
      if (ring % 2 == 1 && x >= 0 && y >= 0 && x < width && y < height) out.FillRect(x, y, 1, 1);
    }
  return out;
}

// One number carries several requests by its range; a value outside the ranges, such as 0, changes
// nothing. From 1 to 99 it is an error correction percentage, mapped to Zint's four levels: 10
// gives 1, 23 gives 2, 36 gives 3 and 37 gives 4.
void AztecSize(int size, SymbolSpec& wanted) {
  if (size >= 1 && size <= 99)
    wanted.option1 = size <= 10 ? 1 : size <= 23 ? 2 : size <= 36 ? 3 : 4;
  if (size >= 101 && size <= 104) wanted.option2 = size - 100;
  // Zint numbers the full-range sizes after the four compact ones, so 201 becomes 5 and 232
  // becomes 36, while 103 above becomes 3.
  if (size >= 201 && size <= 232) wanted.option2 = size - 200 + 4;
  if (size == 300) wanted.symbology = BARCODE_AZRUNE;
}

}  // namespace quintara::render
