/*
 * Turns a status byte into words by walking a table of bit masks. Both decoders hand their table
 * to Decode, so the words come out in table order, not by severity. The ESC/POS decoder first
 * checks the byte's fixed bits and picks the rows of the requested kind, while the TSPL decoder
 * takes the byte as it is.
 */
#include "status_words.h"

namespace cli {
namespace {

namespace receipt = quintara::languages::escpos;

// A condition reported by the bits in `mask`: `set` when any of them is 1,
// `clear` (if any) when all are 0.
struct Bit {
  int mask;
  const char* set;
  const char* clear;
};

StatusWords Decode(const std::vector<Bit>& bits, int byte, const char* none) {
  StatusWords out;
  for (const Bit& bit : bits) {
    if (byte & bit.mask) {
      out.words.push_back(bit.set);
    } else if (bit.clear != nullptr) {
      out.words.push_back(bit.clear);
    }
  }
  // The fallback appears only if no row added a word; a row with a `clear` text adds one either
  // way.
  if (out.words.empty() && none != nullptr) out.words.push_back(none);
  return out;
}

}  // namespace

const char* ReceiptStatusName(int kind) {
  return kind >= 1 && kind <= kReceiptStatusKinds ? receipt::kStatusKindRows[kind - 1].name
                                                  : "status";
}

StatusWords DecodeReceiptStatus(int kind, int byte) {
  // The kind is tested first because it indexes the kind table further down.
  if (kind < 1 || kind > kReceiptStatusKinds || !receipt::IsStatusByte(byte)) {
    StatusWords out;
    out.valid = false;
    out.words.push_back("not a status reply (bits 1 and 4 must be 1, bits 0 and 7 must be 0)");
    return out;
  }
  std::vector<Bit> bits;
  for (const receipt::StatusBit& bit : receipt::kStatusBits)
    if (bit.kind == kind) bits.push_back({bit.mask, bit.set, bit.clear});
  return Decode(bits, byte, receipt::kStatusKindRows[kind - 1].none);
}

// 0x05 gives "print head open" and "out of paper"; 0x00 gives "ready".
StatusWords DecodeTsplStatus(int byte) {
  static const std::vector<Bit> kBits = {{0x01, "print head open", nullptr},
                                         {0x02, "paper jam", nullptr},
                                         {0x04, "out of paper", nullptr},
                                         {0x08, "out of ribbon", nullptr},
                                         {0x10, "paused", nullptr},
                                         {0x20, "printing", nullptr},
                                         {0x40, "bit 6 set (model-specific)", nullptr},
                                         {0x80, "other error", nullptr}};
  return Decode(kBits, byte, "ready");
}

}  // namespace cli
