// BMP, read here: 1, 2, 4, 8, 16, 24 and 32 bits per pixel, palettes,
// uncompressed and bit-field pixels, RLE8 and RLE4, bottom-up and top-down,
// and the 12, 40, 52, 56, 108 and 124-byte headers. Every read is checked
// against the end of the input.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "image/image_formats.h"
#include "quintara.h"

namespace quintara::image::detail {

namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// A little-endian view of the caller's bytes, which must outlive it. Only Has checks bounds; U8,
// U16, U32 and At do not, so each read needs a range established beforehand.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t size() const { return bytes_.size(); }
  bool Has(std::uint64_t at, std::uint64_t length) const {
    // Subtracting instead of adding keeps a huge length from wrapping round: with 100 bytes, 90
    // and 10 pass, while 101 fails before the subtraction is reached.
    return at <= bytes_.size() && length <= bytes_.size() - at;
  }
  std::uint8_t U8(std::size_t at) const { return bytes_[at]; }
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  std::uint32_t U32(std::size_t at) const {
    return std::uint32_t{bytes_[at]} | (std::uint32_t{bytes_[at + 1]} << 8) |
           (std::uint32_t{bytes_[at + 2]} << 16) | (std::uint32_t{bytes_[at + 3]} << 24);
  }
  const std::uint8_t* At(std::size_t at) const { return bytes_.data() + at; }

