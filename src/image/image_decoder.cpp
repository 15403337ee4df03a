// Format dispatch by content, whole-file reading, and the size rules shared
// by every decoder.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "image/decoded_image.h"
#include "image/image_formats.h"
#include "platform/regular_file.h"
#include "quintara.h"

namespace quintara::image {

namespace detail {

bool SizeAllowed(std::uint64_t width, std::uint64_t height, bool withMissing) noexcept {
  if (width > kMaxSide || height > kMaxSide) return false;
  const std::uint64_t perPixel = withMissing ? 5 : 4;  // both sides <= 65535: no overflow
  return width * height * perPixel <= kMaxDecodedBytes;
}

int AllocateImage(DecodedImage& out, std::uint32_t width, std::uint32_t height, std::uint32_t fill,
                  bool withMissing) noexcept {
  if (!SizeAllowed(width, height, withMissing)) return QUINTARA_ERROR_IMAGE;
  const std::size_t pixels = std::size_t{width} * height;
  try {
    out.argb.assign(pixels, fill);
    if (withMissing) {
      out.missing.assign(pixels, 1);
    } else {
      out.missing.clear();
    }
  } catch (...) {
    out = DecodedImage{};
    return QUINTARA_ERROR_NO_MEMORY;
  }
  out.width = width;
  out.height = height;
  return QUINTARA_OK;
}

}  // namespace detail

namespace {

// No decodable image needs a file much larger than its decoded pixels (an
// uncompressed 32-bit BMP is the largest); the margin covers headers,
// palettes and embedded profiles.
constexpr std::size_t kMaxFileBytes = kMaxDecodedBytes + (std::size_t{16} << 20);

bool StartsWith(std::span<const std::uint8_t> bytes, const char* magic, std::size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

}  // namespace

int DecodeImageBytes(std::span<const std::uint8_t> bytes, DecodedImage& out) {
  out = DecodedImage{};
  int result = QUINTARA_ERROR_IMAGE;
  try {
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) {
      result = detail::DecodePng(bytes, out);
    } else if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) {
      result = detail::DecodeJpeg(bytes, out);
    } else if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) {
      result = detail::DecodeGif(bytes, out);
    } else if (StartsWith(bytes, "BM", 2)) {
      result = detail::DecodeBmp(bytes, out);
    }
  } catch (const std::bad_alloc&) {
    result = QUINTARA_ERROR_NO_MEMORY;
  } catch (...) {
    result = QUINTARA_ERROR_IMAGE;
  }
  if (result != QUINTARA_OK) out = DecodedImage{};
  return result;
}

int DecodeImageFile(const std::string& path, DecodedImage& out) {
  out = DecodedImage{};
  // A FIFO, a device or a directory is refused at once, unread.
  platform::File file = platform::OpenRegularFile(path.c_str());
  if (!file) return QUINTARA_ERROR_IMAGE;
  std::vector<std::uint8_t> bytes;
  try {
    // Read in growing steps rather than trusting a size reported up front:
    // the file may change while it is read.
    std::size_t used = 0;
    std::size_t step = 64 << 10;
    for (;;) {
      if (used == kMaxFileBytes + 1) return QUINTARA_ERROR_IMAGE;
      const std::size_t want = std::min(step, kMaxFileBytes + 1 - used);
      bytes.resize(used + want);
      const std::size_t got = std::fread(bytes.data() + used, 1, want, file.get());
      used += got;
      if (got < want) break;
      if (step < (std::size_t{16} << 20)) step *= 2;
    }
    if (std::ferror(file.get())) return QUINTARA_ERROR_IMAGE;
    bytes.resize(used);
  } catch (const std::bad_alloc&) {
    return QUINTARA_ERROR_NO_MEMORY;
  }
  if (bytes.size() > kMaxFileBytes) return QUINTARA_ERROR_IMAGE;
  file.reset();
  return DecodeImageBytes(bytes, out);
}

}  // namespace quintara::image
