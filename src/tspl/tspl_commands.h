// The TSPL commands as data: the fixed command texts, one table row per
// formatted command, and the keyword tables that turn the callers' indexes
// into the letters and words the printer reads.
#pragma once

#include <array>
#include <climits>
#include <optional>
#include <string_view>

#include "languages/tspl.h"
#include "tspl/tspl_format.h"

namespace quintara::tspl {

// ---- Fixed texts ------------------------------------------------------------

inline constexpr std::string_view kClearBuffer = "CLS\r\n";
inline constexpr std::string_view kFormFeed = "FORMFEED\r\n";
inline constexpr std::string_view kHome = "HOME\r\n";
inline constexpr std::string_view kLearn = "AUTODETECT\r\n";
inline constexpr std::string_view kSelfTest = "SELFTEST\r\n";
inline constexpr std::string_view kGapDetectAuto = "GAPDETECT\r\n";
// Ends the quoted content of TEXT, BLOCK and DMATRIX.
inline constexpr std::string_view kCloseQuote = "\"\r\n";
// Ends a BITMAP made from an image file.
inline constexpr std::string_view kLineEnd = "\r\n";

// ---- Formatted commands -----------------------------------------------------
// Rows: export, format, tests. Texts are inserted byte for byte.

inline constexpr Command kBar{"BAR %d,%d,%d,%d\r\n"};
inline constexpr Command kBox{"BOX %d,%d,%d,%d,%d,%d\r\n"};
inline constexpr Command kDiagonal{"DIAGONAL %d, %d, %d, %d, %d\r\n"};
inline constexpr Command kReverse{"REVERSE %d,%d,%d,%d\r\n"};
inline constexpr Command kDirection{"DIRECTION %d,%d\r\n"};
inline constexpr Command kPrint{"PRINT %d,%d\r\n"};
inline constexpr Command kFeed{"FEED %d\r\n", {{{0, 1, 9999}}}};
inline constexpr Command kOffset{"OFFSET %d mm\r\n"};
inline constexpr Command kSetCutter{"SET CUTTER %d\r\n", {{{0, 1, 65535}}}};
inline constexpr Command kCodePage{"CODEPAGE %s\r\n"};
inline constexpr Command kRibbon{"SET RIBBON %s\r\n"};
inline constexpr Command kTear{"SET TEAR %s\r\n"};
inline constexpr Command kGapDetect{"GAPDETECT %d,%d\r\n"};

// TSPL_Setup: the page, then the sensor (black mark or gap) when one is named.
inline constexpr Command kPage{"SIZE %d mm,%d mm\r\nSPEED %d\r\nDENSITY %d\r\n"};
inline constexpr Command kBlackMark{"BLINE %d mm,%d mm\r\n"};
inline constexpr Command kGap{"GAP %d mm,%d mm\r\n"};

// Heads of the commands whose content follows as its own write, then kCloseQuote.
inline constexpr Command kTextHead{"TEXT %d,%d,\"%s\",%d,%d,%d,%d,\""};
// The 0 before the alignment is the line spacing; alignment 0-3.
inline constexpr Command kBlockHead{"BLOCK %d,%d,%d,%d,\"%s\",%d,%d,%d,0,%d,\"", {{{8, 0, 3}}}};
inline constexpr Command kDmatrixHead{"DMATRIX %d,%d,%d,%d,x%d,%d,%d,\""};

// BITMAP head: x, y, bytes per row (1 or more), rows (1 or more), mode; the
// raster follows directly after its last comma.
inline constexpr Command kBitmapHead{"BITMAP %d,%d,%d,%d,%d,",
                                     {{{2, 1, INT_MAX}, {3, 1, INT_MAX}}}};
// The same head for an image file: its counts come from the decoded image,
// which may have no rows or no columns (a 0 count and an empty raster).
inline constexpr Command kImageBitmapHead{"BITMAP %d,%d,%d,%d,%d,"};

inline constexpr std::size_t kLongestBarCode = 150;
inline constexpr std::size_t kLongestQrCode = 7089;

inline constexpr Command kBarCode{
    "BARCODE %d,%d,\"%s\",%d,%d,%d,%d,%d,\"%s\"\r\n", {}, kLongestBarCode};
// Cell width 1-10, mask 0-8.
inline constexpr Command kQrCode{
    "QRCODE %d,%d,%c,%d,%c,%d,%s,S%d,\"%s\"\r\n", {{{3, 1, 10}, {7, 0, 8}}}, kLongestQrCode};
// The options go in as they are, unquoted.
inline constexpr Command kPdf417{"PDF417 %d,%d,%d,%d,%d,%s,\"%s\"\r\n"};

// ---- Keyword tables ---------------------------------------------------------

// The entry for `index`, nothing outside the table.
template <class T, std::size_t N>
constexpr std::optional<T> Lookup(const std::array<T, N>& table, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return std::nullopt;
  return table[static_cast<std::size_t>(index)];
}

// Rotation index 0-3 in degrees.
inline constexpr std::array<int, 4> kRotations = {0, 90, 180, 270};

// TSPL_Text takes either form: 90, 180, 270 degrees, or an index 0-3; any
// other value is 0 degrees.
constexpr int TextRotation(int rotation) {
  for (std::size_t index = 0; index < kRotations.size(); ++index)
    if (rotation == kRotations[index] || rotation == static_cast<int>(index))
      return kRotations[index];
  return 0;
}

// The BARCODE keyword of a type index (0-34, the rows of the language
// table), nothing outside it.
constexpr std::optional<const char*> BarCodeKeyword(int type) {
  const auto row = Lookup(languages::tspl::kBarcodes, type);
  if (!row) return std::nullopt;
  return row->keyword;
}

// QR code: error correction L, M, Q, H; input mode automatic or manual;
// model 1 or 2.
using languages::tspl::kQrLevels;
using languages::tspl::kQrModels;
using languages::tspl::kQrModes;

// SET RIBBON and SET TEAR: any non-zero flag is ON.
constexpr const char* OnOff(int flag) {
  return flag != 0 ? "ON" : "OFF";
}

}  // namespace quintara::tspl
