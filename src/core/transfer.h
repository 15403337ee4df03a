// Raw transfer through the port attached to a handle. Every command of every
// printer language leaves the library through WriteBytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "quintara.h"

namespace quintara {

// At most this many bytes go to one port Write.
inline constexpr int kWriteChunk = 256;

// WriteData without the C wrapper: -2 for an unknown handle or no port, -1
// for a negative length or NULL data, else writes in chunks of 256 bytes and
// stops at (and returns) the first failed chunk.
int WriteBytes(PrinterHandle handle, const void* data, int length);
inline int WriteBytes(PrinterHandle handle, std::span<const std::uint8_t> bytes) {
  return WriteBytes(handle, bytes.data(), static_cast<int>(bytes.size()));
}

// The bytes a port Read actually placed in a buffer of `capacity` bytes: none
// for a count of 0 or less, never more than the buffer holds, whatever a port
// reports. Reply parsers see only this.
inline std::span<const std::uint8_t> ReceivedBytes(const std::uint8_t* buffer, int capacity,
                                                   int count) {
  if (count <= 0 || capacity <= 0) return {};
  return {buffer, static_cast<std::size_t>(count < capacity ? count : capacity)};
}

// One piece of a command: a byte view (a literal, a built buffer or a text).
using Piece = std::span<const std::uint8_t>;
inline Piece AsPiece(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Writes the pieces in order, each with its own WriteData; stops at the first
// failure and returns it, else the last result (0 for no pieces).
int SendPieces(PrinterHandle handle, std::initializer_list<Piece> pieces);

}  // namespace quintara
