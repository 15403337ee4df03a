// GIF decoding: the first frame on the logical screen, palettes, the
// graphics control extension's transparency, interlacing.
#include "decode_support.h"

namespace quintara::testing {
namespace {

// Builds small GIFs from palette indices, decodes them and compares every screen pixel with a
// value worked out from the same indices and palette. Indices supplies the pattern, OneFrame wraps
// it in a layout using this palette, and a test then changes the layout before EncodeGif turns it
// into bytes. Expected must be given the palette that should win, because it does the index lookup
// independently of the decoder.
const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                             0xFFFFFF, 0x123456, 0x808080, 0xABCDEF};

std::uint32_t Opaque(std::uint32_t rgb) {
  return 0xFF000000u | rgb;
}

// Each row starts three entries further on, so neighbouring rows differ and a misplaced interlace
// row shows up. With 8 entries the rows start at 0, 3, 6, 1 and so on, repeating only after eight
// rows.
Bytes Indices(int width, int height, int entries) {
  Bytes out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(static_cast<std::uint8_t>((x + 3 * y) % entries));
  return out;
}

// The default of -1 matches no index, since a byte is never negative. A transparent pixel keeps
// its palette colour with alpha 0, so index 5 becomes 0x00123456 rather than 0xFF123456.
Pixels Expected(const Bytes& indices, const std::vector<std::uint32_t>& palette,
                int transparent = -1) {
  Pixels out;
  for (std::uint8_t i : indices) out.push_back(i == transparent ? palette[i] : Opaque(palette[i]));
  return out;
}

GifLayout OneFrame(int width, int height, const Bytes& indices) {
  return OneFrameGif(width, height, indices, kPalette);
}

TEST(GifDecode, FramesRoundTripExactly) {
  // Heights that leave some interlace passes empty and some short.
  for (auto [w, h] : {std::pair{7, 5}, std::pair{13, 11}, std::pair{1, 1}, std::pair{3, 17}}) {
    for (bool interlace : {false, true}) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << (interlace ? " interlaced" : ""));
      const Bytes indices = Indices(w, h, 8);
      GifLayout layout = OneFrame(w, h, indices);
      layout.frames[0].interlace = interlace;
      const DecodedImage image = DecodeOk(EncodeGif(layout));
      EXPECT_TRUE(SameImage(image, w, h, Expected(indices, kPalette)));
      EXPECT_TRUE(image.missing.empty());
    }
  }
}

TEST(GifDecode, TransparentIndexClearsAlphaOnly) {
  const Bytes indices = Indices(6, 4, 8);
  GifLayout layout = OneFrame(6, 4, indices);
  layout.frames[0].transparentIndex = 5;
  EXPECT_TRUE(SameImage(DecodeOk(EncodeGif(layout)), 6, 4, Expected(indices, kPalette, 5)));
}

TEST(GifDecode, FrameIsPlacedOnTheScreenAndTheRestIsTransparent) {
  // A 2 x 2 frame at (3, 1) on a 6 x 4 screen, plus a frame that runs past
  // the screen's right and bottom edges and is clipped.
  struct Placement {
    int left, top, width, height;
  };
  // The second frame would reach column 9 and row 6, so only its top left 2 x 2 pixels land on the
  // screen, at columns 4 and 5 of rows 2 and 3.
  for (const Placement p : {Placement{3, 1, 2, 2}, Placement{4, 2, 5, 4}}) {
    SCOPED_TRACE(::testing::Message() << "frame at " << p.left << "," << p.top);
    GifLayout layout;
    layout.screenWidth = 6;
    layout.screenHeight = 4;
    layout.palette = kPalette;
    GifFrame frame;
    frame.left = p.left;
    frame.top = p.top;
    frame.width = p.width;
    frame.height = p.height;
    frame.indices = Indices(p.width, p.height, 8);
    layout.frames.push_back(frame);
    // Screen pixels that no frame covers must be 0x00000000, with colour as well as alpha zero.
    Pixels expected(6 * 4, 0);
    // The target position uses the screen's width and the index lookup the frame's own. For the
    // first placement, frame pixel (0, 0) goes to 1 * 6 + 3 = 9.
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.left + x < 6 && p.top + y < 4)
          expected[(p.top + y) * 6 + p.left + x] = Opaque(kPalette[frame.indices[y * p.width + x]]);
    EXPECT_TRUE(SameImage(DecodeOk(EncodeGif(layout)), 6, 4, expected));
  }
}

TEST(GifDecode, LocalPaletteWinsAndLaterFramesAreIgnored) {
  const Bytes indices = Indices(4, 3, 4);
  GifLayout layout = OneFrame(4, 3, indices);
  const std::vector<std::uint32_t> local = {0x111111, 0x222222, 0x333333, 0x444444};
  layout.frames[0].palette = local;
  // The copy keeps the 4 x 3 size but has no local palette, and all 12 pixels use index 1. Drawing
  // it over the first frame would replace the whole expected pattern.
  GifFrame second = layout.frames[0];
  second.palette.clear();
  second.indices.assign(12, 1);
  layout.frames.push_back(second);
  EXPECT_TRUE(SameImage(DecodeOk(EncodeGif(layout)), 4, 3, Expected(indices, local)));
}

TEST(GifDecode, IndexPastTheColourTableIsOpaqueBlack) {
  GifLayout layout = OneFrame(3, 1, {0, 1, 7});
  layout.palette = {0xFFFFFF, 0x00FF00};  // two entries: index 7 has no colour
  EXPECT_TRUE(SameImage(DecodeOk(EncodeGif(layout)), 3, 1, {0xFFFFFFFF, 0xFF00FF00, 0xFF000000}));
}

TEST(GifDecode, DamagedFilesAreRefused) {
  const Bytes indices = Indices(40, 30, 8);
  const Bytes good = EncodeGif(OneFrame(40, 30, indices));
  // The undamaged file has to decode first, otherwise the refusals below would prove nothing about
  // the damage.
  ASSERT_EQ(DecodeResult(good), QUINTARA_OK);
  GifLayout noColours = OneFrame(40, 30, indices);
  noColours.palette.clear();
  GifLayout noFrame = OneFrame(40, 30, indices);
  noFrame.frames.clear();
  struct Damage {
    const char* what;
    Bytes bytes;
  };
  // The cuts follow the GIF layout: 6 bytes of signature, a 7-byte screen descriptor ending at
  // byte 13, then the colour table, which holds 8 entries of 3 bytes and ends at byte 37.
  const Damage damaged[] = {
      {"signature only", Bytes(good.begin(), good.begin() + 6)},
      {"cut inside the screen descriptor", Bytes(good.begin(), good.begin() + 10)},
      {"cut inside the colour table", Bytes(good.begin(), good.begin() + 20)},
      {"cut inside the image data", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"no colour table at all", EncodeGif(noColours)},
      {"no image before the trailer", EncodeGif(noFrame)},
  };
  for (const Damage& d : damaged) {
    SCOPED_TRACE(d.what);
    EXPECT_EQ(DecodeResult(d.bytes), QUINTARA_ERROR_IMAGE);
  }
}

}  // namespace
}  // namespace quintara::testing
