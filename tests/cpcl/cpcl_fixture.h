// Helpers shared by the CPCL export tests: expected lines built from their
// text and the CR LF that ends every CPCL line.
#pragma once

#include <string_view>
#include <vector>

#include "support/bytes.h"
#include "support/command_runs.h"

namespace quintara::testing {

inline const Bytes kCrLf = B({CR, LF});

// One command line: its text, then CR LF.
inline Bytes Line(std::string_view text) {
  return Cat({S(text), kCrLf});
}

// Every write joined, for commands whose pieces are chunked by the port.
inline Bytes Joined(const std::vector<Bytes>& writes) {
  Bytes all;
  for (const Bytes& w : writes) all.insert(all.end(), w.begin(), w.end());
  return all;
}

}  // namespace quintara::testing