 private:
  std::span<const std::uint8_t> bytes_;
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
class Channel {
 public:
  Channel() = default;
  // For the mask 0x07E0 the shift is 5, the width 6 bits and the maximum 63.
  explicit Channel(std::uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    bits_ = std::bit_width(mask >> shift_);
    // A full 32-bit mask is set apart because shifting a 32-bit value by 32 is undefined.
    max_ = bits_ >= 32 ? 0xFFFFFFFFu : (1u << bits_) - 1;
  }
  bool present() const { return mask_ != 0; }
  std::uint32_t Get(std::uint32_t pixel) const {
    if (mask_ == 0) return 0;
    const std::uint32_t v = (pixel & mask_) >> shift_;
    // Wide channels keep their top 8 bits, so 1023 in 10 bits gives 255. Narrow ones are scaled
    // with rounding: 16 in 5 bits gives (16 * 255 + 15) / 31 = 132, and 31 gives 255.
    if (bits_ >= 8) return v >> (bits_ - 8);
    return (v * 255 + max_ / 2) / max_;
  }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  int bits_ = 0;
  std::uint32_t max_ = 1;
};

// Filled by ReadHeader. The defaults stand for what a 12-byte header does not carry: no
// compression, no colour count, no masks, rows bottom-up. `pixelOffset` is kept as stored and may
// point inside the headers until DecodeBmp corrects its own copy.
struct Header {
  std::uint32_t headerSize = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool topDown = false;
  unsigned bitsPerPixel = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  bool hasAlphaMask = false;
  std::size_t paletteStart = 0;
  std::size_t paletteEntry = 4;
  std::size_t pixelOffset = 0;
};

int ReadHeader(const Input& in, Header& h) {
  // The 14-byte file header and the 4-byte size field that follows it.
  if (!in.Has(0, 18)) return QUINTARA_ERROR_IMAGE;
  h.headerSize = in.U32(14);
  switch (h.headerSize) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 108:
    case 124: break;
    default: return QUINTARA_ERROR_IMAGE;
  }
  // Covers the fixed offsets read below: the short header ends at byte 26, and a 40-byte one at
  // byte 54.
  if (!in.Has(14, h.headerSize)) return QUINTARA_ERROR_IMAGE;
  std::size_t masksAfterHeader = 0;
  if (h.headerSize == 12) {
    h.width = in.U16(18);
    h.height = in.U16(20);
    h.bitsPerPixel = in.U16(24);
    h.paletteEntry = 3;
    if (h.bitsPerPixel != 1 && h.bitsPerPixel != 4 && h.bitsPerPixel != 8 && h.bitsPerPixel != 24)
      return QUINTARA_ERROR_IMAGE;
  } else {
    const auto width = static_cast<std::int32_t>(in.U32(18));
    const auto height = static_cast<std::int32_t>(in.U32(22));
    // INT32_MIN has no positive counterpart, so negating it below would overflow. Other negative
    // heights mean top-down rows: -480 becomes 480 with `topDown` set.
    if (width < 0 || height == INT32_MIN) return QUINTARA_ERROR_IMAGE;
    h.width = static_cast<std::uint32_t>(width);
    h.topDown = height < 0;
    h.height = static_cast<std::uint32_t>(height < 0 ? -height : height);
    h.bitsPerPixel = in.U16(28);
    h.compression = in.U32(30);
    h.colorsUsed = in.U32(46);
    const bool fields = h.compression == kBitfields || h.compression == kAlphaBitfields;
    // From 52 bytes on, the masks lie inside the header, already covered by the check above, so
    // nothing is added to the palette start.
    if (h.headerSize >= 52) {
      for (int i = 0; i < 3; ++i) h.masks[i] = in.U32(54 + 4 * i);
      if (h.headerSize >= 56) {
        h.masks[3] = in.U32(66);
        h.hasAlphaMask = true;
      }
    } else if (fields) {
      // A 40-byte header is followed by the masks.
      masksAfterHeader = h.compression == kAlphaBitfields ? 16 : 12;
      if (!in.Has(54, masksAfterHeader)) return QUINTARA_ERROR_IMAGE;
      for (std::size_t i = 0; i < masksAfterHeader / 4; ++i) h.masks[i] = in.U32(54 + 4 * i);
      h.hasAlphaMask = h.compression == kAlphaBitfields;
    }
    bool valid = false;
    switch (h.compression) {
      case kRgb:
        valid = h.bitsPerPixel == 1 || h.bitsPerPixel == 2 || h.bitsPerPixel == 4 ||
                h.bitsPerPixel == 8 || h.bitsPerPixel == 16 || h.bitsPerPixel == 24 ||
                h.bitsPerPixel == 32;
        break;
      case kRle8: valid = h.bitsPerPixel == 8; break;
      case kRle4: valid = h.bitsPerPixel == 4; break;
      case kBitfields:
      case kAlphaBitfields: valid = h.bitsPerPixel == 16 || h.bitsPerPixel == 32; break;
      default: break;
    }
    if (!valid) return QUINTARA_ERROR_IMAGE;
    // Masks read from a larger header do not count for uncompressed pixels: they are replaced at
    // 16 and 32 bits, and without the alpha flag the unused bits cannot make a pixel transparent.
    if (h.compression == kRgb) {
      // Uncompressed direct colour: 5-5-5 or 8-8-8, the top bits unused.
      h.hasAlphaMask = false;
      if (h.bitsPerPixel == 16) {
        h.masks[0] = 0x7C00;
        h.masks[1] = 0x03E0;
        h.masks[2] = 0x001F;
      } else if (h.bitsPerPixel == 32) {
        h.masks[0] = 0x00FF0000;
        h.masks[1] = 0x0000FF00;
        h.masks[2] = 0x000000FF;
      }
    }
  }
  // A 40-byte header with three masks behind it puts the palette at 14 + 40 + 12 = 66.
  h.paletteStart = 14 + h.headerSize + masksAfterHeader;
  h.pixelOffset = in.U32(10);
  return QUINTARA_OK;
}

