// Status bytes decoded into words, where the printer language defines the
// bits: ESC/POS DLE EOT 1 to 4, and the TSPL status byte.
#pragma once

#include <string>
#include <vector>

#include "languages/escpos_status.h"

namespace cli {

struct StatusWords {
  bool valid = true;               // false: the byte is not a status byte of this kind
  std::vector<std::string> words;  // what the set (and telling clear) bits say
};

// The four kinds of DLE EOT n, with their names ("printer status", ...).
inline constexpr int kReceiptStatusKinds = quintara::languages::escpos::kStatusKinds;
const char* ReceiptStatusName(int kind);  // kind 1-4
// The reply to DLE EOT `kind`: bits 1 and 4 are always 1, bits 0 and 7 always 0.
StatusWords DecodeReceiptStatus(int kind, int byte);

// The TSPL status byte: 0 is ready; each set bit names a condition.
StatusWords DecodeTsplStatus(int byte);

}  // namespace cli
