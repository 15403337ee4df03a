// The checks every command export makes before it builds anything.
#pragma once

#include <initializer_list>

#include "core/registry.h"
#include "quintara.h"

namespace quintara {

// The handle first (-2: unknown, released or without a port), then each
// pointer the call needs (-1). 0 when the call may go on.
inline int CheckCall(PrinterHandle handle, std::initializer_list<const void*> required = {}) {
  if (RegistryPort(handle) == nullptr) return QUINTARA_ERROR_HANDLE;
  for (const void* pointer : required)
    if (pointer == nullptr) return QUINTARA_ERROR_ARGUMENT;
  return QUINTARA_OK;
}

}  // namespace quintara
