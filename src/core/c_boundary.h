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

#include <exception>
#include <initializer_list>
#include <new>
#include <optional>

#include "core/lease.h"
#include "core/registry.h"
#include "quintara.h"

namespace quintara {

// An escaping exception becomes -4 for memory running out, -1 otherwise.
template <class Body>
int Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return QUINTARA_ERROR_NO_MEMORY;
  } catch (...) {
    return QUINTARA_ERROR_ARGUMENT;
  }
}

// For the image exports of every language: their result tables name -5 for
// an image whose decode or raster buffer cannot be had, so running out of
// memory there is -5, not -4 (callers switch on it).
template <class Body>
int GuardedImage(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return QUINTARA_ERROR_IMAGE;
  } catch (...) {
    return QUINTARA_ERROR_ARGUMENT;
  }
}

// For exports that return a pointer: an exception becomes `fallback`.
template <class T, class Body>
T GuardedValue(T fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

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
