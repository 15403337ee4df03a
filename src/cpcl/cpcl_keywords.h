// The keyword tables of CPCL label commands, indexed by the number a caller
// passes. A look-up outside a table is refused, never read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace quintara::cpcl {

// Text rotation by index: 0, 90, 180 and 270 degrees.
inline constexpr std::array<const char*, 4> kRotationKeywords = {"T", "T90", "T180", "T270"};

// Justification of the lines that follow.
inline constexpr std::array<const char*, 3> kAlignmentKeywords = {"LEFT", "CENTER", "RIGHT"};

// One-dimensional symbologies by type number (for the UPC and EAN codes the
// suffixes 2 and 5 add a two- or five-digit supplement).
inline constexpr std::array<const char*, 30> kBarCodeKeywords = {
    "UPCA",  "UPCA2",     "UPCA5",   "UPCE",      "UPCE2",   // 0-4
    "UPCE5", "EAN13",     "EAN132",  "EAN135",    "EAN8",    // 5-9
    "EAN82", "EAN85",     "39",      "39C",       "F39",     // 10-14
    "F39C",  "93",        "I2OF5",   "I2OF5C",    "I2OF5G",  // 15-19
    "128",   "UCCEAN128", "CODABAR", "CODABAR16", "MSI",     // 20-24
    "MSI10", "MSI1010",   "MSI1110", "POSTNET",   "FIM",     // 25-29
};

// QR error-correction letters by level, from the most robust (H) down.
inline constexpr std::array<char, 4> kQrLevelLetters = {'H', 'Q', 'M', 'L'};

// The entry for `index`, or nothing when the index (negative ones included)
// is outside the table.
template <class T, std::size_t N>
constexpr std::optional<T> KeywordAt(const std::array<T, N>& table, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return std::nullopt;
  return table[static_cast<std::size_t>(index)];
}

}  // namespace quintara::cpcl