// The palette as opaque ARGB; entries the file does not hold (an index past
// the table) read as opaque black.
int ReadPalette(const Input& in, const Header& h, std::uint32_t (&palette)[256]) {
  std::fill(std::begin(palette), std::end(palette), kOpaqueBlack);
  if (h.bitsPerPixel > 8) return QUINTARA_OK;
  std::uint64_t count = 1u << h.bitsPerPixel;
  // Zero colours used means the full table, 256 entries at 8 bits; a larger count than that is cut
  // down to it.
  if (h.colorsUsed != 0) count = std::min<std::uint64_t>(count, h.colorsUsed);
  // The table may not reach into the pixels or past the end of the file.
  std::uint64_t room = in.size() > h.paletteStart ? in.size() - h.paletteStart : 0;
  if (h.pixelOffset > h.paletteStart)
    room = std::min<std::uint64_t>(room, h.pixelOffset - h.paletteStart);
  // With the palette at 54 and the pixels at 118 there is room for 64 bytes, so 16 four-byte
  // entries are read even if the header claims 256.
  count = std::min<std::uint64_t>(count, room / h.paletteEntry);
  // DecodeBmp reads the palette before it looks for a zero size, so even an empty indexed image
  // needs one entry.
  if (count == 0) return QUINTARA_ERROR_IMAGE;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at = h.paletteStart + i * h.paletteEntry;
    // Entries are stored blue, green, red; the fourth byte of a four-byte entry is ignored.
    palette[i] = kOpaqueBlack | (std::uint32_t{in.U8(at + 2)} << 16) |
                 (std::uint32_t{in.U8(at + 1)} << 8) | in.U8(at);
  }
  return QUINTARA_OK;
}

int DecodeUncompressed(const Input& in, const Header& h, std::size_t offset,
                       const std::uint32_t (&palette)[256], DecodedImage& out) {
  const std::uint64_t rowBits = std::uint64_t{h.width} * h.bitsPerPixel;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, so the stride is 16 while the
  // last row needs only 15.
  const std::uint64_t stride = (rowBits + 31) / 32 * 4;
  // The last row's padding may be left out.
  if (!in.Has(offset, stride * (h.height - 1) + (rowBits + 7) / 8)) return QUINTARA_ERROR_IMAGE;
  int result = AllocateImage(out, h.width, h.height, 0, false);
  if (result != QUINTARA_OK) return result;
  const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
  const Channel alpha(h.hasAlphaMask ? h.masks[3] : 0);
  const unsigned bpp = h.bitsPerPixel;
  for (std::uint32_t i = 0; i < h.height; ++i) {
    const std::uint32_t y = h.topDown ? i : h.height - 1 - i;
    const std::uint8_t* row = in.At(offset + i * stride);
    std::uint32_t* target = out.argb.data() + std::size_t{y} * h.width;
    for (std::uint32_t x = 0; x < h.width; ++x) {
      std::uint32_t pixel = 0;
      switch (bpp) {
        case 1:
        case 2:
        case 4: {
          const std::uint64_t bit = std::uint64_t{x} * bpp;
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte
          // 1, shift 0, the low half.
          const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
          target[x] = palette[index];
          continue;
        }
        case 8: target[x] = palette[row[x]]; continue;
        case 24: {
          const std::uint8_t* p = row + std::size_t{x} * 3;
          target[x] =
              kOpaqueBlack | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
          continue;
        }
        case 16: pixel = static_cast<std::uint32_t>(row[2 * x] | (row[2 * x + 1] << 8)); break;
        default: {
          const std::uint8_t* p = row + std::size_t{x} * 4;
          pixel = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                  (std::uint32_t{p[3]} << 24);
        }
      }
      // Only 16 and 32-bit pixels get here; the other depths have already continued. An alpha mask
      // of zero counts as absent, giving opaque pixels.
      const std::uint32_t a = alpha.present() ? alpha.Get(pixel) : 0xFF;
      target[x] = (a << 24) | (red.Get(pixel) << 16) | (green.Get(pixel) << 8) | blue.Get(pixel);
    }
  }
  return QUINTARA_OK;
}

