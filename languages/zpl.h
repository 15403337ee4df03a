// ZPL as data: the ^B barcode commands, one row each, with the export that
// sends it, the command's parameters as the library formats them, where
// the renderer finds the bar height, the readable-line flags and the check
// digit among them, and what it draws the symbol with; and the ~HS host
// status, field by field, as the printer answers it.
#pragma once

#include <array>
#include <string_view>

#include "languages/zint.h"

namespace quintara::languages::zpl {

// A parameter's place in the command: 0 is the orientation, the first one.
inline constexpr int kNone = -1;

struct Barcode {
  const char* command;     // the two letters after the caret
  const char* exportName;  // the library export that sends it, nullptr for none
  // The command as the export formats it: orientation letter first, then
  // the export's parameters in the command's order.
  const char* format;
  bool moduleWidth;               // ^BY with the module width goes first
  int heightAt, lineAt, aboveAt;  // bar height, print readable line, line above
  int checkAt;                    // the check digit (or its selection) the renderer adds
  int zint;                       // the Zint symbology the renderer draws
  bool matrix;                    // drawn by modules (2D and stacked), not by bars
};

// clang-format off
inline constexpr std::array<Barcode, 25> kBarcodes = {{
    {"B0", "ZPL_AztecBarcode", "^B0%c,%d,%c,%d,%c,%d,0\r\n", false, kNone, kNone, kNone, kNone, zint::kAztec, true},
    {"BO", nullptr, nullptr, false, kNone, kNone, kNone, kNone, zint::kAztec, true},
    {"B1", "ZPL_BarCode11", "^B1%c,%c,%d,%c,%c\r\n", true, 2, 3, 4, 1, zint::kCode11, false},
    {"B2", "ZPL_BarCode25", "^B2%c,%d,%c,%c,%c\r\n", true, 1, 2, 3, 4, zint::kC25Inter, false},
    {"BI", "ZPL_BarCode25", "^BI%c,%d,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kC25Ind, false},
    {"BJ", "ZPL_BarCode25", "^BJ%c,%d,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kC25Standard, false},
    {"B3", "ZPL_BarCode39", "^B3%c,%c,%d,%c,%c\r\n", true, 2, 3, 4, 1, zint::kCode39, false},
    {"B4", "ZPL_BarCode49", "^B4%c,%d,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kCode49, false},
    {"B5", "ZPL_PlanetCode", "^B5%c,%d,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kPlanet, false},
    {"B7", "ZPL_Pdf417", "^B7%c,%d,%d,%d,%d,%c\r\n", true, 1, 2, 3, kNone, zint::kPdf417, true},
    {"B8", "ZPL_CodeEan8", "^B8%c,%d,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kEanx, false},
    {"B9", "ZPL_UpceCode", "^B9%c,%d,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kUpcE, false},
    {"BA", "ZPL_BarCode93", "^BA%c,%d,%c,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kCode93, false},
    {"BB", nullptr, nullptr, false, 1, 2, 3, kNone, zint::kCodablockF, true},
    {"BC", "ZPL_BarCode128", "^BC%c,%d,%c,%c,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kCode128, false},
    {"BE", "ZPL_CodeEan13", "^BE%c,%d,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kEanx, false},
    {"BF", "ZPL_MicroPdf417", "^BF%c,%d,%d\r\n", true, 1, 2, 3, kNone, zint::kMicroPdf417, true},
    {"BK", "ZPL_AnsiCodebar", "^BK%c,N,%d,%c,%c,%c,%c\r\n", true, 2, 3, 4, kNone, zint::kCodabar, false},
    {"BL", "ZPL_LogMarsBarcode", "^BL%c,%d,%c\r\n", true, 1, kNone, 2, kNone, zint::kLogmars, false},
    {"BM", "ZPL_MsiBarcode", "^BM%c,%c,%d,%c,%c,%c\r\n", true, 2, 3, 4, 1, zint::kMsiPlessey, false},
    {"BP", "ZPL_PlesseyBarcode", "^BP%c,%c,%d,%c,%c\r\n", true, 2, 3, 4, kNone, zint::kPlessey, false},
    {"BQ", "ZPL_QRCode", "^BQ%c,%d,%d,%c,%c\r\n", false, 1, 2, 3, kNone, zint::kQrCode, true},
    {"BS", "ZPL_UpcExtensions", "^BS%c,%d,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kEanx, false},
    {"BU", "ZPL_UpcaBarcode", "^BU%c,%d,%c,%c,%c\r\n", true, 1, 2, 3, kNone, zint::kUpcA, false},
    {"BX", "ZPL_DataMatrixBarcode", "^BX%c,%d,%d,%d,%d,%d,~,%d\r\n", false, 1, 2, 3, kNone, zint::kDataMatrix, true},
}};
// clang-format on

// ^BZ: the postal code its type parameter (the fifth) names; POSTNET
// unless 1 (PLANET) or 3 (USPS Intelligent Mail).
inline constexpr Barcode kPostal = {
    "BZ", "ZPL_PostalBarcode", "^BZ%c,%d,%c,%c,%d\r\n", true, 1, 2, 3, kNone, zint::kPostnet,
    false};
inline constexpr int kPostalTypeAt = 4;
constexpr int PostalZint(char type) {
  return type == '1' ? zint::kPlanet : type == '3' ? zint::kUsPsIntelligentMail : zint::kPostnet;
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
