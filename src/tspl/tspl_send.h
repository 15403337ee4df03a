// How the TSPL exports hand their commands to the port. Every command checks
// the handle first (-2), then its arguments (-1), before anything is sent;
// a command of several writes stops at the first one that fails and returns
// its result.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "core/call_checks.h"
#include "core/registry.h"
#include "core/transfer.h"
#include "tspl/tspl_commands.h"

namespace quintara::tspl {

// The bytes of a NUL-terminated text, without the terminator.
inline Piece TextPiece(const char* text) { return AsPiece(std::string_view(text)); }
template <std::size_t N>
Piece LinePiece(const FormattedLine<N>& line) {
  return AsPiece(line.view());
}

// A fixed text in one write.
inline int SendLine(PrinterHandle handle, std::string_view text) {
  if (int checked = CheckCall(handle); checked != QUINTARA_OK) return checked;
  return SendPieces(handle, {AsPiece(text)});
}

// A formatted line in one write; -1 when its tests failed (nothing sent).
template <std::size_t N>
int SendLine(PrinterHandle handle, const std::optional<FormattedLine<N>>& line) {
  if (int checked = CheckCall(handle); checked != QUINTARA_OK) return checked;
  if (!line) return QUINTARA_ERROR_ARGUMENT;
  return SendPieces(handle, {LinePiece(*line)});
}

// TEXT, BLOCK and DMATRIX: the head (which opens the quotes), the content as
// its own write, then the closing quote and line end.
template <std::size_t N>
int SendQuoted(PrinterHandle handle, const std::optional<FormattedLine<N>>& head,
               const char* content) {
  if (int checked = CheckCall(handle, {content}); checked != QUINTARA_OK) return checked;
  if (!head) return QUINTARA_ERROR_ARGUMENT;
  return SendPieces(handle, {LinePiece(*head), TextPiece(content), AsPiece(kCloseQuote)});
}

}  // namespace quintara::tspl
