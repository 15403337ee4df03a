// Cost of the foundation every command goes through: WriteData's chunking,
// handle validation against the registry, and the narrow code-page
// conversion of text arguments.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/text_convert.h"
#include "quintara.h"
#include "support/ports.h"

namespace {

using quintara::testing::CountingPort;
using quintara::testing::TestPrinter;

// 1 MiB through WriteData into a port that only counts: 4096 Writes of 256 bytes.
void BM_WriteData1MiB(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  const std::vector<std::uint8_t> data(1 << 20, 0x55);
  for (auto _ : state) {
    int result = WriteData(printer.handle(), data.data(), static_cast<int>(data.size()));
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(data.size()));
  state.counters["writes/call"] =
      static_cast<double>(printer.port().calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriteData1MiB);

// WriteData of one byte on the n-th of 100 live handles: the registry search
// plus one port Write. Argument 0 is a handle that is not registered (a full
// search, then -2).
void BM_HandleValidation100(benchmark::State& state) {
  std::vector<std::unique_ptr<TestPrinter<CountingPort>>> printers;
  for (int i = 0; i < 100; ++i) printers.push_back(std::make_unique<TestPrinter<CountingPort>>());
  const int position = static_cast<int>(state.range(0));
  PrinterHandle target = position > 0 ? printers[static_cast<std::size_t>(position - 1)]->handle()
                                      : quintara::testing::UnknownHandle();
  const std::uint8_t byte = 0x1B;
  for (auto _ : state) {
    int result = WriteData(target, &byte, 1);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_HandleValidation100)->Arg(1)->Arg(100)->Arg(0);

// A short text argument (a label field) into a single-byte and a
// double-byte code page.
void BM_WideToAnsi(benchmark::State& state, const char* page) {
  SetAnsiCodePage(page);
  const std::u16string text = u"Order 10042 \u00E9\u4E2D";
  for (auto _ : state) {
    std::string narrow = quintara::WideToAnsi(text);
    benchmark::DoNotOptimize(narrow);
  }
  SetAnsiCodePage(nullptr);
}
BENCHMARK_CAPTURE(BM_WideToAnsi, cp1252, "CP1252");
BENCHMARK_CAPTURE(BM_WideToAnsi, gb18030, "GB18030");

}  // namespace

BENCHMARK_MAIN();
