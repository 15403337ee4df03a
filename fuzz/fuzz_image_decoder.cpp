// Feeds arbitrary bytes to the image decoders (PNG, JPEG, GIF, BMP, chosen by
// the content). Each input is copied into a heap buffer of exactly its size,
// so any read past its end is caught.
#include <cstdint>
#include <cstdlib>

#include "exact_input.h"
#include "image/decoded_image.h"
#include "quintara.h"

// fuzz-options: -max_len=65536

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quintara::fuzzing::ExactBytes copy({data, size});
  quintara::image::DecodedImage image;
  const int result = quintara::image::DecodeImageBytes(copy.span(), image);
  const std::size_t pixels = std::size_t{image.width} * image.height;
  if (result == QUINTARA_OK) {
    // The decoded image must be as large as it says.
    if (image.argb.size() != pixels) std::abort();
    if (!image.missing.empty() && image.missing.size() != pixels) std::abort();
    // Read every pixel, so uninitialised or out-of-range values would show.
    std::uint32_t sum = 0;
    for (std::uint32_t v : image.argb) sum += v;
    for (std::uint8_t m : image.missing) {
      if (m > 1) std::abort();
    }
    volatile std::uint32_t sink = sum;
    (void)sink;
  } else {
    if (result != QUINTARA_ERROR_IMAGE && result != QUINTARA_ERROR_NO_MEMORY) std::abort();
    if (!image.argb.empty() || !image.missing.empty() || image.width || image.height) std::abort();
  }
  return 0;
}
