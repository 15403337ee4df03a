// Raw transfer through a leased port. Every command of every printer
// language leaves the library through Send (or WriteBytes, for one buffer),
// on the lease its export took (core/c_boundary.h).
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "core/lease.h"
#include "quintara.h"

namespace quintara {

// At most this many bytes go to one port Write.
inline constexpr int kWriteChunk = 256;

// WriteData without the C wrapper: -1 for a negative length or NULL data,
// else writes in chunks of 256 bytes and stops at (and returns) the first
// failed chunk. Once the port has been ended on another thread no further
// chunk is written, and the write gives -9 unless every byte had gone out.
int WriteBytes(Lease& port, const void* data, int length);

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

// What Send takes as a piece: bytes (arrays, vectors, spans), a text (a
// string, a view, a NUL-terminated text), anything a builder made that has
// a view() of either, or an optional of those, which is no piece when a
// builder gave nothing (an argument out of range). A NULL text is no piece.
inline std::optional<Piece> PieceOf(Piece bytes) {
  return bytes;
}
inline std::optional<Piece> PieceOf(std::string_view text) {
  return AsPiece(text);
}
inline std::optional<Piece> PieceOf(const char* text) {
  if (text == nullptr) return std::nullopt;
  return AsPiece(std::string_view(text));
}
template <class Built>
requires requires(const Built& built) {
  built.view();
}
std::optional<Piece> PieceOf(const Built& built) {
  return PieceOf(built.view());
}
template <class Built>
std::optional<Piece> PieceOf(const std::optional<Built>& built) {
  if (!built) return std::nullopt;
  return PieceOf(*built);
}

// Writes the pieces in order, each with its own WriteBytes, and stops at the
// first failure, returning it (else the last result). Every piece is checked
// before any is written: a missing piece, or one longer than a write can
// carry, refuses the whole command with -1 and nothing sent.
int SendPieces(Lease& port, std::span<const std::optional<Piece>> pieces);

template <class... Pieces>
int Send(Lease& port, const Pieces&... pieces) {
  static_assert(sizeof...(Pieces) > 0, "a command has at least one piece");
  const std::optional<Piece> all[] = {PieceOf(pieces)...};
  return SendPieces(port, all);
}

// As Send, for a caller that holds only a handle (tests): -2 for an unknown
// handle or one without a port.
int SendPieces(PrinterHandle handle, std::initializer_list<Piece> pieces);

}  // namespace quintara
