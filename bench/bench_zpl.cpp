// Cost of a whole ZPL label: 20 fields (text, barcodes, shapes) and its
// settings, built and written into a port that only counts. Reported per
// label, in microseconds.
#include <benchmark/benchmark.h>

#include "support/ports.h"

namespace {

using quintara::testing::CountingPort;
using quintara::testing::TestPrinter;

// A shipping label: format, two settings, 20 fields (4 shapes and a line,
// 10 texts, 4 barcodes, a serialized field), quantity, end.
int Label(PrinterHandle h) {
  // Results are ORed together, so every call is made even after one fails, and the sum is 0 only
  // if all returned 0. A non-zero value shows that something failed but not which error: -1 and -2
  // combine to -1.
  int rc = ZPL_StartFormat(h);
  // 812 by 1218 dots is 4 by 6 inches at 203 dpi; the positions below are in these dots.
  rc |= ZPL_SetPrintWidth(h, 812);
  rc |= ZPL_SetLabelLength(h, 1218);
  // The frame leaves 24 dots free on every side: 24 + 764 is 788 of 812, and 24 + 1170 is 1194 of
  // 1218.
  rc |= ZPL_GraphicBox(h, 24, 24, 764, 1170, 4, 0);
  // A box as high as its line is thick comes out as a solid rule.
  rc |= ZPL_GraphicBox(h, 24, 190, 764, 4, 4, 0);
  rc |= ZPL_GraphicCircle(h, 40, 40, 128, 20);
  rc |= ZPL_ScalableFontText(h, 200, 48, '0', 0, 28, 32, u"FROM: Harbour Supplies Ltd");
  rc |= ZPL_ScalableFontText(h, 200, 88, '0', 0, 22, 26, u"Unit 4, Quay Road");
  rc |= ZPL_ScalableFontText(h, 200, 120, '0', 0, 22, 26, u"Portsmouth PO1 3AX");
  rc |= ZPL_Text(h, 56, 230, 0, 0, 40, 48, u"TO: M. Laurent");
  rc |= ZPL_Text(h, 56, 290, 0, 0, 32, 40, u"18 Rue des Docks");
  rc |= ZPL_Text(h, 56, 340, 0, 0, 32, 40, u"76600 Le Havre, France");
  rc |= ZPL_Text_Block(h, 56, 400, 2, 0, 20, 24, 700, 2, u"Leave at the reception desk");
  // Thickness equal to the height fills this box completely.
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
  rc |= ZPL_SetPrintQuantity(h, 1, 0, 0, 'N');
  // The end of the format must come last, since ZPL takes the fields between start and end as one
  // label.
  rc |= ZPL_EndFormat(h);
  return rc;
}

void BM_ZplLabel(benchmark::State& state) {
  TestPrinter<CountingPort> printer;
  for (auto _ : state) {
    int rc = Label(printer.handle());
    benchmark::DoNotOptimize(rc);
    // A label with a failed call would send different bytes, so its time is discarded instead of
    // reported.
    if (rc != 0) {
      state.SkipWithError("a call of the label failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(printer.port().bytes));
  // The printer lives for one run, so dividing its totals by that run's iterations gives the
  // figures for a single label.
  state.counters["writes/label"] =
      static_cast<double>(printer.port().calls) / static_cast<double>(state.iterations());
  state.counters["bytes/label"] =
      static_cast<double>(printer.port().bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ZplLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
