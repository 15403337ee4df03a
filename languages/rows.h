// What the languages' tables of numbered, named rows share.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quintara::languages {

// The row whose keyword is `keyword` (as the printer reads it; the caller
// folds the case), nullptr for a keyword no row has.
template <class Row, std::size_t N>
constexpr const Row* FindByKeyword(const std::array<Row, N>& rows, std::string_view keyword) {
  for (const Row& row : rows)
    if (keyword == row.keyword) return &row;
  return nullptr;
}

// Whether every row sits at the index the exports number it by.
template <class Row, std::size_t N>
constexpr bool IndexedInOrder(const std::array<Row, N>& rows) {
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i].index != static_cast<int>(i)) return false;
  return true;
}

}  // namespace quintara::languages
