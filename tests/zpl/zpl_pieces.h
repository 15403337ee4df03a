// The pieces of ZPL fields, for the expected writes of the ZPL tests, and a
// table runner: each case is one export call and the writes it must make.
#pragma once

#include <string>
#include <vector>

#include "support/command_runs.h"

namespace quintara::testing::zpl {

inline Bytes FieldOrigin(int x, int y) {
  return S("^FO" + std::to_string(x) + "," + std::to_string(y) + "\r\n");
}
inline Bytes FieldData(const std::string& text) {
  return S("^FD" + text);
}
inline const Bytes kSeparator = S("^FS\r\n");

struct WriteCase {
  const char* name;
  Call call;
  std::vector<Bytes> pieces;
  int result = QUINTARA_OK;
};

// Runs every case on a fresh printer and compares its writes piece by piece.
inline void ExpectWrites(const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = RunOnPrinter(c.call);
    EXPECT_EQ(sent.result, c.result);
    EXPECT_TRUE(SamePieces(sent.writes, c.pieces));
  }
}

}  // namespace quintara::testing::zpl
