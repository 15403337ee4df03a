// Cost of a print preview: a 4 x 6 inch ZPL label of 20 fields at 203 dpi
// (text, barcodes, a QR code and a Data Matrix, shapes), made with the
// library's exports, and a 576 x 2000 dot raster receipt as the library's
// image function sends it (GS v 0 bands of 24 rows). Reported per render in
// milliseconds; the targets are 20 ms for the label and 10 ms for the
// receipt.
//
// Then the hostile jobs of every language (tests/render/hostile_jobs.h):
// thousands of full-page fills, text blocks of thousands of lines, which
// the page's drawing budget and the cutting of text at the page's edges
// keep within bounds. The targets: at most 5 s and 400 MB each (in practice
// well under a second). Each reports, beside its time, the largest heap the
// render held at once ("peak MB", counted by the allocation functions
// below) and the process's peak resident size ("maxrss MB", the job's own
// when it runs alone: --benchmark_filter=BM_Hostile/NAME$).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <quintara/render.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "render/hostile_jobs.h"
#include "support/ports.h"

// Every allocation through operator new is counted: the bytes held now and
// the most held since the last reset. (Zint and FreeType allocate with
// malloc; what they hold is small and not counted.)
namespace {
std::atomic<std::size_t> heldBytes{0}, peakBytes{0};

void* Counted(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now =
      heldBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return p;
}
void Uncounted(void* p) {
  if (p == nullptr) return;
  heldBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  return Counted(size);
}
void* operator new[](std::size_t size) {
  return Counted(size);
}
void operator delete(void* p) noexcept {
  Uncounted(p);
}
void operator delete[](void* p) noexcept {
  Uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Uncounted(p);
}

namespace {

using quintara::testing::Bytes;
using quintara::testing::ScriptedPort;
using quintara::testing::TestPrinter;

// The fields of the label: 4 shapes, 11 texts, 5 symbols.
struct Text {
  int x, y, width, height;
  const char16_t* text;
};
constexpr Text kTexts[] = {
    {200, 48, 28, 32, u"FROM: Harbour Supplies Ltd"},
    {200, 88, 22, 26, u"Unit 4, Quay Road"},
    {200, 120, 22, 26, u"Portsmouth PO1 3AX"},
    {56, 230, 40, 48, u"TO: M. Laurent"},
    {56, 290, 34, 40, u"18 Rue des Docks"},
    {56, 340, 34, 40, u"76600 Le Havre"},
    {56, 390, 34, 40, u"FRANCE"},
    {250, 488, 56, 60, u"PRIORITY"},
    {56, 900, 28, 32, u"Parcel 1 of 1"},
    {56, 950, 28, 32, u"Weight 2.4 kg"},
    {56, 1120, 20, 24, u"Leave at the reception desk"},
};

Bytes Label() {
  TestPrinter<ScriptedPort> printer;
  PrinterHandle h = printer.handle();
  int rc = ZPL_StartFormat(h) | ZPL_SetPrintWidth(h, 812) | ZPL_SetLabelLength(h, 1218);
  rc |= ZPL_GraphicBox(h, 24, 24, 764, 1170, 4, 0) | ZPL_GraphicBox(h, 24, 190, 764, 4, 4, 0);
  rc |= ZPL_GraphicCircle(h, 40, 40, 128, 20) |
        ZPL_GraphicDiagonalLine(h, 600, 1000, 'R', 100, 100, 3);
  for (const Text& t : kTexts)
    rc |= ZPL_ScalableFontText(h, t.x, t.y, '0', 0, t.width, t.height, t.text);
  rc |= ZPL_BarCode128(h, 80, 620, 0, 3, 160, 'Y', 'N', 'N', 'A', u"QX1234567890GB");
  rc |= ZPL_QRCode(h, 520, 880, 0, 2, 6, 'M', 0, '7', u"https://track.example/QX1234567890GB");
  rc |= ZPL_CodeEan13(h, 56, 1000, 0, 2, 80, 'Y', 'N', u"590123412345");
  rc |= ZPL_DataMatrixBarcode(h, 400, 1000, 0, 6, 200, 0, 0, 6, 1, u"QX1234567890GB");
  rc |= ZPL_Pdf417(h, 520, 1120, 0, 2, 6, 3, 4, 0, 'N', u"QX1234567890GB");
  rc |= ZPL_EndFormat(h);
  return rc == 0 ? printer.port().Joined() : Bytes();
}

// 576 x 2000 dots of a test pattern in bands of 24 rows, then a cut.
Bytes RasterReceipt() {
  constexpr int kBytesPerRow = 72, kRows = 2000;
  Bytes job;
  for (int top = 0; top < kRows; top += 24) {
    const int rows = std::min(24, kRows - top);
    const std::uint8_t head[] = {
        0x1D, 'v', '0', 0, kBytesPerRow, 0, static_cast<std::uint8_t>(rows), 0};
    job.insert(job.end(), head, head + sizeof head);
    for (int y = top; y < top + rows; ++y)
      for (int b = 0; b < kBytesPerRow; ++b)
        job.push_back(static_cast<std::uint8_t>((y * 7 + b * 13) & 0xFF));
  }
  job.insert(job.end(), {0x1D, 'V', 1});
  return job;
}

void Render(benchmark::State& state, const Bytes& job, quintara::render::Language language) {
  if (job.empty()) {
    state.SkipWithError("the job could not be made");
    return;
  }
  std::size_t dots = 0;
  for (auto _ : state) {
    const quintara::render::Result result = quintara::render::Render(job, language);
    if (!result.error.empty() || result.pages.size() != 1 || result.noteCount != 0) {
      state.SkipWithError(
          ("the job did not render cleanly: " + quintara::render::Summary(result)).c_str());
      break;
    }
    dots = static_cast<std::size_t>(result.pages[0].width) *
           static_cast<std::size_t>(result.pages[0].height);
    benchmark::DoNotOptimize(result.pages[0].bits.data());
  }
  state.counters["dots/page"] = static_cast<double>(dots);
  state.SetBytesProcessed(static_cast<std::int64_t>(job.size()) * state.iterations());
}

void BM_RenderZplLabel20Fields(benchmark::State& state) {
  static const Bytes job = Label();
  Render(state, job, quintara::render::Language::kZpl);
}
BENCHMARK(BM_RenderZplLabel20Fields)->Unit(benchmark::kMillisecond);

void BM_RenderRasterReceipt576x2000(benchmark::State& state) {
  static const Bytes job = RasterReceipt();
  Render(state, job, quintara::render::Language::kEscPos);
}
BENCHMARK(BM_RenderRasterReceipt576x2000)->Unit(benchmark::kMillisecond);

// A hostile job: its time per render, the heap it peaked at, what it gave.
void Hostile(benchmark::State& state, const quintara::testing::render::HostileJob& job) {
  std::size_t peak = 0;
  quintara::render::Result result;
  for (auto _ : state) {
    peakBytes.store(heldBytes.load());
    const std::size_t before = heldBytes.load();
    result = quintara::render::Render(job.job, job.language);
    peak = std::max(peak, peakBytes.load() - before);
    benchmark::DoNotOptimize(result.pages.data());
  }
  bool budget = false;
  for (const quintara::render::Note& note : result.notes)
    budget = budget || note.reason.find("budget") != std::string::npos;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["maxrss MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["input KB"] = static_cast<double>(job.job.size()) / 1024;
  state.counters["pages"] = static_cast<double>(result.pages.size());
  state.counters["budget note"] = budget ? 1 : 0;
  if (!result.error.empty()) state.SkipWithError(("render error: " + result.error).c_str());
}

const bool registered = [] {
  for (const auto& job : quintara::testing::render::ManyPageHostileJobs())
    benchmark::RegisterBenchmark((std::string("BM_Hostile/") + job.name).c_str(),
                                 [job](benchmark::State& state) { Hostile(state, job); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  const auto usual = quintara::testing::render::HostileJobs(2000);
  for (int fills : {2000, 8000}) {
    const auto jobs = quintara::testing::render::HostileJobs(fills);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      const auto& job = jobs[i];
      if (fills != 2000 && job.job == usual[i].job) continue;  // the same job whatever the fills
      const std::string name =
          std::string("BM_Hostile/") + job.name + (fills == 2000 ? "" : "/8000");
      benchmark::RegisterBenchmark(name.c_str(),
                                   [job](benchmark::State& state) { Hostile(state, job); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
