// From a port string to an attached, opened port.
#pragma once

#include <memory>
#include <string_view>

#include "core/printer_context.h"

namespace quintara {

struct PortPrefix {
  std::u16string_view prefix;  // compared without regard to letter case
  int kind;                    // PortKind stored in the context
  std::unique_ptr<PrinterPort> (*create)();
};

// The prefix that a port string starts with, tried top to bottom; nullptr
// when none matches.
const PortPrefix* MatchPortPrefix(std::u16string_view portString);

// Opens `portString` on the handle, synchronously or not. Returns the port's
// own open result, -1 for an unknown prefix, -2 for an unknown handle, -4
// when the port object cannot be made.
int OpenPortOnHandle(PrinterHandle handle, std::u16string_view portString, bool synchronous);

}  // namespace quintara
