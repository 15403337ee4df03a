// Running TSPL exports on a recording printer and reading back what each
// WriteData call sent: a call of more than 256 bytes reaches the port as
// several chunks, and only the last chunk of a call is marked final.
#pragma once

#include <string>
#include <vector>

#include "support/command_runs.h"

namespace quintara::testing {

struct SentCalls {
  int result;
  std::vector<Bytes> calls;  // the bytes of each WriteData call, in order
};

inline SentCalls RunCalls(const Call& call) {
  TestPrinter<ScriptedPort> printer;
  SentCalls sent{call(printer.handle()), {}};
  const RecordingPort& port = printer.port();
  bool continues = false;
  for (std::size_t i = 0; i < port.writes.size(); ++i) {
    if (!continues) sent.calls.emplace_back();
    sent.calls.back().insert(sent.calls.back().end(), port.writes[i].begin(), port.writes[i].end());
    continues = port.moreFollowsFlags[i];
  }
  return sent;
}

// The closing quote and line end of TEXT, BLOCK and DMATRIX.
inline Bytes CloseQuote() { return S("\"\r\n"); }
inline Bytes CrLf() { return S("\r\n"); }

}  // namespace quintara::testing
