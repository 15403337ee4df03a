#include "image/raster.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/text_convert.h"
#include "quintara.h"

namespace quintara::image {
namespace {

// 1 for a dark pixel, else 0, without branches so the packing loops vectorise.
inline std::uint32_t DarkBit(std::uint32_t argb) {
  std::uint32_t alpha = argb >> 24;
  std::uint32_t sum = ((argb >> 16) & 0xFFu) + ((argb >> 8) & 0xFFu) + (argb & 0xFFu);
  return static_cast<std::uint32_t>(alpha > 30) & static_cast<std::uint32_t>(sum <= 382);
}

// Eight pixels into one byte, the first in the most significant bit: the
// eight tests go into flag bytes (a fixed-length loop the compiler turns into
// vector compares), gathered into bits with one multiplication.
inline std::uint8_t PackEight(const std::uint32_t* pixels) {
  std::uint8_t flags[8];
  for (int k = 0; k < 8; ++k) flags[k] = static_cast<std::uint8_t>(DarkBit(pixels[k]));
  std::uint64_t word;
  std::memcpy(&word, flags, 8);
  // The multiplication expects the first flag in the lowest byte.
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return static_cast<std::uint8_t>((word * 0x8040201008040201ull) >> 56);
}

// One row of `width` pixels into (width + 7) / 8 bytes, bit 1 = dark, the
// padding bits of the last byte 0.
inline void PackRow(const std::uint32_t* pixels, std::size_t width, std::uint8_t* out) {
  std::size_t full = width / 8;
  for (std::size_t b = 0; b < full; ++b) out[b] = PackEight(pixels + b * 8);
  std::size_t rest = width % 8;
  if (rest != 0) {
    std::uint32_t value = 0;
    const std::uint32_t* tail = pixels + full * 8;
    for (std::size_t k = 0; k < rest; ++k) value |= DarkBit(tail[k]) << (7 - k);
    out[full] = static_cast<std::uint8_t>(value);
  }
}

// Transposes an 8 x 8 bit matrix held as bit 8 * r + c.
inline std::uint64_t Transpose8x8(std::uint64_t x) {
  std::uint64_t t;
  t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x = x ^ t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x = x ^ t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  x = x ^ t ^ (t << 28);
  return x;
}

bool Consistent(const DecodedImage& image) {
  std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  return image.argb.size() == pixels && (image.missing.empty() || image.missing.size() == pixels);
}

bool AnyMissing(const DecodedImage& image) {
  return std::find_if(image.missing.begin(), image.missing.end(),
                      [](std::uint8_t flag) { return flag != 0; }) != image.missing.end();
}

void PackRows(const DecodedImage& image, Polarity polarity, RowRaster& out) {
  const std::size_t width = image.width;
  const std::uint32_t* pixels = image.argb.data();
  const bool resolve = AnyMissing(image);
  // Rows with missing pixels are packed from a copy in which each missing
  // pixel holds the carried value; the row scan order is the buffer order,
  // so the carried value simply runs on from row to row.
  std::vector<std::uint32_t> resolved(resolve ? width : 0);
  std::uint32_t carried = kInitialCarried;
  const std::uint8_t flip = polarity == Polarity::kLightIsOne ? 0xFF : 0x00;
  for (std::size_t y = 0; y < image.height; ++y) {
    const std::uint32_t* row = pixels + y * width;
    if (resolve) {
      const std::uint8_t* missing = image.missing.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) {
        if (missing[x] == 0) carried = row[x];
        resolved[x] = carried;
      }
      row = resolved.data();
    }
    std::uint8_t* dest = out.data.data() + y * out.bytesPerRow;
    PackRow(row, width, dest);
    // Inverting the whole row also turns the right padding bits to 1.
    if (flip != 0)
      for (std::size_t b = 0; b < out.bytesPerRow; ++b) dest[b] ^= flip;
  }
}

// The usual case: every pixel was decoded. Eight rows at a time are packed
// as row bits, then each 8 x 8 block is transposed into eight column bytes.
void PackColumnsDecoded(const DecodedImage& image, ColumnRaster& out) {
  const std::size_t width = image.width;
  const std::size_t height = image.height;
  const std::size_t xBytes = out.xBytes;
  const std::size_t yBytes = out.yBytes;
  std::vector<std::uint8_t> rows(8 * xBytes);
  for (std::size_t yb = 0; yb < yBytes; ++yb) {
    std::size_t first = yb * 8;
    std::size_t count = std::min<std::size_t>(8, height - first);
    std::fill(rows.begin(), rows.end(), 0);  // rows below the image stay 0
    for (std::size_t k = 0; k < count; ++k)
      PackRow(image.argb.data() + (first + k) * width, width, rows.data() + k * xBytes);
    for (std::size_t xb = 0; xb < xBytes; ++xb) {
      // Row k (0 = top) goes to the byte 7 - k: bit 8 * (7 - k) + (7 - column).
      std::uint64_t block = 0;
      for (std::size_t k = 0; k < 8; ++k)
        block |= static_cast<std::uint64_t>(rows[k * xBytes + xb]) << (8 * (7 - k));
      block = Transpose8x8(block);
      // Now column j sits in byte 7 - j with the top row in its high bit.
      std::uint8_t* dest = out.data.data() + xb * 8 * yBytes + yb;
      for (std::size_t j = 0; j < 8; ++j)
        dest[j * yBytes] = static_cast<std::uint8_t>(block >> (8 * (7 - j)));
    }
  }
}

// Some pixels are missing: the carried value follows the column scan order
// (columns left to right, each top to bottom), so the pixels are visited in
// that order one by one.
void PackColumnsCarried(const DecodedImage& image, ColumnRaster& out) {
  const std::size_t width = image.width;
  const std::size_t height = image.height;
  std::uint32_t carried = kInitialCarried;
  for (std::size_t x = 0; x < width; ++x) {
    std::uint8_t* column = out.data.data() + x * out.yBytes;
    for (std::size_t y = 0; y < height; ++y) {
      std::size_t at = y * width + x;
      if (image.missing[at] == 0) carried = image.argb[at];
      column[y / 8] |= static_cast<std::uint8_t>(DarkBit(carried) << (7 - y % 8));
    }
  }
}

// Every image function of every language reports a raster or decode buffer
// that cannot be had as an image failure (-5), as its result table says.
template <class Convert>
int Guard(Convert&& convert) {
  try {
    int result = convert();
    return result == QUINTARA_ERROR_NO_MEMORY ? QUINTARA_ERROR_IMAGE : result;
  } catch (const std::bad_alloc&) {
    return QUINTARA_ERROR_IMAGE;
  } catch (const std::length_error&) {
    return QUINTARA_ERROR_IMAGE;
  }
}

}  // namespace

