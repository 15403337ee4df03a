// The process-wide list of live handles. A handle is valid exactly when the
// registry holds it; it is never dereferenced before that test.
#pragma once

#include <cstddef>
#include <memory>

#include "core/printer_context.h"

namespace quintara {

// Appends a new context; returns false when memory is short.
bool RegistryAdd(PrinterContext* context) noexcept;
// Removes the context, keeping the others in order; false when not found.
bool RegistryRemove(PrinterContext* context) noexcept;
// The context behind a handle, or nullptr when the handle is not registered.
PrinterContext* RegistryFind(PrinterHandle handle) noexcept;
// The attached port of a registered handle, or nullptr (unknown handle, no port).
PrinterPort* RegistryPort(PrinterHandle handle) noexcept;
// The attached port with a share of its ownership, for a read that another
// thread may end with ClosePort: the port outlives the call. nullptr as
// RegistryPort.
std::shared_ptr<PrinterPort> RegistryPortShared(PrinterHandle handle) noexcept;
// Attaches `port` (nullptr detaches) under the lock that RegistryPortShared
// takes; the port detached is destroyed once no read holds it any more.
void RegistrySetPort(PrinterContext* context, std::shared_ptr<PrinterPort> port) noexcept;
// Number of live handles (for tests).
std::size_t RegistrySize() noexcept;

}  // namespace quintara