// RLE8 / RLE4. Pixels the stream skips (with a delta or an early end of line)
// or never reaches stay flagged missing.
int DecodeRle(const Input& in, const Header& h, std::size_t offset,
              const std::uint32_t (&palette)[256], DecodedImage& out) {
  int result = AllocateImage(out, h.width, h.height, 0, true);
  if (result != QUINTARA_OK) return result;
  const bool four = h.compression == kRle4;
  std::uint64_t x = 0, row = 0;  // row counts in stored order
  std::size_t at = offset;
  // Pixels outside the image are dropped but still advance x, so a run that is too long is clipped
  // at the right edge and does not spill into the next row.
  auto put = [&](unsigned index) {
    if (x < h.width && row < h.height) {
      const std::uint64_t y = h.topDown ? row : h.height - 1 - row;
      const std::size_t i = static_cast<std::size_t>(y * h.width + x);
      out.argb[i] = palette[index];
      out.missing[i] = 0;
    }
    ++x;
  };
  bool complete = false;
  // Reaching the last row is enough to finish; the end-of-bitmap code may be left out.
  while (row < h.height) {
    if (!in.Has(at, 2)) break;
    const unsigned count = in.U8(at), value = in.U8(at + 1);
    at += 2;
    // In RLE4 the bytes 05 12 draw the indexes 1, 2, 1, 2, 1.
    if (count > 0) {
      // A run: one index, or two alternating indexes in RLE4.
      for (unsigned i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      // An explicit end is accepted even with rows left over; their pixels stay missing.
      complete = true;
      break;
    } else if (value == 2) {  // delta: move right and up
      // This break leaves the loop, and with rows still to come the check after it reports a
      // truncated file.
      if (!in.Has(at, 2)) break;
      x += in.U8(at);
      // A delta may carry the row past the height, which ends the loop as a finished image.
      row += in.U8(at + 1);
      at += 2;
    } else {  // absolute run of `value` indexes, padded to a 16-bit boundary
      const std::size_t length = four ? (value + 1) / 2 : value;
      // Five RLE4 indexes take 3 bytes, padded to 4. The count is at least 3 here, since 0, 1 and
      // 2 are the codes above.
      const std::size_t padded = (length + 1) & ~std::size_t{1};
      if (!in.Has(at, padded)) break;
      for (unsigned i = 0; i < value; ++i) {
        const std::uint8_t b = in.U8(at + (four ? i / 2 : i));
        put(four ? (i % 2 ? b & 0x0F : b >> 4) : b);
      }
      at += padded;
    }
  }
  // Running out of data before every row was reached is a truncated file.
  if (!complete && row < h.height) return QUINTARA_ERROR_IMAGE;
  // An empty vector is how DecodedImage says that no pixel is missing.
  if (std::find(out.missing.begin(), out.missing.end(), 1) == out.missing.end())
    out.missing.clear();
  return QUINTARA_OK;
}

}  // namespace

// The steps depend on each other: the header gives the size and depth, the size is checked before
// pixels are allocated, and the palette is read before either decoder uses it. The offset is
// settled last, because it may have to be worked out from the palette's length.
int DecodeBmp(std::span<const std::uint8_t> bytes, DecodedImage& out) {
  const Input in(bytes);
  Header h;
  int result = ReadHeader(in, h);
  if (result != QUINTARA_OK) return result;
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (!SizeAllowed(h.width, h.height, rle)) return QUINTARA_ERROR_IMAGE;
  std::uint32_t palette[256];
  result = ReadPalette(in, h, palette);
  if (result != QUINTARA_OK) return result;
  if (h.width == 0 || h.height == 0) {
    // Nothing to draw: an empty image of the stated size.
    out.width = h.width;
    out.height = h.height;
    return QUINTARA_OK;
  }
  // A pixel offset inside the headers is a writer's mistake; the pixels then
  // follow the palette.
  std::size_t offset = h.pixelOffset;
  if (offset < h.paletteStart) {
    std::size_t entries =
        h.bitsPerPixel <= 8 ? (h.colorsUsed ? h.colorsUsed : 1u << h.bitsPerPixel) : 0;
    // Caps the stated count at what the depth can index, so 300 colours at 8 bits count as 256.
    // With a 40-byte header and no masks behind it, the pixels then start at 54 + 256 * 4 = 1078.
    entries = std::min<std::size_t>(entries, std::size_t{1} << std::min(h.bitsPerPixel, 8u));
    offset = h.paletteStart + entries * h.paletteEntry;
  }
  if (rle) return DecodeRle(in, h, offset, palette, out);
  return DecodeUncompressed(in, h, offset, palette, out);
}

}  // namespace quintara::image::detail