int PackRowRaster(const DecodedImage& image, Polarity polarity, RowRaster& out) {
  out = RowRaster{};
  if (!Consistent(image)) return QUINTARA_ERROR_IMAGE;
  int result = Guard([&] {
    RowRaster raster;
    raster.width = image.width;
    raster.height = image.height;
    raster.bytesPerRow = (static_cast<std::size_t>(image.width) + 7) / 8;
    raster.data.resize(raster.bytesPerRow * image.height);
    PackRows(image, polarity, raster);
    out = std::move(raster);
    return QUINTARA_OK;
  });
  return result;
}

int PackColumnRaster(const DecodedImage& image, ColumnRaster& out) {
  out = ColumnRaster{};
  if (!Consistent(image)) return QUINTARA_ERROR_IMAGE;
  return Guard([&] {
    ColumnRaster raster;
    raster.width = image.width;
    raster.height = image.height;
    raster.xBytes = (static_cast<std::size_t>(image.width) + 7) / 8;
    raster.yBytes = (static_cast<std::size_t>(image.height) + 7) / 8;
    raster.data.resize(raster.xBytes * 8 * raster.yBytes);
    if (AnyMissing(image))
      PackColumnsCarried(image, raster);
    else
      PackColumnsDecoded(image, raster);
    out = std::move(raster);
    return QUINTARA_OK;
  });
}

int ConvertFileToRowRaster(const std::string& path, Polarity polarity, RowRaster& out) {
  out = RowRaster{};
  int result = Guard([&] {
    DecodedImage image;
    int decoded = DecodeImageFile(path, image);
    if (decoded != QUINTARA_OK) return decoded;
    return PackRowRaster(image, polarity, out);
  });
  if (result != QUINTARA_OK) out = RowRaster{};
  return result;
}

int ConvertFileToRowRaster(const std::u16string& path, Polarity polarity, RowRaster& out) {
  out = RowRaster{};
  std::string narrow;
  int result = Guard([&] {
    narrow = WideToUtf8(path);
    return QUINTARA_OK;
  });
  if (result != QUINTARA_OK) return result;
  return ConvertFileToRowRaster(narrow, polarity, out);
}

int ConvertFileToColumnRaster(const std::string& path, ColumnRaster& out) {
  out = ColumnRaster{};
  int result = Guard([&] {
    DecodedImage image;
    int decoded = DecodeImageFile(path, image);
    if (decoded != QUINTARA_OK) return decoded;
    return PackColumnRaster(image, out);
  });
  if (result != QUINTARA_OK) out = ColumnRaster{};
  return result;
}

int ConvertFileToColumnRaster(const std::u16string& path, ColumnRaster& out) {
  out = ColumnRaster{};
  std::string narrow;
  int result = Guard([&] {
    narrow = WideToUtf8(path);
    return QUINTARA_OK;
  });
  if (result != QUINTARA_OK) return result;
  return ConvertFileToColumnRaster(narrow, out);
}

}  // namespace quintara::image
