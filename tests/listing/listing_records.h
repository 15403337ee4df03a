// Reading the 584-byte records of ListPrinters and ListComPorts back.
#pragma once

#include <cstring>
#include <string>

#include "support/bytes.h"

namespace quintara::testing {

inline constexpr int kRecord = 584;

// The UTF-16 text at a byte offset of the buffer, up to its terminator or
// `units` code units, as UTF-16.
inline std::u16string TextAt(const Bytes& buffer, std::size_t offset, std::size_t units) {
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) {
    char16_t unit;
    std::memcpy(&unit, buffer.data() + offset + 2 * i, 2);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

struct Record {
  std::u16string first;   // 32 units at byte 0
  std::u16string second;  // 260 units at byte 64
};

inline Record RecordAt(const Bytes& buffer, int index) {
  const std::size_t start = static_cast<std::size_t>(index) * kRecord;
  return {TextAt(buffer, start, 32), TextAt(buffer, start + 64, 260)};
}

// True when every byte of a record after the terminator of each text is zero.
inline bool ZeroPadded(const Bytes& buffer, int index) {
  const std::size_t start = static_cast<std::size_t>(index) * kRecord;
  const Record r = RecordAt(buffer, index);
  for (std::size_t i = start + 2 * r.first.size(); i < start + 64; ++i)
    if (buffer[i] != 0) return false;
  for (std::size_t i = start + 64 + 2 * r.second.size(); i < start + kRecord; ++i)
    if (buffer[i] != 0) return false;
  return true;
}

inline std::u16string U(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace quintara::testing
