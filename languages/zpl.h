// ZPL as data: the ^B barcode commands, one row each, with the export that
// sends it, the command's parameters as the library formats them, where
// the renderer finds each parameter it reads and how it reads the data,
// and what it draws the symbol with; and the ~HS host status, field by
// field, as the printer answers it; and the code pages of the ^CI
// character sets.
#pragma once

#include <array>
#include <limits>
#include <string_view>

#include "languages/zint.h"

namespace quintara::languages::zpl {

// A parameter's place in the command: 0 is the orientation, the first one.
inline constexpr int kNone = -1;

// Where the renderer finds the parameters it reads, kNone for those the
// command does not have (the renderer's defaults then hold).
struct Places {
  int orientation = 0;
  int height = kNone, line = kNone, above = kNone;  // bar height, readable line, line above
  int check = kNone;                                // the check digit the renderer adds
  int mode = kNone;                                 // ^BC's mode
  int start = kNone, stop = kNone;                  // ^BK's start and stop characters
  int module = kNone;               // a matrix symbol's magnification, module size or row height
  int level = kNone, mask = kNone;  // ^BQ's error correction and mask
  int security = kNone, columns = kNone, rows = kNone, truncate = kNone;  // ^B7, ^BX
  int size = kNone;                                                       // ^B0's symbol size
  int type = kNone;                     // ^BZ's postal code, ^BR's symbology
  int segments = kNone;                 // ^BR's segments per row of DataBar Expanded
  int symbol = kNone, symbols = kNone;  // ^BD's place in a structured append, and its count
};

// How the renderer reads a symbology's data and the parameters only it has.
enum class Reading {
  kPlain,       // the data as it is
  kCode128,     // mode D is GS1 (so is data that opens with "("); mode N reads ">" escapes
  kCodabar,     // the start and stop characters go around the data
  kQrCode,      // the data opens with its error correction and input mode ("QA,")
  kPdf417,      // security level, columns, rows; truncated is compact PDF417
  kDataMatrix,  // columns and rows
  kAztec,       // size: error correction percent, compact or full-range layers, 300 runes
  kPostal,      // the type parameter names the postal code
  kMaxiCode,    // the mode; modes 2 and 3 open with class, country and postal code
  kDataBar,     // the type parameter names the DataBar or composite; "linear|2D" data
};

// What the check digit parameter asks for.
enum class Check {
  kYesNo,      // Y adds one
  kSelection,  // A none, B one modulo 10, C two modulo 10, D modulo 11 and 10
};

// How a matrix symbol's modules are sized.
enum class Module {
  kModuleWidth,  // ^BY's module width, square
  kMagnified,    // the module place: 1-10 times a dot at 203 dpi, square; 2 if left out
  kSquare,       // the module place: dots, square; moduleFallback (0: ^BY's width) if left out
  kRowHeight,    // ^BY's width wide, the module place's dots high; three widths if left out
};

struct Barcode {
  const char* command;     // the two letters after the caret
  const char* exportName;  // the library export that sends it, nullptr for none
  // The command as the export formats it: orientation letter first, then
  // the export's parameters in the command's order.
  const char* format;
  bool moduleWidth;  // ^BY with the module width goes first
  Places at;
  int zint;     // the Zint symbology the renderer draws
  bool matrix;  // drawn by modules (2D and stacked), not by bars
  Reading reading = Reading::kPlain;
  Check check = Check::kYesNo;
  Module module = Module::kModuleWidth;
  int moduleFallback = 0;
  bool readable = true;       // a readable line can go with it (postal codes have none)
  bool heightPerRow = false;  // the height is each row's (stacked bars)
};

// The bars with a height, a readable line and the line above it as the
// three parameters after the orientation.
inline constexpr Places kLines = {.height = 1, .line = 2, .above = 3};

// clang-format off
inline constexpr std::array<Barcode, 27> kBarcodes = {{
    {.command = "B0", .exportName = "ZPL_AztecBarcode", .format = "^B0%c,%d,%c,%d,%c,%d,0\r\n", .moduleWidth = false,
     .at = {.module = 1, .size = 3}, .zint = zint::kAztec, .matrix = true,
     .reading = Reading::kAztec, .module = Module::kSquare, .moduleFallback = 2},
    {.command = "BO", .exportName = nullptr, .format = nullptr, .moduleWidth = false,
     .at = {.module = 1, .size = 3}, .zint = zint::kAztec, .matrix = true,
     .reading = Reading::kAztec, .module = Module::kSquare, .moduleFallback = 2},
    {.command = "B1", .exportName = "ZPL_BarCode11", .format = "^B1%c,%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = {.height = 2, .line = 3, .above = 4, .check = 1}, .zint = zint::kCode11, .matrix = false},
    {.command = "B2", .exportName = "ZPL_BarCode25", .format = "^B2%c,%d,%c,%c,%c\r\n", .moduleWidth = true,
     .at = {.height = 1, .line = 2, .above = 3, .check = 4}, .zint = zint::kC25Inter, .matrix = false},
    {.command = "BI", .exportName = "ZPL_BarCode25", .format = "^BI%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kC25Ind, .matrix = false},
    {.command = "BJ", .exportName = "ZPL_BarCode25", .format = "^BJ%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kC25Standard, .matrix = false},
    {.command = "B3", .exportName = "ZPL_BarCode39", .format = "^B3%c,%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = {.height = 2, .line = 3, .above = 4, .check = 1}, .zint = zint::kCode39, .matrix = false},
    {.command = "B4", .exportName = "ZPL_BarCode49", .format = "^B4%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kCode49, .matrix = false, .heightPerRow = true},
    {.command = "B5", .exportName = "ZPL_PlanetCode", .format = "^B5%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kPlanet, .matrix = false, .readable = false},
    {.command = "B7", .exportName = "ZPL_Pdf417", .format = "^B7%c,%d,%d,%d,%d,%c\r\n", .moduleWidth = true,
     .at = {.module = 1, .security = 2, .columns = 3, .rows = 4, .truncate = 5}, .zint = zint::kPdf417,
     .matrix = true, .reading = Reading::kPdf417, .module = Module::kRowHeight},
    {.command = "B8", .exportName = "ZPL_CodeEan8", .format = "^B8%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kEanx, .matrix = false},
    {.command = "B9", .exportName = "ZPL_UpceCode", .format = "^B9%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kUpcE, .matrix = false},
    {.command = "BA", .exportName = "ZPL_BarCode93", .format = "^BA%c,%d,%c,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kCode93, .matrix = false},
    {.command = "BB", .exportName = nullptr, .format = nullptr, .moduleWidth = false,
     .at = {.module = 1}, .zint = zint::kCodablockF, .matrix = true, .module = Module::kRowHeight},
    {.command = "BC", .exportName = "ZPL_BarCode128", .format = "^BC%c,%d,%c,%c,%c,%c\r\n", .moduleWidth = true,
     .at = {.height = 1, .line = 2, .above = 3, .mode = 5}, .zint = zint::kCode128, .matrix = false,
     .reading = Reading::kCode128},
    {.command = "BD", .exportName = nullptr, .format = nullptr, .moduleWidth = false,
     .at = {.orientation = kNone, .mode = 0, .symbol = 1, .symbols = 2}, .zint = zint::kMaxiCode,
     .matrix = true, .reading = Reading::kMaxiCode, .readable = false},
    {.command = "BE", .exportName = "ZPL_CodeEan13", .format = "^BE%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kEanx, .matrix = false},
    {.command = "BF", .exportName = "ZPL_MicroPdf417", .format = "^BF%c,%d,%d\r\n", .moduleWidth = true,
     .at = {.module = 1}, .zint = zint::kMicroPdf417, .matrix = true, .module = Module::kRowHeight},
    {.command = "BK", .exportName = "ZPL_AnsiCodebar", .format = "^BK%c,N,%d,%c,%c,%c,%c\r\n", .moduleWidth = true,
     .at = {.height = 2, .line = 3, .above = 4, .start = 5, .stop = 6}, .zint = zint::kCodabar, .matrix = false,
     .reading = Reading::kCodabar},
    {.command = "BL", .exportName = "ZPL_LogMarsBarcode", .format = "^BL%c,%d,%c\r\n", .moduleWidth = true,
     .at = {.height = 1, .above = 2}, .zint = zint::kLogmars, .matrix = false},
    {.command = "BM", .exportName = "ZPL_MsiBarcode", .format = "^BM%c,%c,%d,%c,%c,%c\r\n", .moduleWidth = true,
     .at = {.height = 2, .line = 3, .above = 4, .check = 1}, .zint = zint::kMsiPlessey, .matrix = false,
     .check = Check::kSelection},
    {.command = "BP", .exportName = "ZPL_PlesseyBarcode", .format = "^BP%c,%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = {.height = 2, .line = 3, .above = 4}, .zint = zint::kPlessey, .matrix = false},
    {.command = "BQ", .exportName = "ZPL_QRCode", .format = "^BQ%c,%d,%d,%c,%c\r\n", .moduleWidth = false,
     .at = {.module = 2, .level = 3, .mask = 4}, .zint = zint::kQrCode, .matrix = true,
     .reading = Reading::kQrCode, .module = Module::kMagnified},
    {.command = "BR", .exportName = nullptr, .format = nullptr, .moduleWidth = false,
     .at = {.height = 4, .module = 2, .type = 1, .segments = 5}, .zint = zint::kDbarOmn, .matrix = false,
     .reading = Reading::kDataBar, .readable = false},
    {.command = "BS", .exportName = "ZPL_UpcExtensions", .format = "^BS%c,%d,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kEanx, .matrix = false},
    {.command = "BU", .exportName = "ZPL_UpcaBarcode", .format = "^BU%c,%d,%c,%c,%c\r\n", .moduleWidth = true,
     .at = kLines, .zint = zint::kUpcA, .matrix = false},
    {.command = "BX", .exportName = "ZPL_DataMatrixBarcode", .format = "^BX%c,%d,%d,%d,%d,%d,~,%d\r\n", .moduleWidth = false,
     .at = {.module = 1, .columns = 3, .rows = 4}, .zint = zint::kDataMatrix, .matrix = true,
     .reading = Reading::kDataMatrix, .module = Module::kSquare},
}};
// clang-format on

// ^BZ: the postal code its type parameter names; POSTNET unless 1 (PLANET)
// or 3 (USPS Intelligent Mail).
inline constexpr Barcode kPostal = {.command = "BZ",
                                    .exportName = "ZPL_PostalBarcode",
                                    .format = "^BZ%c,%d,%c,%c,%d\r\n",
                                    .moduleWidth = true,
                                    .at = {.height = 1, .line = 2, .above = 3, .type = 4},
                                    .zint = zint::kPostnet,
                                    .matrix = false,
                                    .reading = Reading::kPostal,
                                    .readable = false};
constexpr int PostalZint(char type) {
  return type == '1' ? zint::kPlanet : type == '3' ? zint::kUsPsIntelligentMail : zint::kPostnet;
}

// ^BR: the symbology its type parameter names (1 Omnidirectional, 2
// Truncated, 3 Stacked, 4 Stacked Omnidirectional, 5 Limited, 6 Expanded,
// 7-10 UPC-A, UPC-E, EAN-13 and EAN-8 with a composite part, 11 and 12
// GS1-128 with one); Omnidirectional for a type no printer has.
constexpr int DataBarZint(int type, bool stackedExpanded) {
  switch (type) {
    case 3: return zint::kDbarStk;
    case 4: return zint::kDbarOmnStk;
    case 5: return zint::kDbarLtd;
    case 6: return stackedExpanded ? zint::kDbarExpStk : zint::kDbarExp;
    case 7: return zint::kUpcACc;
    case 8: return zint::kUpcECc;
    case 9:
    case 10: return zint::kEanxCc;
    case 11:
    case 12: return zint::kGs1_128Cc;
    default: return zint::kDbarOmn;
  }
}
// ^BR's segments per row of DataBar Expanded: 2-22, even; 22 is one row.
inline constexpr int kDataBarSegments = 22;

// The ^B commands of the language no row draws, each with the reason a
// note gives.
struct NotDrawn {
  const char* command;
  const char* reason;
};
inline constexpr std::array<NotDrawn, 1> kNotDrawn = {{
    {"BT", "TLC39 (Code 39 linked to MicroPDF417) not drawn by this renderer"},
}};
constexpr const char* NotDrawnReason(std::string_view command) {
  for (const NotDrawn& row : kNotDrawn)
    if (command == row.command) return row.reason;
  return "symbology not drawn by this renderer";
}

// The row of a command (its two letters, upper case), nullptr for a ^B
// command no row has.
constexpr const Barcode* FindBarcode(std::string_view command) {
  if (command == kPostal.command) return &kPostal;
  for (const Barcode& row : kBarcodes)
    if (command == row.command) return &row;
  return nullptr;
}

// The row of a command for the library's formats, which the exports name
// at compile time.
consteval const Barcode& Row(std::string_view command) {
  // Searched here rather than through FindBarcode: GCC cannot evaluate a
  // row's address compared with nullptr at compile time once
  // UndefinedBehaviorSanitizer instruments the comparison.
  if (command == kPostal.command && kPostal.format != nullptr) return kPostal;
  for (const Barcode& row : kBarcodes)
    if (command == row.command && row.format != nullptr) return row;
  throw "no ZPL barcode row sent by the library";
}

// ---- ^CI character sets ----------------------------------------------------
// The code page the renderer reads a set's text in; a set no row has reads
// as the printer's default, PC850.

struct CharacterSet {
  int first, last;  // the set numbers
  const char* codePage;
};

// clang-format off
inline constexpr std::array<CharacterSet, 8> kCharacterSets = {{
    // The national variants of the original sets all read as PC850.
    {std::numeric_limits<int>::min(), 13, "CP850"},
    {27, 27, "CP1252"},
    {28, 28, "UTF-8"},
    {31, 31, "CP1250"},
    {33, 33, "CP1251"},
    {34, 34, "CP1253"},
    {35, 35, "CP1254"},
    {36, 36, "CP1255"},
}};
// clang-format on

// The code page of ^CI's set, "" for none.
constexpr const char* CodePageOfSet(int set) {
  for (const CharacterSet& row : kCharacterSets)
    if (set >= row.first && set <= row.last) return row.codePage;
  return "";
}

// ---- ~HS host status ---------------------------------------------------------
// Three lines, each STX, comma-separated fields, ETX, CR LF. Each field is
// written in as many digits as its width; the ones a host reads are named,
// the rest are the values of a ready printer.

enum class Status {
  kFixed,  // always the row's value
  kPaperOut,
  kPaused,
  kLabelLength,
  kFormats,
  kBufferFull,
  kRamCorrupt,
  kUnderTemperature,
  kOverTemperature,
  kHeadUp,
  kRibbonOut,
  kLabelsRemaining,
};

struct StatusField {
  int line;   // 0-2
  int index;  // field of the line, from 0
  int width;  // digits
  int ready;  // the value a ready printer reports
  Status what;
  bool flag;         // a condition, 0 or 1 (else a count)
  const char* name;  // what it reports, nullptr for a fixed field
};

// clang-format off
inline constexpr std::array<StatusField, 25> kHostStatus = {{
    // Communication settings, paper out, paused, label length, formats in
    // the buffer, buffer full, diagnostics mode, partial format, unused,
    // corrupt RAM, under and over temperature.
    {0, 0, 3, 30, Status::kFixed, false, nullptr},
    {0, 1, 1, 0, Status::kPaperOut, true, "paper out"},
    {0, 2, 1, 0, Status::kPaused, true, "paused"},
    {0, 3, 4, 1218, Status::kLabelLength, false, "label length in dots"},
    {0, 4, 3, 0, Status::kFormats, false, "formats in the receive buffer"},
    {0, 5, 1, 0, Status::kBufferFull, true, "receive buffer full"},
    {0, 6, 1, 0, Status::kFixed, false, nullptr},
    {0, 7, 1, 0, Status::kFixed, false, nullptr},
    {0, 8, 3, 0, Status::kFixed, false, nullptr},
    {0, 9, 1, 0, Status::kRamCorrupt, true, "RAM corrupt"},
    {0, 10, 1, 0, Status::kUnderTemperature, true, "under temperature"},
    {0, 11, 1, 0, Status::kOverTemperature, true, "over temperature"},
    // Function settings, unused, head up, ribbon out, thermal transfer,
    // print mode, print width mode, label waiting, labels remaining, format
    // while printing, graphics stored.
    {1, 0, 3, 1, Status::kFixed, false, nullptr},
    {1, 1, 1, 0, Status::kFixed, false, nullptr},
    {1, 2, 1, 0, Status::kHeadUp, true, "print head open"},
    {1, 3, 1, 0, Status::kRibbonOut, true, "ribbon out"},
    {1, 4, 1, 0, Status::kFixed, false, nullptr},
    {1, 5, 1, 0, Status::kFixed, false, nullptr},
    {1, 6, 1, 0, Status::kFixed, false, nullptr},
    {1, 7, 1, 0, Status::kFixed, false, nullptr},
    {1, 8, 8, 0, Status::kLabelsRemaining, false, "labels left in the batch"},
    {1, 9, 1, 1, Status::kFixed, false, nullptr},
    {1, 10, 3, 0, Status::kFixed, false, nullptr},
    // Password, static RAM installed.
    {2, 0, 4, 0, Status::kFixed, false, nullptr},
    {2, 1, 1, 0, Status::kFixed, false, nullptr},
}};
// clang-format on

inline constexpr int kHostStatusLines = 3;

// The row of a named field.
constexpr const StatusField& StatusFieldOf(Status what) {
  for (const StatusField& field : kHostStatus)
    if (field.what == what) return field;
  return kHostStatus[0];
}

// The largest value a field's digits hold.
constexpr int LargestStatusValue(const StatusField& field) {
  int largest = 1;
  for (int digit = 0; digit < field.width; ++digit) largest *= 10;
  return largest - 1;
}

// How many fields of a line a reader needs: up to the last one that reports
// something.
constexpr int HostStatusFieldsRead(int line) {
  int count = 0;
  for (const StatusField& field : kHostStatus)
    if (field.line == line && field.what != Status::kFixed && field.index + 1 > count)
      count = field.index + 1;
  return count;
}

// The rows are in order, line by line, field by field.
constexpr bool StatusInOrder() {
  int line = 0, index = 0;
  for (const StatusField& field : kHostStatus) {
    if (field.line == line + 1 && field.index == 0) {
      ++line;
      index = 0;
    }
    if (field.line != line || field.index != index) return false;
    ++index;
  }
  return line + 1 == kHostStatusLines;
}
static_assert(StatusInOrder(), "the host status rows go line by line, field by field");

}  // namespace quintara::languages::zpl
