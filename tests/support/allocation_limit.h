// Making large allocations fail, for tests of "no memory" results.
//
// A test program that needs it expands QUINTARA_REPLACE_GLOBAL_ALLOCATION()
// once, in one of its files: the global allocation functions then go to
// malloc, and those of at least FailAllocationsFrom(n) bytes fail while a
// limit is set. Only programs that opt in are affected.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace quintara::testing {

// 0: no failures; otherwise allocations of at least this many bytes fail.
inline std::atomic<std::size_t> allocationLimit{0};

inline void* LimitedAllocate(std::size_t size) {
  std::size_t limit = allocationLimit.load(std::memory_order_relaxed);
  if (limit != 0 && size >= limit) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

// Sets the limit for its lifetime.
class FailAllocationsFrom {
 public:
  explicit FailAllocationsFrom(std::size_t bytes) { allocationLimit = bytes; }
  ~FailAllocationsFrom() { allocationLimit = 0; }
  FailAllocationsFrom(const FailAllocationsFrom&) = delete;
  FailAllocationsFrom& operator=(const FailAllocationsFrom&) = delete;
};

}  // namespace quintara::testing

// The replacements pair malloc with free on purpose.
#if defined(__GNUC__) && !defined(__clang__)
#define QUINTARA_IGNORE_MISMATCHED_NEW_DELETE \
  _Pragma("GCC diagnostic ignored \"-Wmismatched-new-delete\"")
#else
#define QUINTARA_IGNORE_MISMATCHED_NEW_DELETE
#endif

#define QUINTARA_REPLACE_GLOBAL_ALLOCATION()                               \
  QUINTARA_IGNORE_MISMATCHED_NEW_DELETE                                    \
  void* operator new(std::size_t size) {                                   \
    if (void* p = quintara::testing::LimitedAllocate(size)) return p;      \
    throw std::bad_alloc();                                                \
  }                                                                        \
  void* operator new[](std::size_t size) {                                 \
    if (void* p = quintara::testing::LimitedAllocate(size)) return p;      \
    throw std::bad_alloc();                                                \
  }                                                                        \
  void* operator new(std::size_t size, const std::nothrow_t&) noexcept {   \
    return quintara::testing::LimitedAllocate(size);                       \
  }                                                                        \
  void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { \
    return quintara::testing::LimitedAllocate(size);                       \
  }                                                                        \
  void operator delete(void* p) noexcept {                                 \
    std::free(p);                                                          \
  }                                                                        \
  void operator delete[](void* p) noexcept {                               \
    std::free(p);                                                          \
  }                                                                        \
  void operator delete(void* p, std::size_t) noexcept {                    \
    std::free(p);                                                          \
  }                                                                        \
  void operator delete[](void* p, std::size_t) noexcept {                  \
    std::free(p);                                                          \
  }                                                                        \
  void operator delete(void* p, const std::nothrow_t&) noexcept {          \
    std::free(p);                                                          \
  }                                                                        \
  void operator delete[](void* p, const std::nothrow_t&) noexcept {        \
    std::free(p);                                                          \
  }
