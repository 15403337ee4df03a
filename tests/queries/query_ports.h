// Ports and names shared by the query tests.
#pragma once

#include <string>

#include "support/ports.h"

namespace quintara::testing {

// A scripted port whose first write alone fails: the queries that only prime
// the printer with their first request must carry on regardless.
class FirstWriteFailsPort : public ScriptedPort {
 public:
  int Write(const std::uint8_t* data, int length) override {
    int result = ScriptedPort::Write(data, length);
    return writes.size() == 1 ? QUINTARA_ERROR_WRITE : result;
  }
};

// Read and write order as text, "WRWR".
inline std::string Events(const RecordingPort& port) {
  return std::string(port.events.begin(), port.events.end());
}

}  // namespace quintara::testing
