// The one way into the library from the C interface. Every export runs its
// body through one of these: nothing thrown ever crosses the interface (an
// escaping exception becomes a result code), the handle is resolved once,
// first, then the pointers the call requires are checked, and only then
// does the body run:
//
//   return WithPort(handle, {text}, [&](Lease& port) { return Send(port, ...); });
//
// A failed check returns its code before anything is built or sent: -2 for
// a handle that is unknown, released or without a port, -1 for a NULL
// required pointer.
#pragma once

#include <initializer_list>
#include <optional>

#include "base/guard.h"
#include "core/lease.h"
#include "core/registry.h"
#include "quintara.h"

namespace quintara {

namespace detail {

inline bool AllGiven(std::initializer_list<const void*> required) noexcept {
  for (const void* pointer : required)
    if (pointer == nullptr) return false;
  return true;
}

template <class Body>
int LeasedCall(PrinterHandle handle, std::initializer_list<const void*> required, Body& body) {
  std::optional<Lease> lease = Lease::Take(handle);
  if (!lease) return QUINTARA_ERROR_HANDLE;
  if (!AllGiven(required)) return QUINTARA_ERROR_ARGUMENT;
  return body(*lease);
}

}  // namespace detail

// An export that uses the handle's port: `body(Lease&)` runs with the port
// leased for its whole length.
template <class Body>
int WithPort(PrinterHandle handle, std::initializer_list<const void*> required,
             Body&& body) noexcept {
  return Guarded([&] { return detail::LeasedCall(handle, required, body); });
}

// As WithPort, for the image exports (memory running out is -5).
template <class Body>
int WithPortImage(PrinterHandle handle, std::initializer_list<const void*> required,
                  Body&& body) noexcept {
  return GuardedImage([&] { return detail::LeasedCall(handle, required, body); });
}

// An export that acts on the handle itself (opening, closing, releasing
// its port), which need not have a port: `body()` runs once the handle is
// known to be registered; what it does with the registry re-checks that
// under the registry's lock.
template <class Body>
int WithHandle(PrinterHandle handle, std::initializer_list<const void*> required,
               Body&& body) noexcept {
  return Guarded([&]() -> int {
    if (RegistryFind(handle) == nullptr) return QUINTARA_ERROR_HANDLE;
    if (!detail::AllGiven(required)) return QUINTARA_ERROR_ARGUMENT;
    return body();
  });
}

}  // namespace quintara
