// Running one export on a fresh recording printer, for the tests of every
// command language.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/ports.h"

namespace quintara::testing {

using Call = std::function<int(PrinterHandle)>;

struct Sent {
  int result;
  std::vector<Bytes> writes;
};

// Runs `call` on a fresh recording printer; `failFrom` > 0 makes that write
// and every later one fail.
inline Sent RunOnPrinter(const Call& call, int failFrom = 0) {
  TestPrinter<ScriptedPort> printer;
  printer.port().failFromWrite = failFrom;
  int result = call(printer.handle());
  return {result, printer.port().writes};
}

// A command of several writes stops at the first one that fails and returns
// its code: failing write N leaves exactly the first N pieces written.
inline void ExpectStopsAtFirstFailure(const Call& call, const std::vector<Bytes>& pieces) {
  for (std::size_t n = 1; n <= pieces.size(); ++n) {
    SCOPED_TRACE("failing from write " + std::to_string(n));
    Sent sent = RunOnPrinter(call, static_cast<int>(n));
    EXPECT_EQ(sent.result, QUINTARA_ERROR_WRITE);
    EXPECT_TRUE(SamePieces(sent.writes, {pieces.begin(), pieces.begin() + n}));
  }
}

}  // namespace quintara::testing
