// Cost of a print preview: a 4 x 6 inch ZPL label of 20 fields at 203 dpi
// (text, barcodes, a QR code and a Data Matrix, shapes), made with the
// library's exports, and a 576 x 2000 dot raster receipt as the library's
// image function sends it (GS v 0 bands of 24 rows). Reported per render in
// milliseconds; the targets are 20 ms for the label and 10 ms for the
// receipt.
#include <benchmark/benchmark.h>
#include <quintara/render.h>

#include "support/ports.h"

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
    {200, 48, 28, 32, u"FROM: Harbour Supplies Ltd"}, {200, 88, 22, 26, u"Unit 4, Quay Road"},
    {200, 120, 22, 26, u"Portsmouth PO1 3AX"},          {56, 230, 40, 48, u"TO: M. Laurent"},
    {56, 290, 34, 40, u"18 Rue des Docks"},             {56, 340, 34, 40, u"76600 Le Havre"},
    {56, 390, 34, 40, u"FRANCE"},                       {250, 488, 56, 60, u"PRIORITY"},
    {56, 900, 28, 32, u"Parcel 1 of 1"},                {56, 950, 28, 32, u"Weight 2.4 kg"},
    {56, 1120, 20, 24, u"Leave at the reception desk"},
};

Bytes Label() {
  TestPrinter<ScriptedPort> printer;
  PrinterHandle h = printer.handle();
  int rc = ZPL_StartFormat(h) | ZPL_SetPrintWidth(h, 812) | ZPL_SetLabelLength(h, 1218);
  rc |= ZPL_GraphicBox(h, 24, 24, 764, 1170, 4, 0) | ZPL_GraphicBox(h, 24, 190, 764, 4, 4, 0);
  rc |= ZPL_GraphicCircle(h, 40, 40, 128, 20) | ZPL_GraphicDiagonalLine(h, 600, 1000, 'R', 100, 100, 3);
  for (const Text& t : kTexts) rc |= ZPL_ScalableFontText(h, t.x, t.y, '0', 0, t.width, t.height, t.text);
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
    const std::uint8_t head[] = {0x1D, 'v', '0', 0, kBytesPerRow, 0, static_cast<std::uint8_t>(rows), 0};
    job.insert(job.end(), head, head + sizeof head);
    for (int y = top; y < top + rows; ++y)
      for (int b = 0; b < kBytesPerRow; ++b) job.push_back(static_cast<std::uint8_t>((y * 7 + b * 13) & 0xFF));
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
      state.SkipWithError(("the job did not render cleanly: " + quintara::render::Summary(result)).c_str());
      break;
    }
    dots = static_cast<std::size_t>(result.pages[0].width) * static_cast<std::size_t>(result.pages[0].height);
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

}  // namespace

BENCHMARK_MAIN();
