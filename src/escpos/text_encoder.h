// UTF-8 text into a receipt printer's code tables: the bytes to send, with
// the table selections (ESC t n) and double-byte runs (FS & ... FS .) the
// text needs. Pure: no I/O, nothing about handles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "escpos/code_table_set.h"

namespace quintara::escpos {

// The printer's table when it is not known (after a failed write).
inline constexpr int kUnknownTable = -1;

// The code points of a UTF-8 text; nothing when it is not valid UTF-8
// (a stray or missing continuation byte, an overlong form, a surrogate, a
// code point above U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::string_view utf8);

// Whether every byte of `text` is below 0x80.
bool IsAscii(std::string_view text);

struct EncodedText {
  std::vector<std::uint8_t> bytes;
  int table;  // the printer's table once the bytes have been printed
};

// Each character goes out in the current table when it holds it, else in
// the table of the set that holds it and also the longest run of the
// characters after it (the first such table of the set on a tie), selected
// just before it; a character no table holds goes out in the double-byte
// charset when it has it, else as '?'. Below U+0080 a character is the same
// byte in every table. `current` is the printer's table (kUnknownTable when
// not known). Nothing for invalid UTF-8.
std::optional<EncodedText> EncodeText(std::string_view utf8, const CodeTableSet& set, int current);

}  // namespace quintara::escpos
