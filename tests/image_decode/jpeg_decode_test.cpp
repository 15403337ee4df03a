// JPEG decoding: grey, YCbCr, progressive, and CMYK / YCCK with and without
// the Adobe marker's inverted values, within the loss of the encoder.
#include "decode_support.h"

namespace quintara::testing {
namespace {

// 16 x 16 blocks of solid colour survive compression almost unchanged away
// from their edges (chroma is subsampled and interpolated across them).
constexpr int kBlock = 16;
constexpr int kEdge = 3;
constexpr int kTolerance = 6;

struct Rgb {
  std::uint8_t r, g, b;
};
const Rgb kColours[] = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                        {255, 255, 255}, {0, 0, 0},   {200, 120, 40}};

std::uint32_t Pack(Rgb c) {
  return 0xFF000000u | c.r << 16 | c.g << 8 | c.b;
}

// The image with the pixels near block edges replaced by the expected
// values, so NearImage judges the block interiors only.
DecodedImage Interiors(DecodedImage image, const Pixels& expected) {
  if (image.argb.size() != expected.size()) return image;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int x = static_cast<int>(i % image.width) % kBlock,
              y = static_cast<int>(i / image.width) % kBlock;
    if (x < kEdge || y < kEdge || x >= kBlock - kEdge || y >= kBlock - kEdge)
      image.argb[i] = expected[i];
  }
  return image;
}

// Blocks of kColours in a 3 x 2 grid.
struct BlockImage {
  int width = 3 * kBlock, height = 2 * kBlock;
  Pixels expected;
  Bytes rgb, grey, cmyk, inverted;
};

BlockImage MakeBlocks() {
  BlockImage m;
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      const Rgb c = kColours[(y / kBlock) * 3 + x / kBlock];
      m.expected.push_back(Pack(c));
      m.rgb.insert(m.rgb.end(), {c.r, c.g, c.b});
      m.grey.push_back(c.g);
      // Ink amounts for the colour with no black ink, then the same values
      // inverted as Adobe files store them.
      const std::uint8_t ink[4] = {std::uint8_t(255 - c.r), std::uint8_t(255 - c.g),
                                   std::uint8_t(255 - c.b), 0};
      for (std::uint8_t v : ink) {
        m.cmyk.push_back(v);
        m.inverted.push_back(std::uint8_t(255 - v));
      }
    }
  }
  return m;
}

TEST(JpegDecode, ColourFilesRoundTripWithinTolerance) {
  const BlockImage m = MakeBlocks();
  struct ColourCase {
    const char* what;
    JpegColor color;
    bool progressive;
  };
  for (const ColourCase c : {ColourCase{"YCbCr baseline", JpegColor::Rgb, false},
                             ColourCase{"YCbCr progressive", JpegColor::Rgb, true},
                             ColourCase{"RGB stored as RGB", JpegColor::RgbStored, false}}) {
    SCOPED_TRACE(c.what);
    JpegOptions options;
    options.color = c.color;
    options.quality = 100;
    options.progressive = c.progressive;
    const DecodedImage image = DecodeOk(EncodeJpeg(m.width, m.height, m.rgb, options));
    EXPECT_TRUE(NearImage(Interiors(image, m.expected), m.width, m.height, m.expected, kTolerance));
    EXPECT_TRUE(image.missing.empty());
  }
}

TEST(JpegDecode, GreyFilesBecomeOpaqueGrey) {
  const BlockImage m = MakeBlocks();
  Pixels expected;
  for (std::uint8_t g : m.grey) expected.push_back(0xFF000000u | g << 16 | g << 8 | g);
  JpegOptions options;
  options.color = JpegColor::Grey;
  options.quality = 100;
  EXPECT_TRUE(NearImage(DecodeOk(EncodeJpeg(m.width, m.height, m.grey, options)), m.width, m.height,
                        expected, kTolerance));
}

TEST(JpegDecode, CmykHonoursTheAdobeInversion) {
  const BlockImage m = MakeBlocks();
  struct CmykCase {
    const char* what;
    JpegColor color;
    bool adobe;
    const Bytes* samples;
  };
  const CmykCase cases[] = {
      {"CMYK, plain ink values", JpegColor::Cmyk, false, &m.cmyk},
      {"CMYK with Adobe marker, inverted values", JpegColor::Cmyk, true, &m.inverted},
      {"YCCK with Adobe marker, inverted values", JpegColor::Ycck, true, &m.inverted},
  };
  for (const CmykCase& c : cases) {
    SCOPED_TRACE(c.what);
    JpegOptions options;
    options.color = c.color;
    options.adobeMarker = c.adobe;
    options.quality = 100;
    const Bytes file = EncodeJpeg(m.width, m.height, *c.samples, options);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(NearImage(Interiors(DecodeOk(file), m.expected), m.width, m.height, m.expected,
                          kTolerance));
  }
}

TEST(JpegDecode, BlackInkDarkensEveryChannel) {
  // C, M, Y none and K at 60%: every channel at 40% of full.
  const Bytes samples = {0, 0, 0, 153};
  JpegOptions options;
  options.color = JpegColor::Cmyk;
  options.adobeMarker = false;
  options.quality = 100;
  EXPECT_TRUE(NearImage(DecodeOk(EncodeJpeg(1, 1, samples, options)), 1, 1, {0xFF666666u}, 2));
}

TEST(JpegDecode, DamagedFilesAreRefused) {
  // Noise compresses badly, so the entropy-coded data is most of the file.
  Bytes noise;
  std::uint32_t state = 99;
  for (int i = 0; i < 64 * 64 * 3; ++i) {
    state = state * 1103515245u + 12345u;
    noise.push_back(static_cast<std::uint8_t>(state >> 24));
  }
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    JpegOptions options;
    options.progressive = progressive;
    const Bytes good = EncodeJpeg(64, 64, noise, options);
    ASSERT_EQ(DecodeResult(good), QUINTARA_OK);
    const std::size_t cuts[] = {2, 3, 20, good.size() / 2, good.size() - 200};
    for (std::size_t cut : cuts) {
      SCOPED_TRACE(::testing::Message() << "cut at " << cut << " of " << good.size());
      EXPECT_EQ(DecodeResult(Bytes(good.begin(), good.begin() + cut)), QUINTARA_ERROR_IMAGE);
    }
  }
}

}  // namespace
}  // namespace quintara::testing
