#include "status_words.h"

namespace cli {
namespace {

// A condition reported by the bits in `mask`: `set` when any of them is 1,
// `clear` (if any) when all are 0.
struct Bit {
  int mask;
  const char* set;
  const char* clear;
};

struct Kind {
  const char* name;
  std::vector<Bit> bits;
  const char* none;  // said when no condition is reported
};

const Kind kReceiptKinds[kReceiptStatusKinds] = {
    {"printer status",
     {{0x08, "off line", "on line"},
      {0x04, "drawer kick-out pin 3 high", "drawer kick-out pin 3 low"},
      {0x20, "waiting for on-line recovery", nullptr},
      {0x40, "paper feed button pressed", nullptr}},
     nullptr},
    {"off-line cause",
     {{0x04, "cover open", nullptr},
      {0x08, "paper being fed by the feed button", nullptr},
      {0x20, "stopped: out of paper", nullptr},
      {0x40, "error", nullptr}},
     "none"},
    {"error cause",
     {{0x08, "autocutter error", nullptr},
      {0x20, "unrecoverable error", nullptr},
      {0x40, "automatically recoverable error (such as a hot print head)", nullptr}},
     "none"},
    {"paper sensor",
     {{0x0C, "paper near its end", "paper adequate"}, {0x60, "out of paper", "paper present"}},
     nullptr},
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
  if (out.words.empty() && none != nullptr) out.words.push_back(none);
  return out;
}

}  // namespace

const char* ReceiptStatusName(int kind) {
  return kind >= 1 && kind <= kReceiptStatusKinds ? kReceiptKinds[kind - 1].name : "status";
}

StatusWords DecodeReceiptStatus(int kind, int byte) {
  if (kind < 1 || kind > kReceiptStatusKinds || (byte & 0x93) != 0x12) {
    StatusWords out;
    out.valid = false;
    out.words.push_back("not a status reply (bits 1 and 4 must be 1, bits 0 and 7 must be 0)");
    return out;
  }
  const Kind& k = kReceiptKinds[kind - 1];
  return Decode(k.bits, byte, k.none);
}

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
