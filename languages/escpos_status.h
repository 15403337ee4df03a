// ESC/POS status as data: the real-time status request DLE EOT n, and the
// bits of the byte a receipt printer answers to each of its four kinds
// (printer, off-line cause, error cause, paper sensor).
#pragma once

#include <array>
#include <cstdint>

namespace quintara::languages::escpos {

// DLE EOT, then n: the kind of status asked for, 1-4.
inline constexpr std::array<std::uint8_t, 2> kStatusRequest = {0x10, 0x04};
inline constexpr int kStatusKinds = 4;

// Bits 1 and 4 of every answer are 1, bits 0 and 7 are 0: a byte without
// them is no status byte.
inline constexpr int kFixedMask = 0x93, kFixedBits = 0x12;
constexpr bool IsStatusByte(int byte) {
  return (byte & kFixedMask) == kFixedBits;
}
// What a printer on line and without an error answers to every kind.
inline constexpr std::uint8_t kReadyStatus = kFixedBits;

struct StatusKind {
  int kind;          // the n of DLE EOT n
  const char* name;  // what its byte reports
  const char* none;  // said when none of its bits is set, nullptr: nothing
};

inline constexpr std::array<StatusKind, kStatusKinds> kStatusKindRows = {{
    {1, "printer status", nullptr},
    {2, "off-line cause", "none"},
    {3, "error cause", "none"},
    {4, "paper sensor", nullptr},
}};

enum class Condition {
  kOffLine,
  kDrawerPin3High,
  kWaitingForRecovery,
  kFeedButtonPressed,
  kCoverOpen,
  kFeedingByButton,
  kStoppedOutOfPaper,
  kError,
  kAutocutterError,
  kUnrecoverableError,
  kRecoverableError,
  kPaperNearEnd,
  kPaperOut,
};

// A condition reported by the bits in `mask` of the answer to DLE EOT
// `kind`: `set` when any of them is 1, `clear` (if any) when all are 0.
struct StatusBit {
  int kind;
  int mask;
  Condition what;
  const char* set;
  const char* clear;
};

// clang-format off
inline constexpr std::array<StatusBit, 13> kStatusBits = {{
    {1, 0x08, Condition::kOffLine, "off line", "on line"},
    {1, 0x04, Condition::kDrawerPin3High, "drawer kick-out pin 3 high", "drawer kick-out pin 3 low"},
    {1, 0x20, Condition::kWaitingForRecovery, "waiting for on-line recovery", nullptr},
    {1, 0x40, Condition::kFeedButtonPressed, "paper feed button pressed", nullptr},
    {2, 0x04, Condition::kCoverOpen, "cover open", nullptr},
    {2, 0x08, Condition::kFeedingByButton, "paper being fed by the feed button", nullptr},
    {2, 0x20, Condition::kStoppedOutOfPaper, "stopped: out of paper", nullptr},
    {2, 0x40, Condition::kError, "error", nullptr},
    {3, 0x08, Condition::kAutocutterError, "autocutter error", nullptr},
    {3, 0x20, Condition::kUnrecoverableError, "unrecoverable error", nullptr},
    {3, 0x40, Condition::kRecoverableError,
     "automatically recoverable error (such as a hot print head)", nullptr},
    // The sensors report in two bits each: either of them set is enough.
    {4, 0x0C, Condition::kPaperNearEnd, "paper near its end", "paper adequate"},
    {4, 0x60, Condition::kPaperOut, "out of paper", "paper present"},
}};
// clang-format on

// The row of a condition.
constexpr const StatusBit& StatusBitOf(Condition what) {
  for (const StatusBit& bit : kStatusBits)
    if (bit.what == what) return bit;
  return kStatusBits[0];
}

// The kinds' rows are numbered 1-4 in order, every bit belongs to a kind
// and none reports with a fixed bit.
constexpr bool StatusRowsFit() {
  for (std::size_t i = 0; i < kStatusKindRows.size(); ++i)
    if (kStatusKindRows[i].kind != static_cast<int>(i) + 1) return false;
  for (const StatusBit& bit : kStatusBits)
    if (bit.kind < 1 || bit.kind > kStatusKinds || (bit.mask & kFixedMask) != 0) return false;
  return true;
}
static_assert(StatusRowsFit(), "status bits: kinds 1-4, and no bit that every answer fixes");

}  // namespace quintara::languages::escpos
