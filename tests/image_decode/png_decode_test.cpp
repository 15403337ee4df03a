// PNG decoding: every colour type and bit depth, palettes with tRNS, colour
// keys, 16-bit samples and interlacing round-trip exactly.
#include "decode_support.h"

namespace quintara::testing {
namespace {

// Encodes generated pixels as PNG, decodes them and demands the same ARGB values back, then checks
// colour keys, long rows and columns, and damaged files. Pattern makes pixels that the chosen
// colour type and depth can hold exactly, which is what allows an exact comparison. The
// parameterised test feeds each PngCase through Pattern, EncodePng and DecodeOk in turn. A new
// case therefore needs a pattern that loses nothing in its format.
constexpr int kW = 9, kH = 7;  // odd sizes: partial bytes and every Adam7 pass

std::uint32_t Opaque(std::uint32_t rgb) {
  return 0xFF000000u | rgb;
}
// Expects v in 0 to 255; a larger value would spill into the neighbouring channel.
std::uint32_t Grey(unsigned v) {
  return Opaque(v << 16 | v << 8 | v);
}

// A pattern each case's format stores without loss.
Pixels Pattern(PngColor color, int depth) {
  Pixels out;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Each value is cut to one byte. Pixel (0, 0) gets alpha 0 but green 3, so the Rgba cases
      // also require the colour of a fully transparent pixel to survive.
      const unsigned a = (x * 37 + y * 11) & 0xFF, r = (x * 29) & 0xFF, g = (y * 31 + 3) & 0xFF,
                     b = (x * y * 7) & 0xFF;
      switch (color) {
        case PngColor::Grey: {
          // Depth 16 also uses 256 levels, because the pixels compared here have only 8 bits per
          // channel.
          const unsigned levels = depth >= 8 ? 256 : 1u << depth;
          const unsigned level = (x + 2 * y) % levels;
          // Spreads the levels over 0 to 255. The division is exact at every depth used: depth 2
          // gives 0, 85, 170 and 255, and depth 4 gives multiples of 17.
          out.push_back(Grey(level * 255 / (levels - 1)));
          break;
        }
        case PngColor::GreyAlpha: out.push_back(a << 24 | (r << 16) | (r << 8) | r); break;
        case PngColor::Rgb: out.push_back(Opaque(r << 16 | g << 8 | b)); break;
        case PngColor::Rgba: out.push_back(a << 24 | r << 16 | g << 8 | b); break;
        case PngColor::Palette: {
          // As many distinct entries as the depth allows, some translucent.
          const unsigned entries = 1u << depth;
          // At depth 8 the 63 pixels use indices 0 to 62; smaller depths wrap round and reuse
          // their entries.
          const unsigned i = (x + y * kW) % entries;
          const unsigned alpha = i % 3 == 0 ? 0xFF : (i * 40) & 0xFF;
          // Blue is 255 - i, so no two entries share a colour. Index 1 has alpha 40 and becomes
          // 0x283511FE.
          out.push_back(alpha << 24 | ((i * 53) & 0xFF) << 16 | ((i * 17) & 0xFF) << 8 | (255 - i));
          break;
        }
      }
    }
  }
  return out;
}

struct PngCase {
  const char* name;
  PngColor color;
  int depth;
  bool interlace;
};

