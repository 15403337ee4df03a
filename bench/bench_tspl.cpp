// Cost of building and writing TSPL commands into a port that only counts.
#include <benchmark/benchmark.h>

#include <string>

#include "support/ports.h"

namespace {

using quintara::testing::CountingPort;
using quintara::testing::TestPrinter;

void Report(benchmark::State& state, const TestPrinter<CountingPort>& printer) {
  state.SetBytesProcessed(static_cast<std::int64_t>(printer.port().bytes));
  state.counters["writes/call"] =
      static_cast<double>(printer.port().calls) / static_cast<double>(state.iterations());
}

// Three writes: head, content, closing quote.
void BM_TsplText(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  const std::string content(static_cast<std::size_t>(state.range(0)), 'A');
  for (auto _ : state) {
    int rc = TSPL_Text(printer.handle(), 120, 340, "TSS24.BF2", content.c_str(), 90, 1, 1, 1);
    benchmark::DoNotOptimize(rc);
  }
  Report(state, printer);
}
BENCHMARK(BM_TsplText)->Arg(20)->Arg(1000);

// One line of up to 150 bytes of content, formatted into its 200-byte buffer.
void BM_TsplBarCode(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  const std::string content(static_cast<std::size_t>(state.range(0)), '7');
  for (auto _ : state) {
    int rc = TSPL_BarCode(printer.handle(), 32, 250, 0, content.c_str(), 100, 2, 0, 2, 4);
    benchmark::DoNotOptimize(rc);
  }
  Report(state, printer);
}
BENCHMARK(BM_TsplBarCode)->Arg(12)->Arg(150);

// A line longer than its buffer is formatted again to its own length.
void BM_TsplBarCodeLongerThanItsBuffer(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  const std::string content(150, '7');
  for (auto _ : state) {
    int rc = TSPL_BarCode(printer.handle(), -1000000000, -1000000000, 30, content.c_str(),
                          -1000000000, 1, 3, -1000000000, -1000000000);
    benchmark::DoNotOptimize(rc);
  }
  Report(state, printer);
}
BENCHMARK(BM_TsplBarCodeLongerThanItsBuffer);

}  // namespace

BENCHMARK_MAIN();
