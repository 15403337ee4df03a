// CPCL as data: the linear symbologies of BARCODE, one row per type number
// the library's CPCL_AddBarCode takes, with the keyword it sends and what
// the renderer draws it with; and the keywords chosen by index.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "languages/rows.h"
#include "languages/zint.h"

namespace quintara::languages::cpcl {

struct Barcode {
  int index;            // CPCL_AddBarCode's type
  const char* keyword;  // BARCODE's symbology name
  int zint;             // the Zint symbology the renderer draws
  int check;            // Zint option_2: the check digits asked for
  int addOn;            // digits of an add-on at the end of the data (0: none)
};

// For the UPC and EAN codes the suffixes 2 and 5 add a two- or five-digit
// supplement.
// clang-format off
inline constexpr std::array<Barcode, 30> kBarcodes = {{
    {0, "UPCA", zint::kUpcA, 0, 0},
    {1, "UPCA2", zint::kUpcA, 0, 2},
    {2, "UPCA5", zint::kUpcA, 0, 5},
    {3, "UPCE", zint::kUpcE, 0, 0},
    {4, "UPCE2", zint::kUpcE, 0, 2},
    {5, "UPCE5", zint::kUpcE, 0, 5},
    {6, "EAN13", zint::kEanx, 0, 0},
    {7, "EAN132", zint::kEanx, 0, 2},
    {8, "EAN135", zint::kEanx, 0, 5},
    {9, "EAN8", zint::kEanx, 0, 0},
    {10, "EAN82", zint::kEanx, 0, 2},
    {11, "EAN85", zint::kEanx, 0, 5},
    {12, "39", zint::kCode39, 0, 0},
    {13, "39C", zint::kCode39, 1, 0},
    {14, "F39", zint::kExCode39, 0, 0},
    {15, "F39C", zint::kExCode39, 1, 0},
    {16, "93", zint::kCode93, 0, 0},
    {17, "I2OF5", zint::kC25Inter, 0, 0},
    {18, "I2OF5C", zint::kC25Inter, 1, 0},
    {19, "I2OF5G", zint::kC25Inter, 2, 0},
    {20, "128", zint::kCode128, 0, 0},
    {21, "UCCEAN128", zint::kGs1_128, 0, 0},
    {22, "CODABAR", zint::kCodabar, 0, 0},
    {23, "CODABAR16", zint::kCodabar, 1, 0},
    {24, "MSI", zint::kMsiPlessey, 0, 0},
    {25, "MSI10", zint::kMsiPlessey, 1, 0},
    {26, "MSI1010", zint::kMsiPlessey, 2, 0},
    {27, "MSI1110", zint::kMsiPlessey, 4, 0},
    {28, "POSTNET", zint::kPostnet, 0, 0},
    {29, "FIM", zint::kFim, 0, 0},
}};
// clang-format on

// The row of a BARCODE keyword as the printer reads it (the caller folds
// the case), nullptr for a keyword no row has.
constexpr const Barcode* FindBarcode(std::string_view keyword) {
  return FindByKeyword(kBarcodes, keyword);
}
static_assert(IndexedInOrder(kBarcodes), "every row sits at its own index");

// Text rotation by index: 0, 90, 180 and 270 degrees.
inline constexpr std::array<const char*, 4> kRotationKeywords = {"T", "T90", "T180", "T270"};

// Every keyword of a text command, with the degrees it turns the text
// counter-clockwise.
struct TextCommand {
  const char* keyword;
  int degrees;
};
inline constexpr std::array<TextCommand, 10> kTextCommands = {{
    {"T", 0},
    {"TEXT", 0},
    {"T90", 90},
    {"TEXT90", 90},
    {"VT", 90},
    {"VTEXT", 90},
    {"T180", 180},
    {"TEXT180", 180},
    {"T270", 270},
    {"TEXT270", 270},
}};

// The row of a text command's keyword (the caller folds the case), nullptr
// for another keyword.
constexpr const TextCommand* FindTextCommand(std::string_view keyword) {
  return FindByKeyword(kTextCommands, keyword);
}

// Whether the keyword of each rotation index turns the text by its degrees
// (rows compared by value: GCC cannot compare a row's address with nullptr
// at compile time under UndefinedBehaviorSanitizer).
constexpr bool RotationsTurnAsNamed() {
  for (std::size_t i = 0; i < kRotationKeywords.size(); ++i) {
    bool turns = false;
    for (const TextCommand& row : kTextCommands)
      if (std::string_view(row.keyword) == kRotationKeywords[i])
        turns = row.degrees == static_cast<int>(i) * 90;
    if (!turns) return false;
  }
  return true;
}
static_assert(RotationsTurnAsNamed(), "each rotation keyword turns by its index's degrees");

// Justification of the lines that follow, by index.
inline constexpr std::array<const char*, 3> kAlignmentKeywords = {"LEFT", "CENTER", "RIGHT"};

// QR error-correction letters by level, from the most robust (H) down.
inline constexpr std::array<char, 4> kQrLevelLetters = {'H', 'Q', 'M', 'L'};

// The barcode commands (horizontal, then upwards), and the symbol types of
// theirs whose data follows on lines of their own up to an end keyword.
inline constexpr std::array<const char*, 4> kBarcodeCommands = {"B", "BARCODE", "VB", "VBARCODE"};
inline constexpr const char* kQrType = "QR";
inline constexpr const char* kQrEnd = "ENDQR";
inline constexpr const char* kPdf417Type = "PDF-417";
inline constexpr const char* kPdf417End = "ENDPDF";

// The graphics commands: rows of bytes by count after four numbers, as
// they are or as hex digits, drawn across or upwards.
struct GraphicsCommand {
  const char* keyword;
  bool vertical;
  bool hex;
};
inline constexpr std::array<GraphicsCommand, 8> kGraphicsCommands = {{
    {"COMPRESSED-GRAPHICS", false, false},
    {"CG", false, false},
    {"VCOMPRESSED-GRAPHICS", true, false},
    {"VCG", true, false},
    {"EXPANDED-GRAPHICS", false, true},
    {"EG", false, true},
    {"VEXPANDED-GRAPHICS", true, true},
    {"VEG", true, true},
}};

constexpr const GraphicsCommand* FindGraphicsCommand(std::string_view keyword) {
  return FindByKeyword(kGraphicsCommands, keyword);
}

}  // namespace quintara::languages::cpcl
