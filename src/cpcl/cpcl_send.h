// How the CPCL exports hand their lines to the port.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/call_checks.h"
#include "core/registry.h"
#include "core/transfer.h"

namespace quintara::cpcl {

// One line in one write, after the handle check; the result of the write.
inline int SendLine(PrinterHandle handle, std::string_view line) {
  if (int checked = CheckCall(handle); checked != QUINTARA_OK) return checked;
  return SendPieces(handle, {AsPiece(line)});
}
inline int SendLine(PrinterHandle handle, const std::string& line) {
  return SendLine(handle, std::string_view(line));
}
// A line whose builder found an argument out of range is -1, nothing sent
// (an unknown handle is still -2).
inline int SendLine(PrinterHandle handle, const std::optional<std::string>& line) {
  if (int checked = CheckCall(handle); checked != QUINTARA_OK) return checked;
  if (!line) return QUINTARA_ERROR_ARGUMENT;
  return SendPieces(handle, {AsPiece(*line)});
}

}  // namespace quintara::cpcl
