// The receipt printer firmware exchange: the stage frame header and the
// printer's four-byte echo. Pure and bounded, for tests and fuzzing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quintara {

// Stages of the exchange: the first four file bytes, the next four, the rest.
enum FirmwareStage : std::uint8_t { kStageFirstWord = 0, kStageSecondWord = 1, kStageData = 2 };

// 1F 1B 1F 00 00 01 F0 s.
inline std::array<std::uint8_t, 8> FirmwareFrameHeader(std::uint8_t stage) {
  return {0x1F, 0x1B, 0x1F, 0x00, 0x00, 0x01, 0xF0, stage};
}

// True when the printer's reply starts with the four expected bytes (a reply
// shorter than four bytes never matches).
bool FirmwareEchoMatches(std::span<const std::uint8_t> reply,
                         std::span<const std::uint8_t, 4> expected);

}  // namespace quintara
