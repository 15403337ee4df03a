// A call's share of its handle's port. Every export that uses a port takes
// one, through the C boundary (core/c_boundary.h), and keeps it for its
// whole length: ClosePort or ReleasePrinter on another thread may end the
// port meanwhile (its waits end, its writes fail), but the port object and
// its descriptor stay valid until the last lease on them is gone, so a
// descriptor number can never be reused under a running call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/registry.h"
#include "ports/printer_port.h"

namespace quintara {

class Lease {
 public:
  // The port attached to `handle`; nothing when the handle is unknown, has
  // no port, or its port is being closed.
  static std::optional<Lease> Take(PrinterHandle handle) noexcept {
    PortShare share = RegistryShare(handle);
    if (!share.port) return std::nullopt;
    return Lease(handle, share);
  }

  Lease(Lease&&) noexcept = default;
  Lease& operator=(Lease&&) noexcept = default;
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  PrinterPort& port() const noexcept { return *port_; }
  PrinterPort* operator->() const noexcept { return port_.get(); }
  // The kind of port the handle had when the lease was taken.
  int portKind() const noexcept { return portKind_; }

  // True while the port is still the handle's: false once it has been
  // ended, or taken off the handle, on another thread since the lease was
  // taken. A query asks before each read of its reply.
  bool Attached() const noexcept {
    return !port_->Ended() && RegistryHolds(handle_, serial_, port_.get());
  }

 private:
  Lease(PrinterHandle handle, PortShare& share)
      : handle_(handle),
        serial_(share.serial),
        portKind_(share.portKind),
        port_(std::move(share.port)) {}

  PrinterHandle handle_;
  std::uint64_t serial_;
  int portKind_;
  std::shared_ptr<PrinterPort> port_;
};

}  // namespace quintara