class PngRoundTrip : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngRoundTrip, DecodesEveryPixelExactly) {
  const PngCase& c = GetParam();
  const Pixels pixels = Pattern(c.color, c.depth);
  PngOptions options;
  options.color = c.color;
  options.bitDepth = c.depth;
  options.interlace = c.interlace;
  const Bytes file = EncodePng(kW, kH, pixels, options);
  ASSERT_FALSE(file.empty());
  const DecodedImage image = DecodeOk(file);
  EXPECT_TRUE(SameImage(image, kW, kH, pixels));
  EXPECT_TRUE(image.missing.empty());
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngRoundTrip,
    ::testing::Values(
        PngCase{"Grey1", PngColor::Grey, 1, false}, PngCase{"Grey2", PngColor::Grey, 2, false},
        PngCase{"Grey4", PngColor::Grey, 4, false}, PngCase{"Grey8", PngColor::Grey, 8, false},
        PngCase{"Grey16", PngColor::Grey, 16, false},
        PngCase{"GreyAlpha8", PngColor::GreyAlpha, 8, false},
        PngCase{"GreyAlpha16", PngColor::GreyAlpha, 16, false},
        PngCase{"Rgb8", PngColor::Rgb, 8, false}, PngCase{"Rgb16", PngColor::Rgb, 16, false},
        PngCase{"Rgba8", PngColor::Rgba, 8, false}, PngCase{"Rgba16", PngColor::Rgba, 16, false},
        PngCase{"Palette1", PngColor::Palette, 1, false},
        PngCase{"Palette2", PngColor::Palette, 2, false},
        PngCase{"Palette4", PngColor::Palette, 4, false},
        PngCase{"Palette8", PngColor::Palette, 8, false},
        PngCase{"Rgba8Interlaced", PngColor::Rgba, 8, true},
        PngCase{"Grey2Interlaced", PngColor::Grey, 2, true},
        PngCase{"Palette4Interlaced", PngColor::Palette, 4, true},
        PngCase{"Rgb16Interlaced", PngColor::Rgb, 16, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngDecode, ColourKeyBecomesTransparent) {
  struct KeyCase {
    PngColor color;
    int depth;
    std::uint32_t key;
  };
  // Each key must be exact at its depth. At 4 bits, grey 0x44 is level 4 times 17, whereas 0x40 is
  // not a multiple of 17 and could not be stored.
  const KeyCase cases[] = {{PngColor::Rgb, 8, 0x102030},
                           {PngColor::Rgb, 16, 0x102030},
                           {PngColor::Grey, 8, 0x404040},
                           {PngColor::Grey, 4, 0x444444}};
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "depth " << c.depth << " key " << Argb(c.key));
    // The key colour sits in the first and last pixel, with white and black between them that must
    // stay opaque.
    const Pixels pixels = {Opaque(c.key), Grey(0xFF), Grey(0), Opaque(c.key)};
    PngOptions options;
    options.color = c.color;
    options.bitDepth = c.depth;
    options.colorKey = true;
    options.keyColor = c.key;
    const DecodedImage image = DecodeOk(EncodePng(2, 2, pixels, options));
    // The key's colour stays, its alpha goes to 0.
    EXPECT_TRUE(SameImage(image, 2, 2, {c.key, Grey(0xFF), Grey(0), c.key}));
  }
}

TEST(PngDecode, WideAndTallImagesKeepTheirRowOrder) {
  // One distinct value per row and column catches swapped axes or strides.
  for (auto [w, h] : {std::pair{300, 2}, std::pair{2, 300}}) {
    Pixels pixels;
    // In the wide image x passes 255 and carries into red: x = 299, y = 1 gives 0xFF012B01.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels.push_back(Opaque(std::uint32_t(x) << 8 | std::uint32_t(y)));
    EXPECT_TRUE(SameImage(DecodeOk(EncodePng(w, h, pixels)), w, h, pixels));
  }
}

TEST(PngDecode, DamagedFilesAreRefused) {
  Pixels noise;
  // The fixed seed gives the same noise on every run. Noise hardly compresses, so the image data
  // makes up most of the file and the middle byte falls inside it.
  std::uint32_t state = 12345;
  for (int i = 0; i < 32 * 32; ++i) {
    state = state * 1103515245u + 12345u;
    noise.push_back(state);
  }
  const Bytes good = EncodePng(32, 32, noise);
  ASSERT_GT(good.size(), 1000u);
  ASSERT_EQ(DecodeResult(good), QUINTARA_OK);

  struct Damage {
    const char* what;
    Bytes bytes;
  };
  // Byte 20 lies within the header fields, which start at 16 after the signature, chunk length and
  // type. Dropping the last 20 bytes removes the 12-byte end chunk, the 4-byte image data checksum
  // and 4 bytes of data.
  std::vector<Damage> damaged = {
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"cut inside IHDR", Bytes(good.begin(), good.begin() + 20)},
      {"cut inside the image data", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"cut just before the end of the image data", Bytes(good.begin(), good.end() - 20)},
  };
  Bytes badCrc = good;
  badCrc[good.size() / 2] ^= 0x55;  // inside IDAT: its checksum no longer matches
  damaged.push_back({"image data checksum wrong", badCrc});
  // Starts again from the good file, so that each entry carries one kind of damage.
  Bytes badHeader = good;
  // Offset 24 is the 8-byte signature, 4 bytes each of chunk length and type, then 4 each of width
  // and height.
  badHeader[24] = 3;  // bit depth 3 does not exist
  damaged.push_back({"invalid bit depth", badHeader});
  for (const Damage& d : damaged) {
    SCOPED_TRACE(d.what);
    EXPECT_EQ(DecodeResult(d.bytes), QUINTARA_ERROR_IMAGE);
  }
}

}  // namespace
}  // namespace quintara::testing
