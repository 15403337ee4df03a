// PrintSymbol when the buffer for its store command cannot be obtained. This
// program replaces the global allocation functions so that one test can make
// large allocations fail; every other allocation goes to malloc as usual.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "escpos_fixture.h"

namespace {

// 0: no failures; otherwise allocations of at least this many bytes fail.
std::atomic<std::size_t> failAtOrAbove{0};

void* Allocate(std::size_t size) {
  std::size_t limit = failAtOrAbove.load(std::memory_order_relaxed);
  if (limit != 0 && size >= limit) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// The replacements pair malloc with free on purpose.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace quintara::testing {
namespace {

TEST(EscposPrintSymbolMemory, NoStoreBufferIsReportedAndNothingIsSent) {
  const std::string data(40000, 'M');
  for (int type : {48, 49}) {
    SCOPED_TRACE(type);
    TestPrinter<ScriptedPort> printer;
    printer.port().writes.reserve(16);
    failAtOrAbove = data.size();
    int result = PrintSymbol(printer.handle(), type, data.c_str(), 49, 3, 3, 1);
    failAtOrAbove = 0;
    EXPECT_EQ(result, QUINTARA_ERROR_NO_MEMORY);
    EXPECT_TRUE(printer.port().writes.empty());
  }
}

}  // namespace
}  // namespace quintara::testing
