// Running one export on a fresh recording printer while large allocations
// fail, for the "no memory" tests of every command language. Only programs
// that expand QUINTARA_REPLACE_GLOBAL_ALLOCATION() see allocations fail.
#pragma once

#include <cstddef>

#include "support/allocation_limit.h"
#include "support/command_runs.h"

namespace quintara::testing {

// Runs `call` with allocations of `limit` bytes and more failing. The port's
// record of writes is reserved first, so recording a write never fails.
inline Sent RunWithAllocationLimit(const Call& call, std::size_t limit) {
  TestPrinter<ScriptedPort> printer;
  printer.port().writes.reserve(16);
  int result;
  {
    FailAllocationsFrom failing(limit);
    result = call(printer.handle());
  }
  return {result, printer.port().writes};
}

}  // namespace quintara::testing
