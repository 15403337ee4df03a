// Shared by the ESC/POS exports: one fixed command in one write.
#pragma once

#include <cstddef>

#include "core/c_boundary.h"
#include "core/transfer.h"
#include "escpos/escpos_commands.h"

namespace quintara::escpos {

// WriteBytes checks the handle (-2) before anything is sent.
template <std::size_t N>
int SendCommand(PrinterHandle handle, const Fixed<N>& command) {
  return Guarded([&] { return WriteBytes(handle, Piece(command)); });
}

}  // namespace quintara::escpos
