#include "support/bytes.h"

#include <cstdio>

namespace quintara::testing {

std::string Hex(const Bytes& bytes) {
  std::string out;
  char cell[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Cuts the dump after 64 bytes: a 70-byte input prints bytes 0 to 63 and then "... (70
    // bytes)".
    if (i == 64) {
      out += "... (" + std::to_string(bytes.size()) + " bytes)";
      break;
    }
    std::snprintf(cell, sizeof cell, i ? " %02X" : "%02X", bytes[i]);
    out += cell;
  }
  return out.empty() ? "(none)" : out;
}

::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Stops at the shorter length when one side is a prefix of the other: 1B 40 against 1B 40 0A
  // reports byte 2.
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure()
         << "\n  actual   (" << actual.size() << "): " << Hex(actual) << "\n  expected ("
         << expected.size() << "): " << Hex(expected) << "\n  first difference at byte " << at;
}

::testing::AssertionResult SamePieces(const std::vector<Bytes>& actual,
                                      const std::vector<Bytes>& expected) {
  std::string report;
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    const Bytes none;
    const Bytes& a = i < actual.size() ? actual[i] : none;
    const Bytes& e = i < expected.size() ? expected[i] : none;
    bool ok = i < actual.size() && i < expected.size() && a == e;
    same = same && ok;
    report += "\n  piece " + std::to_string(i) + (ok ? "  ok " : "  DIFF") +
              "\n    actual:   " + (i < actual.size() ? Hex(a) : "(missing)") +
              "\n    expected: " + (i < expected.size() ? Hex(e) : "(missing)");
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report;
}

}  // namespace quintara::testing
