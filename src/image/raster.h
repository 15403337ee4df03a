// 1-bit rasters made from decoded images, shared by every printer language.
//
// A pixel is dark when its alpha is above 30 and red + green + blue is at
// most 382. Two layouts exist:
// - the row raster: rows top to bottom, (width + 7) / 8 bytes per row, the
//   leftmost pixel of each byte in its most significant bit;
// - the column raster: (width + 7) / 8 * 8 columns left to right, each of
//   (height + 7) / 8 bytes top to bottom, the top pixel of each byte in its
//   most significant bit; padding columns and rows stay 0.
// A pixel the decoder could not produce is judged by the last pixel it did
// produce in the layout's scan order (row by row for the row raster, column
// by column for the column raster), opaque black before the first one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/decoded_image.h"

namespace quintara::image {

// What a 1 bit stands for in a row raster.
enum class Polarity {
  kDarkIsOne,   // bit 1 = dark pixel, right padding bits 0
  kLightIsOne,  // bit 1 = light pixel, right padding bits 1
};

// The carried value before the first pixel that was produced: opaque black.
inline constexpr std::uint32_t kInitialCarried = 0xFF000000u;

// The dark-pixel test on one ARGB value.
constexpr bool IsDark(std::uint32_t argb) {
  std::uint32_t alpha = argb >> 24;
  std::uint32_t sum = ((argb >> 16) & 0xFFu) + ((argb >> 8) & 0xFFu) + (argb & 0xFFu);
  return alpha > 30 && sum <= 382;
}

struct RowRaster {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t bytesPerRow = 0;     // (width + 7) / 8
  std::vector<std::uint8_t> data;  // height * bytesPerRow bytes
};

struct ColumnRaster {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t xBytes = 0;          // (width + 7) / 8; the raster has xBytes * 8 columns
  std::size_t yBytes = 0;          // (height + 7) / 8 bytes per column
  std::vector<std::uint8_t> data;  // xBytes * 8 * yBytes bytes
};

// Pack a decoded image. 0, or QUINTARA_ERROR_IMAGE (-5) when the image's pixel
// buffer (or its missing flags) does not match width * height or the raster
// cannot be allocated. `out` is left empty on failure.
int PackRowRaster(const DecodedImage& image, Polarity polarity, RowRaster& out);
int PackColumnRaster(const DecodedImage& image, ColumnRaster& out);

// Decode a file and pack it. `path` is a file-system (UTF-8) path; the UTF-16
// overloads convert the path to UTF-8 first. 0, or QUINTARA_ERROR_IMAGE (-5)
// for a file that is missing or cannot be decoded, and for a decode or raster
// buffer that cannot be allocated (never -4: image callers switch on -5).
int ConvertFileToRowRaster(const std::string& path, Polarity polarity, RowRaster& out);
int ConvertFileToRowRaster(const std::u16string& path, Polarity polarity, RowRaster& out);
int ConvertFileToColumnRaster(const std::string& path, ColumnRaster& out);
int ConvertFileToColumnRaster(const std::u16string& path, ColumnRaster& out);

}  // namespace quintara::image
