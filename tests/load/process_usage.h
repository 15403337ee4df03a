// What the process holds right now: open descriptors and heap in use.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUINTARA_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUINTARA_SANITIZER_HEAP 1
#endif
#endif
#ifdef QUINTARA_SANITIZER_HEAP
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace quintara::testing {

// Entries of /proc/self/fd (the directory's own descriptor while it is read
// counts too, the same every time).
inline std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

// Bytes the allocator has handed out and not had back. A sanitizer's
// allocator replaces malloc's and keeps its own count.
inline std::size_t HeapInUse() {
#ifdef QUINTARA_SANITIZER_HEAP
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace quintara::testing
