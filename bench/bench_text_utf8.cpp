// Cost of encoding UTF-8 receipt text into the printer's code tables: the
// throughput on long mixed-script text, and on pure ASCII beside PrintText,
// which sends its bytes as they are.
#include <benchmark/benchmark.h>

#include <string>

#include "support/ports.h"

namespace {

using quintara::testing::CountingPort;
using quintara::testing::TestPrinter;

// About `size` bytes of text, cycling through lines in several scripts.
std::string MixedText(std::size_t size) {
  const char* lines[] = {
      "Café – Grüße – Łódź – Привет – €5\n",
      "Ελλάδα İstanbul Ærø São Paulo Žluťoučký\n",
      "Espresso doppio            2 x 3.20     6.40\n",
      "Съешь же ещё этих мягких французских булок\n",
      "Příliš žluťoučký kůň úpěl ďábelské ódy\n",
  };
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) text += lines[i % std::size(lines)];
  return text;
}

std::string AsciiText(std::size_t size) {
  const std::string line = "Espresso doppio            2 x 3.20     6.40\n";
  std::string text;
  while (text.size() < size) text += line;
  return text;
}

// Bytes of UTF-8 taken in per second.
void BM_PrintTextUtf8Mixed(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  const std::string text = MixedText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    int rc = PrintTextUtf8(printer.handle(), text.c_str(), 0, 0);
    benchmark::DoNotOptimize(rc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PrintTextUtf8Mixed)->Arg(4 << 10)->Arg(256 << 10);

void BM_PrintTextUtf8Ascii(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  const std::string text = AsciiText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    int rc = PrintTextUtf8(printer.handle(), text.c_str(), 1, 17);
    benchmark::DoNotOptimize(rc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PrintTextUtf8Ascii)->Arg(45)->Arg(4 << 10);

// The same calls through PrintText, for comparison.
void BM_PrintTextAscii(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  const std::string text = AsciiText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    int rc = PrintText(printer.handle(), text.c_str(), 1, 17);
    benchmark::DoNotOptimize(rc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PrintTextAscii)->Arg(45)->Arg(4 << 10);

}  // namespace

BENCHMARK_MAIN();
