// The keyword tables of CPCL label commands, indexed by the number a caller
// passes (the rows of the language table). A look-up outside a table is
// refused, never read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "languages/cpcl.h"

namespace quintara::cpcl {

using languages::cpcl::kAlignmentKeywords;
using languages::cpcl::kQrLevelLetters;
using languages::cpcl::kRotationKeywords;

// The entry for `index`, or nothing when the index (negative ones included)
// is outside the table.
template <class T, std::size_t N>
constexpr std::optional<T> KeywordAt(const std::array<T, N>& table, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return std::nullopt;
  return table[static_cast<std::size_t>(index)];
}

// The BARCODE keyword of a type number 0-29.
constexpr std::optional<const char*> BarCodeKeyword(int type) {
  const auto row = KeywordAt(languages::cpcl::kBarcodes, type);
  if (!row) return std::nullopt;
  return row->keyword;
}

}  // namespace quintara::cpcl
