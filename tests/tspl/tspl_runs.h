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

// The call succeeds, and its WriteData calls sent exactly these pieces.
inline void ExpectSends(const Call& call, const std::vector<Bytes>& pieces) {
  SentCalls sent = RunCalls(call);
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.calls, pieces));
}

// The call is refused with -1 and nothing reaches the port.
inline void ExpectRefused(const Call& call) {
  Sent sent = RunOnPrinter(call);
  EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
  EXPECT_TRUE(sent.writes.empty());
}

// An unknown handle, NULL, and a handle without a port are each -2.
inline void ExpectRefusesBadHandles(const Call& call) {
  PrinterHandle portless = InitPrinter(u"no port");
  ASSERT_NE(portless, nullptr);
  EXPECT_EQ(call(UnknownHandle()), QUINTARA_ERROR_HANDLE);
  EXPECT_EQ(call(nullptr), QUINTARA_ERROR_HANDLE);
  EXPECT_EQ(call(portless), QUINTARA_ERROR_HANDLE);
  ReleasePrinter(portless);
}

// The closing quote and line end of TEXT, BLOCK and DMATRIX.
inline Bytes CloseQuote() {
  return S("\"\r\n");
}
inline Bytes CrLf() {
  return S("\r\n");
}

}  // namespace quintara::testing
