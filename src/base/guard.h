// Exception guards for the C interface: whatever a body throws becomes a
// result code (or a fallback value), so nothing thrown crosses into C.
// The layers below the handle registry use these directly; exports that
// take a handle go through core/c_boundary.h, which builds on them.
#pragma once

#include <exception>
#include <new>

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

}  // namespace quintara
