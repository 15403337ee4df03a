/*
 * Runs a composing callback against a scripted printer for its bytes, and widens a path one unit
 * per byte.
 */
#include "library_jobs.h"

#include <gtest/gtest.h>

namespace quintara::testing::render {

Bytes Capture(const std::function<int(PrinterHandle)>& compose) {
  TestPrinter<ScriptedPort> printer;
  EXPECT_EQ(compose(printer.handle()), QUINTARA_OK);
  return printer.port().Joined();
}

std::u16string Wide(const std::string& path) {
  return std::u16string(path.begin(), path.end());
}

}  // namespace quintara::testing::render
