// Image printing speed: decoding alone, packing decoded pixels into the row
// and column rasters, and the whole PrintImageW into a counting port.
//
// Targets: packing at least 300 million pixels per second; the whole
// PrintImageW within 1.5 x the time of decoding the same file alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/decoded_image.h"
#include "image/raster.h"
#include "quintara.h"
#include "support/image_files.h"
#include "support/ports.h"

namespace {

using quintara::image::ColumnRaster;
using quintara::image::DecodedImage;
using quintara::image::Polarity;
using quintara::image::RowRaster;
namespace qt = quintara::testing;

// A receipt-like picture: a grey gradient with a checkerboard laid over it,
// so about half the pixels print and the decoders see real detail.
std::uint8_t Grey(int x, int y) {
  int v = (x * 3 + y * 5) & 0xFF;
  // The gradient wraps at 256, and flipping the top bit in every other 16 x 16 tile moves its
  // greys by 128, into the other half of the range. At (16, 0) v is 48 and the tile sum is 1, so
  // 48 ^ 0x80 gives 176.
  if (((x / 16) + (y / 16)) & 1) v ^= 0x80;
  return static_cast<std::uint8_t>(v);
}

// Both input files on disk, written once by the constructor and shared by the benchmarks below.
// The constructor has no benchmark state to report an error to, so a failed write aborts the
// process.
struct Files {
  qt::TempDir dir;
  std::string png;   // 576 x 2000, RGBA
  std::string jpeg;  // 2000 x 3000, RGB
  std::u16string pngWide, jpegWide;

  Files() {
    png = dir.File("receipt.png");
    jpeg = dir.File("photo.jpg");
    std::vector<std::uint32_t> argb;
    argb.reserve(576 * 2000);
    for (int y = 0; y < 2000; ++y)
      for (int x = 0; x < 576; ++x) {
        std::uint32_t g = Grey(x, y);
        // Opaque alpha in the top byte and the same grey in all three colours: g = 0x30 becomes
        // 0xFF303030.
        argb.push_back(0xFF000000u | g << 16 | g << 8 | g);
      }
    qt::Bytes rgb;
    rgb.reserve(std::size_t{2000} * 3000 * 3);
    for (int y = 0; y < 3000; ++y)
      for (int x = 0; x < 2000; ++x) rgb.insert(rgb.end(), 3, Grey(x, y));
    if (!qt::WritePng(png, 576, 2000, argb) || !qt::WriteJpeg(jpeg, 2000, 3000, rgb)) std::abort();
    pngWide.assign(png.begin(), png.end());  // the temporary paths are ASCII
    jpegWide.assign(jpeg.begin(), jpeg.end());
  }
};

const Files& TheFiles() {
  // Built on the first call and kept until the process exits. Callers come here before their timed
  // loop, so writing the files does not count in the figures.
  static const Files files;
  return files;
}

const std::string& PathOf(int which) {
  return which == 0 ? TheFiles().png : TheFiles().jpeg;
}

const DecodedImage& Decoded(int which) {
  // The first call decodes both files, whichever one is asked for. TheFiles() is complete before
  // this array is, so it is also destroyed after it.
  static const DecodedImage images[2] = {
      [] {
        DecodedImage image;
        if (quintara::image::DecodeImageFile(TheFiles().png, image) != 0) std::abort();
        return image;
      }(),
      [] {
        DecodedImage image;
        if (quintara::image::DecodeImageFile(TheFiles().jpeg, image) != 0) std::abort();
        return image;
      }()};
  return images[which];
}

void Label(benchmark::State& state, int which) {
  state.SetLabel(which == 0 ? "png 576x2000" : "jpeg 2000x3000");
}

void BM_Decode(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const std::string& path = PathOf(which);
  for (auto _ : state) {
    // A new image in each iteration, so a decode cannot reuse the pixel buffer of the one before
    // it.
    DecodedImage image;
    if (quintara::image::DecodeImageFile(path, image) != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.argb.data());
  }
  // Asked for only after the loop: the first call decodes both files, and that must not be timed.
  const DecodedImage& image = Decoded(which);
  // Pixels decoded in total, 1,152,000 per iteration for the PNG. The 64-bit iteration count
  // stands first, so the whole product is computed in 64 bits.
  state.SetItemsProcessed(state.iterations() * image.width * image.height);
  Label(state, which);
}

void BM_PackRowRaster(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  // Decoded before the loop, so the time below is packing alone.
  const DecodedImage& image = Decoded(which);
  const Polarity polarity = state.range(1) == 0 ? Polarity::kDarkIsOne : Polarity::kLightIsOne;
  for (auto _ : state) {
    RowRaster raster;
    if (quintara::image::PackRowRaster(image, polarity, raster) != 0)
      state.SkipWithError("pack failed");
    benchmark::DoNotOptimize(raster.data.data());
  }
  // items/s here is pixels per second.
  state.SetItemsProcessed(state.iterations() * image.width * image.height);
  Label(state, which);
}

void BM_PackColumnRaster(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const DecodedImage& image = Decoded(which);
  for (auto _ : state) {
    ColumnRaster raster;
    if (quintara::image::PackColumnRaster(image, raster) != 0) state.SkipWithError("pack failed");
    benchmark::DoNotOptimize(raster.data.data());
  }
  state.SetItemsProcessed(state.iterations() * image.width * image.height);
  Label(state, which);
}

void BM_PrintImageW(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const std::u16string& path = which == 0 ? TheFiles().pngWide : TheFiles().jpegWide;
  // One printer serves all iterations, so its byte count keeps adding up and is divided by the
  // iterations at the end to give the bytes of one call.
  qt::TestPrinter<qt::CountingPort> printer;
  for (auto _ : state) {
    if (PrintImageW(printer.handle(), path.c_str(), 0) != 0) state.SkipWithError("print failed");
  }
  const DecodedImage& image = Decoded(which);
  state.SetItemsProcessed(state.iterations() * image.width * image.height);
  state.counters["bytes_sent"] = benchmark::Counter(static_cast<double>(printer.port().bytes) /
                                                    static_cast<double>(state.iterations()));
  Label(state, which);
}

BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// The first argument picks the file, the second the polarity; kLightIsOne is measured on the JPEG
// only.
BENCHMARK(BM_PackRowRaster)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackColumnRaster)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// The arguments mean the same files as in BM_Decode, so the two times can be compared argument by
// argument.
BENCHMARK(BM_PrintImageW)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
