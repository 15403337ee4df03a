// The process-wide list of live handles, and the lifetime of the port each
// one has. A handle is valid exactly when the registry holds it; it is never
// dereferenced before that test.
//
// A call reaches a port only through a share of it taken under the
// registry's lock (see core/lease.h). Ending a port (ClosePort,
// ReleasePrinter, or an open that replaces it) marks it ended, closes it,
// which wakes the calls waiting on it, and lets go of the registry's share:
// the port object, and with it its descriptor, goes when the last call that
// holds it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/printer_context.h"

namespace quintara {

// Appends a new context and gives it its registration number; false when
// memory is short.
bool RegistryAdd(PrinterContext* context) noexcept;
// The context behind a handle, or nullptr when the handle is not registered.
PrinterContext* RegistryFind(PrinterHandle handle) noexcept;
// The attached port of a registered handle, or nullptr (unknown handle, no
// port). Without a share of it: for tests that look at a port no other
// thread ends.
PrinterPort* RegistryPort(PrinterHandle handle) noexcept;
// Number of live handles (for tests).
std::size_t RegistrySize() noexcept;

// The receipt text state of a registered handle: nullptr for an unknown
// handle, else the one it has, made with `make` when it has none (with no
// `make`, nullptr then). May throw what `make` throws.
std::shared_ptr<ReceiptText> RegistryReceiptText(PrinterHandle handle,
                                                 std::shared_ptr<ReceiptText> (*make)());

// What a lease takes: a share of the attached port, the registration it
// belongs to and the handle's port kind. No port when the handle is
// unknown, has no port, or its port is being closed.
struct PortShare {
  std::shared_ptr<PrinterPort> port;
  std::uint64_t serial = 0;
  int portKind = kPortKindUsb;
};
PortShare RegistryShare(PrinterHandle handle) noexcept;
// True while registration `serial` of `handle` has `port` attached and is
// not closing it.
bool RegistryHolds(PrinterHandle handle, std::uint64_t serial, const PrinterPort* port) noexcept;

// ClosePort: -2 for an unknown handle or one without a port; 0 when its
// port never opened (it stays attached); else the port's Close result: on 0
// the port is detached, on a failure it stays attached and opened. A second
// closer of the same handle waits for the first and then finds no port.
int RegistryClosePort(PrinterHandle handle) noexcept;
// ReleasePrinter: takes the handle out (after a close in progress on it has
// finished), closes its port as ClosePort would and frees the record. -2
// for an unknown handle, else what closing gave (-2 without a port).
int RegistryRelease(PrinterHandle handle) noexcept;

// The steps of opening a port string on a handle. The new port is opened
// while attached to nothing, so no call can reach it half-opened.
// Records the port kind of the string; false for an unknown handle, else
// the registration number in *serial.
bool RegistrySetKind(PrinterHandle handle, int kind, std::uint64_t* serial) noexcept;
// Takes the attached port (if any) off, closing it when it was opened.
// False when registration `serial` is gone.
bool RegistryDropPort(PrinterHandle handle, std::uint64_t serial) noexcept;
// Attaches `port`, opened or not. False (the port is dropped) when
// registration `serial` is gone or has a port again.
bool RegistryAttach(PrinterHandle handle, std::uint64_t serial, std::shared_ptr<PrinterPort> port,
                    bool opened) noexcept;

}  // namespace quintara
