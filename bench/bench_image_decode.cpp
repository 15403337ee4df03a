// Decode time of the image sizes the printers see: a receipt-width PNG
// (576 x 2000) and a large photo-like JPEG (2000 x 3000), both made here at
// start-up, decoded from memory and from a file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "image/decoded_image.h"
#include "quintara.h"
#include "support/image_files.h"

namespace {

using quintara::testing::Bytes;

// Each picture is held as encoded bytes and written to a file from those same bytes, so the memory
// and file benchmarks decode identical input.
struct Inputs {
  quintara::testing::TempDir dir;
  Bytes png, jpeg;
  std::string pngPath, jpegPath;

  Inputs() {
    // Receipt-like: white paper, dark text bands and a grey logo gradient.
    std::vector<std::uint32_t> receipt;
    receipt.reserve(576 * 2000);
    for (int y = 0; y < 2000; ++y)
      for (int x = 0; x < 576; ++x) {
        std::uint32_t v = 0xFF;
        // Text covers 24 of every 40 rows. Every fifth 6-pixel cell stays white, and the last test
        // darkens 6 of 11 pixels: (8, 0) is in cell 1 and 56 % 11 = 1, so it is dark.
        if (y % 40 < 24 && (x / 6 + y / 40) % 5 != 0 && ((x * 7 + y * 3) % 11) < 6) v = 0x10;
        // The logo replaces any text in the top 300 rows. With x + y at most 874, the value peaks
        // at 874 * 255 / 876 = 254 and fits a byte.
        if (y < 300) v = static_cast<std::uint32_t>((x + y) * 255 / 876);
        receipt.push_back(0xFF000000u | v << 16 | v << 8 | v);
      }
    png = quintara::testing::EncodePng(576, 2000, receipt);
    // Photo-like: smooth colour gradients with some texture.
    Bytes photo;
    photo.reserve(2000 * 3000 * 3);
    // A fixed seed gives the same noise, and so the same picture, on every run.
    std::uint32_t state = 1;
    for (int y = 0; y < 3000; ++y)
      for (int x = 0; x < 2000; ++x) {
        state = state * 1103515245u + 12345u;
        // The top four bits give noise of 0 to 15. The first step yields 1103527590, so the first
        // pixel's noise is 4.
        const int noise = static_cast<int>(state >> 28);
        // The mask lets bright values wrap to dark ones: at x = 1999, 254 + 15 = 269 becomes 13.
        photo.push_back(static_cast<std::uint8_t>((x * 255 / 2000 + noise) & 0xFF));
        photo.push_back(static_cast<std::uint8_t>((y * 255 / 3000 + noise) & 0xFF));
        photo.push_back(static_cast<std::uint8_t>(((x + y) * 255 / 5000) & 0xFF));
      }
    jpeg =
        quintara::testing::EncodeJpeg(2000, 3000, photo, {quintara::testing::JpegColor::Rgb, 85});
    pngPath = dir.File("receipt.png");
    jpegPath = dir.File("photo.jpg");
    quintara::testing::WriteFileBytes(pngPath, png);
    quintara::testing::WriteFileBytes(jpegPath, jpeg);
  }
};

const Inputs& Get() {
  // Made on first use; the callers fetch it as an argument, before the timed loop starts.
  static const Inputs inputs;
  return inputs;
}

void DecodeBytes(benchmark::State& state, const Bytes& bytes, std::int64_t pixels) {
  if (bytes.empty()) {
    state.SkipWithError("the input could not be made");
    return;
  }
  for (auto _ : state) {
    quintara::image::DecodedImage image;
    if (quintara::image::DecodeImageBytes(bytes, image) != QUINTARA_OK) {
      state.SkipWithError("decode failed");
      // SkipWithError does not leave the loop by itself, hence the break.
      break;
    }
    benchmark::DoNotOptimize(image.argb.data());
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void DecodeFile(benchmark::State& state, const std::string& path, std::int64_t pixels) {
  for (auto _ : state) {
    quintara::image::DecodedImage image;
    if (quintara::image::DecodeImageFile(path, image) != QUINTARA_OK) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(image.argb.data());
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_DecodePng576x2000(benchmark::State& state) {
  DecodeBytes(state, Get().png, 576 * 2000);
}
void BM_DecodeJpeg2000x3000(benchmark::State& state) {
  DecodeBytes(state, Get().jpeg, 2000 * 3000);
}
void BM_DecodePngFile576x2000(benchmark::State& state) {
  DecodeFile(state, Get().pngPath, 576 * 2000);
}
void BM_DecodeJpegFile2000x3000(benchmark::State& state) {
  DecodeFile(state, Get().jpegPath, 2000 * 3000);
}

BENCHMARK(BM_DecodePng576x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg2000x3000)->Unit(benchmark::kMillisecond);
// Set against the in-memory runs, these show what going through a file adds.
BENCHMARK(BM_DecodePngFile576x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpegFile2000x3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
