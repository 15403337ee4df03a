// Cost of building and writing ESC/POS commands into a port that only counts.
#include <benchmark/benchmark.h>

#include <string>

#include "support/ports.h"

namespace {

using quintara::testing::CountingPort;
using quintara::testing::TestPrinter;

// Each run of the benchmark makes its own printer, so the port's counters start with it and match
// that run's iteration count.
void BM_PrintText(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  const std::string line = "Espresso doppio            2 x 3.20     6.40\n";
  for (auto _ : state) {
    int rc = PrintText(printer.handle(), line.c_str(), 1, 17);
    benchmark::DoNotOptimize(rc);
  }
  // The port has already summed the bytes of every iteration, so the total is not multiplied by
  // the iteration count.
  state.SetBytesProcessed(static_cast<std::int64_t>(printer.port().bytes));
  state.counters["writes/call"] =
      static_cast<double>(printer.port().calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PrintText);

void BM_PrintBarCode(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  // The benchmark's argument is the length of the bar code text: 12 or 255 digits.
  const std::string text(static_cast<std::size_t>(state.range(0)), '7');
  for (auto _ : state) {
    int rc = PrintBarCode(printer.handle(), 73, text.c_str(), 2, 80, 1, 2);
    benchmark::DoNotOptimize(rc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(printer.port().bytes));
}
BENCHMARK(BM_PrintBarCode)->Arg(12)->Arg(255);

}  // namespace

BENCHMARK_MAIN();
