// Writes the seed corpus for the image decoder fuzz target: small valid
// files of every format and of the variants the decoders handle differently.
// Usage: make_corpus DIRECTORY
#include <cstdio>
#include <string>

#include "support/image_files.h"

using namespace quintara::testing;
using Pixels = std::vector<std::uint32_t>;

namespace {

// Returns the pixels row by row as 0xAARRGGBB. With alpha set, opacity starts at 0 in the top left
// corner and grows, so pixel (5, 4) gets 5 * 32 + 4 * 8 = 192. Coordinates up to 7 keep each
// colour within its byte; past that, high bits are ORed into the next channel, as with 12 * 30 =
// 0x168, whose top bit lands in alpha, already 0xFF when opaque.
Pixels Gradient(int w, int h, bool alpha) {
  Pixels out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = alpha ? static_cast<std::uint32_t>((x * 32 + y * 8) & 0xFF) : 0xFF;
      out.push_back(a << 24 | std::uint32_t(x * 30) << 16 | std::uint32_t(y * 30) << 8 |
                    std::uint32_t((x ^ y) * 20));
    }
  return out;
}

// Components are interleaved per pixel and differ by 60. The cast wraps large sums: x = 15, y =
// 15, c = 2 gives 420, stored as 164.
Bytes Samples(int w, int h, int components) {
  Bytes out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < components; ++c)
        out.push_back(static_cast<std::uint8_t>(x * 16 + y * 4 + c * 60));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  int failures = 0;
  // An empty result counts as a failed encode and is not written. A failure is only counted, so
  // the remaining files are still made and the exit code becomes 1 at the end.
  auto save = [&](const char* name, const Bytes& bytes) {
    if (bytes.empty() || !WriteFileBytes(dir + "/" + name, bytes)) {
      std::fprintf(stderr, "could not make %s\n", name);
      ++failures;
    }
  };

  // PNG
  save("rgba8.png", EncodePng(6, 5, Gradient(6, 5, true)));
  {
    PngOptions o;
    o.color = PngColor::Palette;
    o.bitDepth = 4;
    o.interlace = true;
    Pixels p;
    // Every fifth pixel is red with alpha 0 and the rest are seven opaque greys, 8 colours in all,
    // which fit the 16 entries of a 4-bit palette.
    for (int i = 0; i < 9 * 9; ++i)
      p.push_back(i % 5 == 0 ? 0x00FF0000u : 0xFF000000u | (i % 7) * 0x202020u);
    save("palette4-trns-interlaced.png", EncodePng(9, 9, p, o));
  }
  {
    PngOptions o;
    o.color = PngColor::Grey;
    o.bitDepth = 16;
    save("grey16.png", EncodePng(5, 4, Gradient(5, 4, false), o));
    // The colour type stays Grey from above. At 1 bit, 13 pixels take two bytes a row and leave 3
    // bits unused.
    o.bitDepth = 1;
    o.colorKey = true;
    o.keyColor = 0xFFFFFF;
    save("grey1-key.png", EncodePng(13, 3, Gradient(13, 3, false), o));
  }
  {
    PngOptions o;
    o.color = PngColor::GreyAlpha;
    save("grey-alpha8.png", EncodePng(4, 4, Gradient(4, 4, true), o));
    o.color = PngColor::Rgb;
    o.bitDepth = 16;
    save("rgb16.png", EncodePng(3, 3, Gradient(3, 3, false), o));
  }

  // JPEG
  save("rgb.jpg", EncodeJpeg(16, 8, Samples(16, 8, 3), {JpegColor::Rgb, 50}));
  save("progressive.jpg", EncodeJpeg(16, 16, Samples(16, 16, 3), {JpegColor::Rgb, 50, true}));
  // The last argument of Samples must match the colour type: 1 for Grey, 3 for Rgb, 4 for Cmyk and
  // Ycck.
  save("grey.jpg", EncodeJpeg(8, 8, Samples(8, 8, 1), {JpegColor::Grey, 50}));
  save("cmyk-adobe.jpg", EncodeJpeg(8, 8, Samples(8, 8, 4), {JpegColor::Cmyk, 50}));
  save("cmyk-plain.jpg", EncodeJpeg(8, 8, Samples(8, 8, 4), {JpegColor::Cmyk, 50, false, false}));
  save("ycck.jpg", EncodeJpeg(8, 8, Samples(8, 8, 4), {JpegColor::Ycck, 50}));

  // GIF
  {
    GifLayout layout;
    layout.screenWidth = 10;
    layout.screenHeight = 9;
    layout.palette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00};
    GifFrame frame;
    // The frame spans columns 2 to 8 of 10, but rows 1 to 9, one row beyond the screen height of
    // 9.
    frame.left = 2;
    frame.top = 1;
    frame.width = 7;
    frame.height = 9;
    frame.interlace = true;
    frame.transparentIndex = 3;
    for (int i = 0; i < 7 * 9; ++i) frame.indices.push_back(static_cast<std::uint8_t>(i % 4));
    layout.frames.push_back(frame);
    // The copy keeps the offset, size and transparent index 3. Its pixels all use index 1, so none
    // of them is transparent.
    GifFrame second = frame;
    second.interlace = false;
    second.palette = {0x123456, 0x654321};
    second.indices.assign(7 * 9, 1);
    layout.frames.push_back(second);
    save("offset-interlaced-two-frames.gif", EncodeGif(layout));
    GifLayout plain;
    plain.screenWidth = plain.screenHeight = 4;
    GifFrame local;
    local.width = local.height = 4;
    local.palette = {0x0000FF, 0xFFFF00};
    local.indices = {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0};
    plain.frames.push_back(local);
    Bytes gif87 = EncodeGif(plain);
    // Turns the signature GIF89a into GIF87a. The size check lets an empty encode through
    // untouched, for save to report.
    if (gif87.size() > 6) gif87[4] = '7';
    save("local-palette-87a.gif", gif87);
  }

  // BMP
  const std::vector<std::uint32_t> palette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                              0x0000FF, 0x808080, 0x123456, 0xABCDEF};
  auto indexed = [&](int bits, int w, int h, int headerSize) {
    BmpLayout s;
    s.headerSize = headerSize;
    s.width = w;
    s.height = h;
    s.bitsPerPixel = bits;
    // The 12-byte core header has no colour count field, so its 4-bit table needs all 16 entries;
    // the longer header can declare just 8. The eight colours repeat to fill a larger table.
    const std::size_t entries = bits == 1 ? 2 : (bits == 4 && headerSize != 12 ? 8 : (1u << bits));
    for (std::size_t i = 0; i < entries; ++i) s.palette.push_back(palette[i % palette.size()]);
    std::vector<std::uint32_t> v;
    // A negative height means rows stored top-down, so the pixel count uses its absolute value.
    for (int i = 0; i < w * (h < 0 ? -h : h); ++i)
      v.push_back(static_cast<std::uint32_t>(i % (bits == 1 ? 2 : 8)));
    s.pixels = PackBmpRows(bits, w, h, v);
    return EncodeBmp(s);
  };
  save("indexed1.bmp", indexed(1, 11, 3, 40));
  save("indexed4-top-down.bmp", indexed(4, 5, -4, 40));
  save("core4.bmp", indexed(4, 5, 2, 12));
  {
    BmpLayout s;
    s.width = 3;
    s.height = 3;
    s.bitsPerPixel = 24;
    s.pixels = PackBmpRows(
        24, 3, 3,
        {0xFF0000, 0x00FF00, 0x0000FF, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666});
    save("rgb24.bmp", EncodeBmp(s));
    s.bitsPerPixel = 16;
    s.pixels = PackBmpRows(
        16, 3, 3, {0x7C00, 0x03E0, 0x001F, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666});
    save("rgb555.bmp", EncodeBmp(s));
    // The same pixel words are now read as 5-6-5: 0x7C00, pure red before, becomes red 15 and
    // green 32.
    s.compression = kBmpBitfields;
    s.redMask = 0xF800;
    s.greenMask = 0x07E0;
    s.blueMask = 0x001F;
    save("fields565.bmp", EncodeBmp(s));
    // Bitfields compression carries over from above. The negative height must also be given to
    // PackBmpRows.
    s.headerSize = 124;
    s.bitsPerPixel = 32;
    s.height = -3;
    s.redMask = 0x00FF0000;
    s.greenMask = 0x0000FF00;
    s.blueMask = 0x000000FF;
    s.alphaMask = 0xFF000000;
    s.pixels = PackBmpRows(32, 3, -3,
                           {0x80FF0000, 0xFF00FF00, 0x000000FF, 0x11111111, 0x22222222, 0x33333333,
                            0x44444444, 0x55555555, 0x66666666});
    save("v5-alpha32.bmp", EncodeBmp(s));
  }
  {
    BmpLayout s;
    s.width = 6;
    s.height = 4;
    s.bitsPerPixel = 8;
    s.compression = kBmpRle8;
    s.palette = palette;
    // Six pixels of 1, end of line; three literal pixels 2, 3, 4 and a pad byte; a move by (1, 1)
    // from column 3 to column 4 of the next row; two pixels of 5, end of line; three of 6, end of
    // bitmap. The skipped pixels are never set.
    s.pixels = B({6, 1, 0, 0, 0, 3, 2, 3, 4, 0, 0, 2, 1, 1, 2, 5, 0, 0, 3, 6, 0, 1});
    save("rle8.bmp", EncodeBmp(s));
    s.bitsPerPixel = 4;
    s.compression = kBmpRle4;
    // The run 6, 0x12 alternates 1 and 2. Five literal pixels take three bytes plus one pad byte,
    // and the move then leads to column 6, just past the last column, where the run of three
    // begins.
    s.pixels = B({6, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 2, 1, 1, 3, 0x22, 0, 1});
    save("rle4.bmp", EncodeBmp(s));
  }
  return failures == 0 ? 0 : 1;
}
