// A decoded image as the raster conversion sees it: width, height and one
// ARGB value per pixel (alpha in bits 24-31, then red, green, blue).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quintara::image {

// Images beyond these are refused from their header, before any allocation.
inline constexpr std::uint32_t kMaxSide = 65535;
inline constexpr std::size_t kMaxDecodedBytes = std::size_t{256} << 20;

struct DecodedImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // width * height pixels, rows top to bottom, each row left to right.
  std::vector<std::uint32_t> argb;
  // Empty, or one flag per pixel in the same order: 1 where the decoder could
  // not produce the pixel (the conversion then judges it by the last value
  // it did produce).
  std::vector<std::uint8_t> missing;
};

// Decodes PNG, JPEG, GIF (first frame) or BMP, chosen by the content. Returns
// 0, QUINTARA_ERROR_IMAGE (-5) for a missing, unreadable, truncated, corrupt
// or oversized file, or QUINTARA_ERROR_NO_MEMORY (-4). `out` is left empty on
// failure.
int DecodeImageBytes(std::span<const std::uint8_t> bytes, DecodedImage& out);
// Reads the file (a UTF-8 / file-system path) and decodes it. A path that
// names no regular file (a FIFO, a device, a directory) is -5 at once.
int DecodeImageFile(const std::string& path, DecodedImage& out);

}  // namespace quintara::image
