// PNG through libpng: every colour type and bit depth is turned into 8-bit
// samples with alpha by libpng's own transforms and read straight into the
// ARGB buffer.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>

#include "image/image_formats.h"
#include "quintara.h"

namespace quintara::image::detail {

namespace {

struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

void ReadFromMemory(png_structp png, png_bytep target, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->size - source->at) png_error(png, "truncated");
  std::memcpy(target, source->data + source->at, length);
  source->at += length;
}

void OnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// All state the decode touches after setjmp lives here, outside the frame
// that calls setjmp, so nothing is lost or left undestroyed by a longjmp.
struct PngJob {
  PngSource source;
  DecodedImage* out;
  png_structp png;
  png_infop info;
  int result;
};

void SetTransforms(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  // Palettes to RGB, grey below 8 bits to 8, tRNS to an alpha channel.
  png_set_expand(png);
#ifdef PNG_READ_SCALE_16_TO_8_SUPPORTED
  png_set_scale_16(png);
#else
  png_set_strip_16(png);
#endif
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  // In memory each pixel must read as one native 32-bit ARGB word.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    png_set_add_alpha(png, 0xFF, PNG_FILLER_BEFORE);
    png_set_swap_alpha(png);
  }
}

// Owns no C++ object with a destructor: libpng's errors longjmp back here.
void RunPng(PngJob& job) {
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (job.png == nullptr) {
    job.result = QUINTARA_ERROR_NO_MEMORY;
    return;
  }
  job.info = png_create_info_struct(job.png);
  if (job.info == nullptr) {
    job.result = QUINTARA_ERROR_NO_MEMORY;
    return;
  }
  if (setjmp(png_jmpbuf(job.png))) {
    if (job.result == QUINTARA_OK) job.result = QUINTARA_ERROR_IMAGE;
    return;
  }
  png_set_read_fn(job.png, &job.source, ReadFromMemory);
  // libpng itself refuses larger images before allocating for them.
  png_set_user_limits(job.png, kMaxSide, kMaxSide);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // Let mutated inputs reach the pixel code instead of failing checksums.
  png_set_crc_action(job.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(job.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
  png_read_info(job.png, job.info);
  const png_uint_32 width = png_get_image_width(job.png, job.info);
  const png_uint_32 height = png_get_image_height(job.png, job.info);
  if (!SizeAllowed(width, height, false)) {
    job.result = QUINTARA_ERROR_IMAGE;
    return;
  }
  SetTransforms(job.png, job.info);
  const int passes = png_set_interlace_handling(job.png);
  png_read_update_info(job.png, job.info);
  if (png_get_rowbytes(job.png, job.info) != std::size_t{width} * 4) {
    job.result = QUINTARA_ERROR_IMAGE;
    return;
  }
  job.result = AllocateImage(*job.out, width, height, 0, false);
  if (job.result != QUINTARA_OK) return;
  // With interlace handling each pass fills in its own pixels of the rows,
  // so every row is read once per pass into its final place.
  auto* pixels = reinterpret_cast<png_bytep>(job.out->argb.data());
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(job.png, pixels + std::size_t{y} * width * 4, nullptr);
  job.result = QUINTARA_OK;
}

}  // namespace

int DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& out) {
  PngJob job{{bytes.data(), bytes.size(), 0}, &out, nullptr, nullptr, QUINTARA_OK};
  RunPng(job);
  png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
  return job.result;
}

}  // namespace quintara::image::detail
