// Reading the ESC/POS real-time status reply. Pure and bounded: the functions
// look only at the bytes received, so a fuzz target can drive them directly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quintara {

// The status byte of a reply (its first byte), or nothing when no byte came.
std::optional<int> ReceiptStateFromReply(std::span<const std::uint8_t> reply);

// The diagnostic line printed for a reply of two bytes or more: its first five
// bytes as "0x%2X" separated by commas, a byte not received printing as 0.
// Empty when the reply is shorter than two bytes (nothing is printed then).
std::string ReceiptStateLine(std::span<const std::uint8_t> reply);

}  // namespace quintara
