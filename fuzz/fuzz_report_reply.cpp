// The diagnostic report reply: arbitrary bytes, arriving in arbitrary pieces,
// read by a whole report query (ZPL_GetPrinterName) into the caller's
// 100-byte value buffer, and the frame functions on their own.
//
// Input: pieces, each a length byte (0-63) and that many bytes; the port
// hands one piece per read, then nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "diagnostics/report_frame.h"
#include "exact_input.h"
#include "quintara.h"
#include "support/ports.h"

// fuzz-link: quintara_fuzz_support

using namespace quintara;

namespace {

constexpr std::size_t kValueBytes = 100;  // what the header asks callers for
constexpr std::size_t kLinePrefix = sizeof "ReadAndParse9: " - 1;

// The one line a failed query prints holds at most the bytes the reply buffer
// holds (and stops at a zero byte).
void CheckLine(int, const char* line, void*) {
  if (std::strlen(line) > kLinePrefix + kReportReplyCapacity + 1) std::abort();
}

void CheckFrame(std::span<const std::uint8_t> held) {
  const bool complete = ReportReplyComplete(held);
  if (complete && (held.size() <= 10 || held[held.size() - 1] != '\n')) std::abort();
  const auto value = ReportValue(held);
  if (!value) return;
  // The value lies inside what was held, after its length field.
  const std::uint8_t* begin = value->data();
  if (begin < held.data() + 15 || begin + value->size() > held.data() + held.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetDiagnosticHandler(CheckLine, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::ExactBytes whole({data, size});
  CheckFrame(whole.span());

  quintara::testing::TestPrinter<quintara::testing::ScriptedPort> printer;
  for (std::size_t at = 0; at < size;) {
    const std::size_t wanted = data[at++] % 64;
    const std::size_t length = std::min(wanted, size - at);
    printer.port().Queue(quintara::testing::Bytes(data + at, data + at + length));
    at += length;
  }
  fuzzing::ExactBuffer<char> value(kValueBytes);
  std::memset(value.data(), 0, kValueBytes);
  const int result = ZPL_GetPrinterName(printer.handle(), value.data());
  if (result != QUINTARA_OK && result != QUINTARA_ERROR_NO_REPLY) std::abort();
  if (printer.port().readCalls > 10) std::abort();  // at most ten reads
  return 0;
}
