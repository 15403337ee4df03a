// Reading the ESC/POS real-time status reply. Pure and bounded: the functions
// look only at the bytes received, so a fuzz target can drive them directly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quintara {

// The bytes a port Read actually placed in a buffer of `capacity` bytes: none
// for a count of 0 or less, and never more than the buffer holds, whatever a
// port reports.
inline std::span<const std::uint8_t> ReceivedBytes(const std::uint8_t* buffer, int capacity,
                                                   int count) {
  if (count <= 0 || capacity <= 0) return {};
  return {buffer, static_cast<std::size_t>(count < capacity ? count : capacity)};
}

// The status byte of a reply (its first byte), or nothing when no byte came.
std::optional<int> ReceiptStateFromReply(std::span<const std::uint8_t> reply);

// The diagnostic line printed for a reply of two bytes or more: its first five
// bytes as "0x%2X" separated by commas, a byte not received printing as 0.
// Empty when the reply is shorter than two bytes (nothing is printed then).
std::string ReceiptStateLine(std::span<const std::uint8_t> reply);

}  // namespace quintara
