// What a receipt text export sends after its text: the printer is left as
// the text found it, left-justified and at normal size.
#pragma once

#include "core/transfer.h"
#include "escpos/escpos_commands.h"

namespace quintara::escpos {

// ESC a 0 when `alignment` changed the justification, GS ! 0 when `size`
// changed the size (a negative size is not undone: only sizes above 0
// count as changed). 0, or the code of the failed write.
inline int RestoreTextSettings(Lease& port, int alignment, int size) {
  if (alignment != 0) {
    if (const int result = Send(port, Justify(0)); result != QUINTARA_OK) return result;
  }
  return size > 0 ? Send(port, CharacterSize(0)) : QUINTARA_OK;
}

}  // namespace quintara::escpos
