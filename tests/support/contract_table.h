// The contract every export keeps, as a table: each row is a name, one call
// and what it must do on a working printer (its result, and the exact pieces
// it sends or that it sends nothing). One parameterised runner checks every
// row:
//   - on a fresh recording printer: the result, and the pieces sent, or
//     that nothing was written or read;
//   - a row that sends: failing the port's first write returns its code
//     and ends the call after that write;
//   - every row: an unknown handle, NULL and a handle without a port are
//     refused with -2 before any argument is looked at.
//
//   const std::vector<ContractRow>& Rows() {
//     static const std::vector<ContractRow> rows = {
//         {"Print", [](auto h) { return X_Print(h); }, SendsText("PRINT\r\n")},
//         {"Feed 0", [](auto h) { return X_Feed(h, 0); }, Refused()},
//     };
//     return rows;
//   }
//   QUINTARA_CONTRACT_TABLE(XLine, Rows, Pieces::kWrites);
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/command_runs.h"

namespace quintara::testing {

// How the sent bytes are cut into pieces before they are compared.
enum class Pieces {
  kWrites,          // each port Write is one piece
  kWriteDataCalls,  // the chunks of one WriteData call (moreFollows) are one piece
};

// What a call does on a working printer.
struct Outcome {
  int result = QUINTARA_OK;
  std::vector<Bytes> pieces;  // empty: nothing reaches the port
  bool runsOnPrinter = true;  // false: only the handle checks apply
};

// Returns QUINTARA_OK and sends exactly these pieces.
Outcome Sends(std::vector<Bytes> pieces);
// Returns QUINTARA_OK and sends these bytes as one piece.
Outcome Sends(Bytes bytes);
// Returns QUINTARA_OK and sends the bytes of this text as one piece.
Outcome SendsText(std::string_view text);
// Returns `code` and neither writes nor reads anything.
Outcome Refused(int code = QUINTARA_ERROR_ARGUMENT);
// Only the handle checks: for calls whose run on a printer is tested elsewhere.
Outcome HandleChecksOnly();

struct ContractRow {
  std::string name;
  Call call;
  Outcome expected;
};

// The runner behind QUINTARA_CONTRACT_TABLE.
void CheckContractRow(const ContractRow& row, Pieces pieces);
// The row's name as a test name: letters and digits, the rest as '_'.
std::string ContractRowName(const ::testing::TestParamInfo<ContractRow>& info);

// So that a failure message and --gtest_list_tests show the row's name.
void PrintTo(const ContractRow& row, std::ostream* out);

}  // namespace quintara::testing

// One parameterised test, Suite.KeepsItsContract/<row name>, per row that
// `rows_function()` returns.
#define QUINTARA_CONTRACT_TABLE(Suite, rows_function, pieces)                         \
  class Suite : public ::testing::TestWithParam<::quintara::testing::ContractRow> {}; \
  TEST_P(Suite, KeepsItsContract) {                                                   \
    ::quintara::testing::CheckContractRow(GetParam(), pieces);                        \
  }                                                                                   \
  INSTANTIATE_TEST_SUITE_P(Rows, Suite, ::testing::ValuesIn(rows_function()),         \
                           ::quintara::testing::ContractRowName)
