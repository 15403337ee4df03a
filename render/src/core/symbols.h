// Barcodes and 2D symbols: Zint encodes the data into modules, and the
// modules are drawn here at the sizes each command asks for (module width,
// wide-to-narrow ratio, bar height, row height), so a symbol lands on the
// printer's dot grid exactly.
#pragma once

#include <string>
#include <vector>

#include "core/bitmap.h"

namespace quintara::render {

inline constexpr int kMaxModule = 100;  // largest module side, in dots
// Largest side of a drawn matrix symbol and height of a drawn barcode: a
// symbol is never larger than a page side, and its picture stays small.
inline constexpr int kMaxSymbolSide = 4096;

struct SymbolSpec {
  int symbology = 0;                             // a Zint BARCODE_* number
  std::string data;                              // the bytes to encode
  int option1 = -1, option2 = 0, option3 = 0;    // Zint's options for the symbology
  int inputMode = 0;                             // Zint's DATA_MODE, GS1_MODE, ...
  std::string primary;                           // MaxiCode and composite primary data
  int structuredIndex = 0, structuredCount = 0;  // this symbol's place in a structured append

  bool operator==(const SymbolSpec&) const = default;
};

// The encoded symbol: rows x columns modules, 1 = dark.
struct Modules {
  int rows = 0, columns = 0;
  std::vector<unsigned char> dark;  // rows * columns
  std::vector<float> rowHeights;    // relative heights of the rows (linear and stacked codes)
  float height = 0;  // Zint's height of all the rows, in modules: rows of no height share the rest
  std::string text;  // the human-readable line Zint gives (UTF-8), check digits included
  bool At(int row, int column) const {
    return dark[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                static_cast<std::size_t>(column)] != 0;
  }
};

// Zint's Data Matrix size option for a symbol of rows x columns modules (0
// when no symbol has that size: Zint then picks one).
int DataMatrixSize(int rows, int columns);

// Encodes; "" on success, else Zint's reason.
std::string Encode(const SymbolSpec& wanted, Modules& out);

// A linear or stacked code: every bar `narrow` dots per module, or, for the
// codes of two bar widths (twoWidths), `narrow` for the thin bars and spaces
// and `wide` for the thick ones; the rows share `height` dots as Zint
// proportions them.
Bitmap DrawBars(const Modules& modules, int narrow, int wide, int height, bool twoWidths);

// A matrix symbol: every module moduleWidth x moduleHeight dots.
Bitmap DrawMatrix(const Modules& modules, int moduleWidth, int moduleHeight);

// A MaxiCode symbol: 33 rows of hexagons `moduleWidth` dots across, every
// other row shifted right by half a hexagon, round the bull's-eye of three
// dark rings at the centre.
Bitmap DrawMaxiCode(const Modules& modules, int moduleWidth);

// Zint's Aztec options for the printers' size parameter: 1-99 the error
// correction percent, 101-104 compact and 201-232 full-range layers, 300
// runes; anything else leaves the choice to Zint.
void AztecSize(int size, SymbolSpec& wanted);

}  // namespace quintara::render
