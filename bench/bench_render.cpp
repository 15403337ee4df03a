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

Bytes Label() {
  TestPrinter<ScriptedPort> printer;
  PrinterHandle h = printer.handle();
  int rc = ZPL_StartFormat(h);
  rc |= ZPL_SetPrintWidth(h, 812);
  rc |= ZPL_SetLabelLength(h, 1218);
  rc |= ZPL_GraphicBox(h, 24, 24, 764, 1170, 4, 0);
  rc |= ZPL_GraphicBox(h, 24, 190, 764, 4, 4, 0);
  rc |= ZPL_GraphicCircle(h, 40, 40, 128, 20);
  rc |= ZPL_ScalableFontText(h, 200, 48, '0', 0, 28, 32, u"FROM: Harbour Supplies Ltd");
  rc |= ZPL_ScalableFontText(h, 200, 88, '0', 0, 22, 26, u"Unit 4, Quay Road");
  rc |= ZPL_ScalableFontText(h, 200, 120, '0', 0, 22, 26, u"Portsmouth PO1 3AX");
  rc |= ZPL_Text(h, 56, 230, 0, 0, 40, 48, u"TO: M. Laurent");
  rc |= ZPL_Text(h, 56, 290, 0, 0, 32, 40, u"18 Rue des Docks");
  rc |= ZPL_Text(h, 56, 340, 0, 0, 32, 40, u"76600 Le Havre, France");
  rc |= ZPL_Text_Block(h, 56, 400, 2, 0, 20, 24, 700, 2, u"Leave at the reception desk");
  rc |= ZPL_GraphicBox(h, 56, 470, 700, 90, 90, 0);
  rc |= ZPL_ScalableFontText(h, 250, 488, '0', 0, 56, 60, u"PRIORITY");
  rc |= ZPL_BarCode128(h, 80, 620, 0, 3, 160, 'Y', 'N', 'N', 'A', u"QX1234567890GB");
  rc |= ZPL_QRCode(h, 520, 880, 0, 2, 6, 'M', 0, '7', u"https://track.example/QX1234567890GB");
  rc |= ZPL_ScalableFontText(h, 56, 900, '0', 0, 28, 32, u"Parcel 1 of 1");
  rc |= ZPL_ScalableFontText(h, 56, 950, '0', 0, 28, 32, u"Weight 2.4 kg");
  rc |= ZPL_CodeEan13(h, 56, 1000, 0, 2, 80, 'Y', 'N', u"590123412345");
  rc |= ZPL_DataMatrixBarcode(h, 400, 1000, 0, 6, 200, 0, 0, 6, 1, u"QX1234567890GB");
  rc |= ZPL_GraphicDiagonalLine(h, 600, 1000, 'R', 100, 100, 3);
  rc |= ZPL_SetSerializationField(h, 600, 1120, u"%%%%dddd", u"1", u"LBL0001");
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
