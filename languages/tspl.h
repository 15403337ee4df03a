// TSPL as data: the linear symbologies of BARCODE, one row per type index
// the library's TSPL_BarCode takes, with the keyword it sends and what the
// renderer draws it with; and the arguments of the 2D symbols (QRCODE,
// PDF417, DMATRIX).
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <string_view>

#include "languages/rows.h"
#include "languages/zint.h"

namespace quintara::languages::tspl {

struct Barcode {
  int index;            // TSPL_BarCode's type
  const char* keyword;  // BARCODE's symbology name
  int zint;             // the Zint symbology the renderer draws
  int check;            // Zint option_2 for a check digit, 0 for none
  int mainDigits;       // EAN/UPC with an add-on: digits before it (0: none)
};

// clang-format off
inline constexpr std::array<Barcode, 35> kBarcodes = {{
    {0, "128", zint::kCode128, 0, 0},
    {1, "128M", zint::kCode128, 0, 0},  // code sets picked by "!" and three digits
    {2, "EAN128", zint::kGs1_128, 0, 0},
    {3, "25", zint::kC25Inter, 0, 0},
    {4, "25C", zint::kC25Inter, 1, 0},
    {5, "39", zint::kCode39, 0, 0},
    {6, "39C", zint::kCode39, 1, 0},
    {7, "93", zint::kCode93, 0, 0},
    {8, "EAN13", zint::kEanx, 0, 0},
    {9, "EAN13+2", zint::kEanx, 0, 12},
    {10, "EAN13+5", zint::kEanx, 0, 12},
    {11, "EAN8", zint::kEanx, 0, 0},
    {12, "EAN8+2", zint::kEanx, 0, 7},
    {13, "EAN8+5", zint::kEanx, 0, 7},
    {14, "CODA", zint::kCodabar, 0, 0},
    {15, "POST", zint::kPostnet, 0, 0},
    {16, "UPCA", zint::kUpcA, 0, 0},
    {17, "UPCA+2", zint::kUpcA, 0, 11},
    {18, "UPCA+5", zint::kUpcA, 0, 11},
    {19, "UPCE", zint::kUpcE, 0, 0},
    {20, "UPCE+2", zint::kUpcE, 0, 6},
    {21, "UPCE+5", zint::kUpcE, 0, 6},
    {22, "CPOST", zint::kC25Logic, 0, 0},
    {23, "MSI", zint::kMsiPlessey, 0, 0},
    {24, "MSIC", zint::kMsiPlessey, 1, 0},
    {25, "PLESSEY", zint::kPlessey, 0, 0},
    {26, "ITF14", zint::kItf14, 0, 0},
    {27, "EAN14", zint::kEan14, 0, 0},
    {28, "11", zint::kCode11, 0, 0},
    {29, "TELEPEN", zint::kTelepen, 0, 0},
    {30, "TELEPENN", zint::kTelepenNum, 0, 0},
    {31, "PLANET", zint::kPlanet, 0, 0},
    {32, "CODE49", zint::kCode49, 0, 0},
    {33, "DPI", zint::kDpIdent, 0, 0},
    {34, "DPL", zint::kDpLeit, 0, 0},
}};
// clang-format on

// The row of a BARCODE keyword as the printer reads it (the caller folds
// the case), nullptr for a keyword no row has.
constexpr const Barcode* FindBarcode(std::string_view keyword) {
  return FindByKeyword(kBarcodes, keyword);
}
static_assert(IndexedInOrder(kBarcodes), "every row sits at its own index");
// The row whose content picks Code 128's code sets itself, with "!" and
// three digits.
inline constexpr int kManualCode128 = 1;

// ---- QRCODE x,y,level,cell,mode,rotation,[model,mask,]"content" ----
// Error correction by level, from the least (L) up: the renderer's Zint
// level is the index + 1.
inline constexpr std::array<char, 4> kQrLevels = {'L', 'M', 'Q', 'H'};
// Input mode: automatic, or manual (each part of the content starts with
// its data type letter).
inline constexpr std::array<char, 2> kQrModes = {'A', 'M'};
inline constexpr char kQrManual = kQrModes[1];
// In manual mode the bytes type letter is followed by a 4-digit count.
inline constexpr char kQrBytesType = 'B';
inline constexpr std::size_t kQrBytesCountDigits = 4;
inline constexpr std::array<const char*, 2> kQrModels = {"M1", "M2"};
// The mask: the letter and 0 to kQrMasks - 1; kQrMasks leaves the choice to
// the printer.
inline constexpr char kQrMaskLetter = 'S';
inline constexpr int kQrMasks = 8;

// ---- PDF417 x,y,width,height,rotation,[options,]"content" ----
// Each option is a letter and a number in its range.
enum class Pdf417Option { kErrorLevel, kModuleWidth, kRowHeight, kRows, kColumns, kTruncated };
struct Pdf417OptionRow {
  char letter;
  Pdf417Option option;
  int min, max;
};
inline constexpr std::array<Pdf417OptionRow, 6> kPdf417Options = {{
    {'E', Pdf417Option::kErrorLevel, 0, 8},
    {'W', Pdf417Option::kModuleWidth, 0, INT_MAX},
    {'H', Pdf417Option::kRowHeight, 0, INT_MAX},
    {'R', Pdf417Option::kRows, 3, 90},
    {'C', Pdf417Option::kColumns, 1, 30},
    {'T', Pdf417Option::kTruncated, 0, INT_MAX},  // 1: truncated, any other: not
}};
constexpr const Pdf417OptionRow* FindPdf417Option(char letter) {
  for (const Pdf417OptionRow& row : kPdf417Options)
    if (row.letter == letter) return &row;
  return nullptr;
}

// ---- DMATRIX x,y,width,height,[xm,rows,columns,]"content" ----
// The module size is written after this letter (either case).
inline constexpr char kDmatrixModuleLetter = 'x';

// ---- RSS x,y,"sym",rotation,module,separator,[segments,]"content" ----
// GS1 DataBar by its symbology name: each row of data as tall as the
// symbology's least height, in modules (separator rows are one module);
// the expanded ones take the segments per row before the content.
struct DataBar {
  const char* keyword;
  int zint;
  int rowModules;
  bool expanded;
};
inline constexpr std::array<DataBar, 7> kDataBars = {{
    {"RSS14", zint::kDbarOmn, 33, false},
    {"RSS14T", zint::kDbarOmn, 13, false},
    {"RSS14S", zint::kDbarStk, 5, false},  // Zint sizes its rows itself
    {"RSS14SO", zint::kDbarOmnStk, 33, false},
    {"RSSLIM", zint::kDbarLtd, 10, false},
    {"RSSEXP", zint::kDbarExp, 34, true},
    {"RSSEXPS", zint::kDbarExpStk, 34, true},
}};
constexpr const DataBar* FindDataBar(std::string_view keyword) {
  for (const DataBar& row : kDataBars)
    if (keyword == row.keyword) return &row;
  return nullptr;
}
// Segments per row of an expanded symbol: 2-22, even; 22 is one row.
inline constexpr int kDataBarSegments = 22;

}  // namespace quintara::languages::tspl
