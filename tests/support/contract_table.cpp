#include "support/contract_table.h"

#include <cctype>
#include <ostream>
#include <utility>

namespace quintara::testing {
namespace {

// The bytes of each WriteData call: chunks marked moreFollows are joined to
// the chunk after them.
std::vector<Bytes> WriteDataCalls(const RecordingPort& port) {
  std::vector<Bytes> calls;
  bool continues = false;
  for (std::size_t i = 0; i < port.writes.size(); ++i) {
    if (!continues) calls.emplace_back();
    calls.back().insert(calls.back().end(), port.writes[i].begin(), port.writes[i].end());
    continues = i < port.moreFollowsFlags.size() && port.moreFollowsFlags[i];
  }
  return calls;
}

}  // namespace

Outcome Sends(std::vector<Bytes> pieces) {
  return {QUINTARA_OK, std::move(pieces), true};
}

Outcome Sends(Bytes bytes) {
  return Sends(std::vector<Bytes>{std::move(bytes)});
}

Outcome SendsText(std::string_view text) {
  return Sends(S(text));
}

Outcome Refused(int code) {
  return {code, {}, true};
}

Outcome HandleChecksOnly() {
  return {QUINTARA_OK, {}, false};
}

void CheckContractRow(const ContractRow& row, Pieces pieces) {
  SCOPED_TRACE(row.name);
  if (row.expected.runsOnPrinter) {
    SCOPED_TRACE("on a working printer");
    TestPrinter<ScriptedPort> printer;
    int result = row.call(printer.handle());
    EXPECT_EQ(result, row.expected.result);
    if (row.expected.pieces.empty()) {
      EXPECT_TRUE(SamePieces(printer.port().writes, {}));
      EXPECT_EQ(printer.port().readCalls, 0);
    } else if (pieces == Pieces::kWriteDataCalls) {
      EXPECT_TRUE(SamePieces(WriteDataCalls(printer.port()), row.expected.pieces));
    } else {
      EXPECT_TRUE(SamePieces(printer.port().writes, row.expected.pieces));
    }
  }
  if (row.expected.runsOnPrinter && !row.expected.pieces.empty()) {
    SCOPED_TRACE("the port's first write fails");
    Sent sent = RunOnPrinter(row.call, 1);
    EXPECT_EQ(sent.result, QUINTARA_ERROR_WRITE);
    EXPECT_EQ(sent.writes.size(), 1u);
  }
  {
    SCOPED_TRACE("bad handles");
    PrinterHandle portless = InitPrinter(u"no port");
    ASSERT_NE(portless, nullptr);
    EXPECT_EQ(row.call(UnknownHandle()), QUINTARA_ERROR_HANDLE);
    EXPECT_EQ(row.call(nullptr), QUINTARA_ERROR_HANDLE);
    EXPECT_EQ(row.call(portless), QUINTARA_ERROR_HANDLE);
    ReleasePrinter(portless);
  }
}

std::string ContractRowName(const ::testing::TestParamInfo<ContractRow>& info) {
  const std::string& name = info.param.name;
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (std::isalnum(c)) {
      out += name[i];
    } else if (c == '-' && i + 1 < name.size() &&
               std::isdigit(static_cast<unsigned char>(name[i + 1])) &&
               (i == 0 || !std::isalnum(static_cast<unsigned char>(name[i - 1])))) {
      out += "minus";
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.empty() ? "row" + std::to_string(info.index) : out;
}

void PrintTo(const ContractRow& row, std::ostream* out) {
  *out << '"' << row.name << '"';
}

}  // namespace quintara::testing
