// Building expected bytes from named pieces, and comparing with a hex dump.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quintara::testing {

using Bytes = std::vector<std::uint8_t>;

// Named control bytes for expected commands.
inline constexpr std::uint8_t LF = 0x0A, FF = 0x0C, CR = 0x0D, DLE = 0x10, CAN = 0x18, ESC = 0x1B,
                              FS = 0x1C, GS = 0x1D, US = 0x1F;

// Bytes from values (each 0-255).
inline Bytes B(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}
// Bytes of a text, without a terminator.
inline Bytes S(std::string_view text) {
  return Bytes(text.begin(), text.end());
}
// Joined pieces: Cat(B({ESC, 'a', 1, 0}), S("text")).
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::string Hex(const Bytes& bytes);

// The items (byte strings, texts) in ascending order, compared element by
// element: GCC 12 at -O3 warns falsely about the memcmp that sorting with
// the containers' own operator< inlines.
template <class T>
std::vector<T> Sorted(std::vector<T> items) {
  std::sort(items.begin(), items.end(), [](const T& a, const T& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](auto x, auto y) { return x < y; });
  });
  return items;
}

// EXPECT_TRUE(SameBytes(actual, expected)) prints both sides in hex on a mismatch.
::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected);
// Every write as its own piece.
::testing::AssertionResult SamePieces(const std::vector<Bytes>& actual,
                                      const std::vector<Bytes>& expected);

}  // namespace quintara::testing
