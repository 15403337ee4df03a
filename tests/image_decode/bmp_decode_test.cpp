// BMP decoding: every depth and header variant, bit fields, both row orders,
// RLE8 / RLE4 with skipped pixels, and damaged headers and data.
#include "decode_support.h"

namespace quintara::testing {
namespace {

// Checks the BMP decoder against files built in memory: a BmpLayout is filled in, EncodeBmp turns
// it into bytes, and the decoded pixels must match exactly. The parameterised test takes each
// entry of Cases() through the row orders its header allows, deriving the stored words and the
// expected colours side by side. The run-length tests write their streams by hand through Rle and
// the escape helpers, and also compare the flags for pixels the stream skipped. The last test
// starts from a file known to decode and expects each damaged variant to be refused. Palette
// colours are 0xRRGGBB, and Opaque adds the alpha that decoded pixels carry.
std::uint32_t Opaque(std::uint32_t rgb) {
  return 0xFF000000u | rgb;
}

// The sixteen colours all differ, so a wrong index always shows up as a wrong colour. The RLE
// tests refer to entries by number, so reordering them changes what those tests expect.
const std::vector<std::uint32_t> kPalette16 = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x654321, 0x808080,
    0x010203, 0xA0B0C0, 0xFEDCBA, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x7F7F7F, 0x0F0F0F};

// Direct-colour cases: stored words and what they decode to.
struct Direct {
  // The pixel word as it goes into the file, before any mask or channel scaling is applied.
  std::uint32_t stored;
  std::uint32_t argb;
};

struct BmpCase {
  const char* name;
  int headerSize;
  int bitsPerPixel;
  std::uint32_t compression;
  // In the order red, green, blue, alpha. An alpha mask of 0 means the format has no alpha, and
  // the expected pixels are then opaque.
  std::uint32_t masks[4];
  std::vector<Direct> direct;  // empty: an indexed image over kPalette16
};

// 5 pixels wide (rows need padding at every depth), 3 rows.
constexpr int kW = 5, kH = 3;

// Five-bit channels must be widened to the full 0..255 range, not just shifted: 0x4210 holds 16 in
// each channel, and 16 * 255 / 31 rounds to 132, which is 0x84.
const Direct kRgb555[] = {{0x7FFF, 0xFFFFFFFF}, {0x0000, 0xFF000000}, {0x7C00, 0xFFFF0000},
                          {0x03E0, 0xFF00FF00}, {0x001F, 0xFF0000FF}, {0x4210, 0xFF848484},
                          {0x8000, 0xFF000000}};  // the top bit is unused
// Green has six bits here, so it scales differently from red and blue: 0x0400 is green 32, and 32
// * 255 / 63 rounds to 130, or 0x82.
const Direct kRgb565[] = {{0xF800, 0xFFFF0000},
                          {0x07E0, 0xFF00FF00},
                          {0x001F, 0xFF0000FF},
                          {0xFFFF, 0xFFFFFFFF},
                          {0x0400, 0xFF008200}};
// 0x112233 and 0xABCDEF have three different bytes, so swapped channels cannot go unnoticed.
const Direct kRgb888[] = {
    {0x112233, 0xFF112233}, {0xFFFFFF, 0xFFFFFFFF}, {0x000000, 0xFF000000}, {0xABCDEF, 0xFFABCDEF}};
const Direct kXrgb[] = {{0x80112233, 0xFF112233}, {0x00FFFFFF, 0xFFFFFFFF}};  // alpha byte unused
// Masks in R, G, B, A byte order, as some writers use.
const Direct kRgbaFields[] = {
    {0x80332211, 0x80112233}, {0x00000000, 0x00000000}, {0xFFFFFFFF, 0xFFFFFFFF}};
// The red mask is the low byte, so 0x00332211 gives red 0x11, green 0x22 and blue 0x33; a decoder
// that ignored the masks would return them reversed.
const Direct kBgrFields[] = {{0x00332211, 0xFF112233}};

// The tables differ in length, so each is copied into a vector to fit the one field type in
// BmpCase; N is deduced from the array.
template <std::size_t N>
std::vector<Direct> List(const Direct (&d)[N]) {
  return std::vector<Direct>(d, d + N);
}

// The name becomes part of the GoogleTest test name, so it must be unique and use only letters,
// digits and underscores. With a 40-byte header the bit masks follow the header, while from 52
// bytes on they are part of it, hence the separate "After" and "In" cases.
std::vector<BmpCase> Cases() {
  return {
      {"Indexed1", 40, 1, kBmpRgb, {}, {}},
      {"Indexed2", 40, 2, kBmpRgb, {}, {}},
      {"Indexed4", 40, 4, kBmpRgb, {}, {}},
      {"Indexed8", 40, 8, kBmpRgb, {}, {}},
      {"Core1", 12, 1, kBmpRgb, {}, {}},
      {"Core4", 12, 4, kBmpRgb, {}, {}},
      {"Core8", 12, 8, kBmpRgb, {}, {}},
      {"Core24", 12, 24, kBmpRgb, {}, List(kRgb888)},
      {"Rgb16", 40, 16, kBmpRgb, {}, List(kRgb555)},
      {"Rgb24", 40, 24, kBmpRgb, {}, List(kRgb888)},
      {"Rgb32", 40, 32, kBmpRgb, {}, List(kXrgb)},
      {"Fields565After40", 40, 16, kBmpBitfields, {0xF800, 0x07E0, 0x001F, 0}, List(kRgb565)},
      {"Fields565In52", 52, 16, kBmpBitfields, {0xF800, 0x07E0, 0x001F, 0}, List(kRgb565)},
      {"FieldsBgrAfter40",
       40,
       32,
       kBmpBitfields,
       {0x000000FF, 0x0000FF00, 0x00FF0000, 0},
       List(kBgrFields)},
      {"FieldsAlphaIn56",
       56,
       32,
       kBmpBitfields,
       {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
       List(kRgbaFields)},
      {"FieldsAlphaIn108",
       108,
       32,
       kBmpBitfields,
       {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
       List(kRgbaFields)},
      {"FieldsAlphaIn124",
       124,
       32,
       kBmpBitfields,
       {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
       List(kRgbaFields)},
      {"Indexed8In124", 124, 8, kBmpRgb, {}, {}},
      {"Rgb24In108", 108, 24, kBmpRgb, {}, List(kRgb888)},
  };
}

class BmpRoundTrip : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpRoundTrip, DecodesBothRowOrdersExactly) {
  const BmpCase& c = GetParam();
  std::vector<std::uint32_t> values;
  Pixels expected;
  // Gives 2, 4, 16 and 16 entries for depths 1, 2, 4 and 8. It stays 0 for direct colour, which
  // the palette step below uses as its test.
  const std::size_t entries =
      c.direct.empty() ? std::min<std::size_t>(16, 1u << c.bitsPerPixel) : 0;
  for (int i = 0; i < kW * kH; ++i) {
    if (c.direct.empty()) {
      // 7 shares no factor with 16, so with sixteen entries the 15 pixels get 15 different
      // indices, starting 3, 10, 1. A shifted or swapped pixel therefore changes the result.
      values.push_back(static_cast<std::uint32_t>((i * 7 + 3) % entries));
      expected.push_back(Opaque(kPalette16[values.back()]));
    } else {
      // The longest table has 7 entries and the image 15 pixels, so cycling through it uses every
      // entry at least twice.
      const Direct& d = c.direct[static_cast<std::size_t>(i) % c.direct.size()];
      values.push_back(d.stored);
      expected.push_back(d.argb);
    }
  }
  // Both passes share the same values and expected pixels, listed from the top row down; only the
  // order of the rows in the file changes.
  for (int sign : {1, -1}) {
    if (c.headerSize == 12 && sign < 0) continue;  // the core header has no top-down form
    SCOPED_TRACE(sign > 0 ? "bottom-up" : "top-down");
    BmpLayout layout;
    layout.headerSize = c.headerSize;
    layout.width = kW;
    // A negative height is how BMP marks rows stored top first.
    layout.height = sign * kH;
    layout.bitsPerPixel = c.bitsPerPixel;
    layout.compression = c.compression;
    layout.redMask = c.masks[0];
    layout.greenMask = c.masks[1];
    layout.blueMask = c.masks[2];
    layout.alphaMask = c.masks[3];
    if (entries) {
      // The core header always carries 2^bits entries; the others as many
      // as they use.
      const std::size_t count = c.headerSize == 12 ? (1u << c.bitsPerPixel) : entries;
      // Core8 needs 256 entries, so the sixteen colours repeat; the pixels only use indices below
      // 16.
      for (std::size_t i = 0; i < count; ++i) layout.palette.push_back(kPalette16[i % 16]);
    }
    // Takes the signed height, not kH, so that the rows are packed in the order the header
    // announces.
    layout.pixels = PackBmpRows(c.bitsPerPixel, kW, layout.height, values);
    const DecodedImage image = DecodeOk(EncodeBmp(layout));
    EXPECT_TRUE(SameImage(image, kW, kH, expected));
    EXPECT_TRUE(image.missing.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, BmpRoundTrip, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Wraps a hand-written stream as it stands, with no row packing. The depth has to follow the
// compression, 8 bits for RLE8 and 4 for RLE4, and a positive height means the stream starts at
// the bottom row.
BmpLayout Rle(std::uint32_t compression, int width, int height, Bytes stream) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bitsPerPixel = compression == kBmpRle8 ? 8 : 4;
  layout.compression = compression;
  layout.palette = kPalette16;
  layout.pixels = std::move(stream);
  return layout;
}

// In RLE data a count byte of 0 introduces an escape: 0 ends the line, 1 ends the bitmap, 2 is a
// delta, and 3 or more is the length of an absolute run.
constexpr std::uint8_t kEol[] = {0, 0}, kEob[] = {0, 1};
Bytes EndOfLine() {
  return Bytes(std::begin(kEol), std::end(kEol));
}
Bytes EndOfBitmap() {
  return Bytes(std::begin(kEob), std::end(kEob));
}
// Moves the write position dx pixels right and dy rows on, which is upwards in a bottom-up image.
// The pixels passed over stay unset.
Bytes Delta(int dx, int dy) {
  return B({0, 2, dx, dy});
}

TEST(BmpDecode, Rle8RunsAbsoluteRunsAndSkippedPixels) {
  // 4 x 3, rows stored bottom first.
  const Bytes stream = Cat({
      B({4, 1}), EndOfLine(),                          // bottom row: four of index 1
      B({1, 3}), Delta(2, 0), B({1, 2}), EndOfLine(),  // middle row: 3, skip two, 2
      B({0, 3, 5, 6, 7, 0}),                           // top row: absolute 5 6 7, padded
      EndOfBitmap(),                                   // the top row's last pixel never set
  });
  const DecodedImage image = DecodeOk(EncodeBmp(Rle(kBmpRle8, 4, 3, stream)));
  // A skipped pixel comes back as 0, and its flag in missing is what marks it as never stored.
  const std::uint32_t _ = 0;
  const auto c = [](int i) { return Opaque(kPalette16[i]); };
  EXPECT_TRUE(SameImage(image, 4, 3,
                        {c(5), c(6), c(7), _,  //
                         c(3), _, _, c(2),     //
                         c(1), c(1), c(1), c(1)}));
  EXPECT_TRUE(SameBytes(image.missing, B({0, 0, 0, 1,  //
                                          0, 1, 1, 0,  //
                                          0, 0, 0, 0})));
}

// A run's two nibbles alternate from the high one, so {5, 0x12} writes 1 2 1 2 1. Three absolute
// nibbles fill 0x45 and half of 0x60; those two bytes are already even, so no padding byte
// follows.
TEST(BmpDecode, Rle4AlternatesNibblesAndDeltaMovesUp) {
  // 5 x 3: the bottom row alternates 1 and 2, a delta skips the middle row
  // from x = 2, and the top row is an absolute run of three nibbles.
  const Bytes stream = Cat({
      B({5, 0x12}), EndOfLine(),             // bottom: 1 2 1 2 1
      B({2, 0x33}), Delta(0, 1),             // middle: 3 3, then up a row at x = 2
      B({0, 3, 0x45, 0x60}), EndOfBitmap(),  // top: x = 2..4 get 4 5 6
  });
  const DecodedImage image = DecodeOk(EncodeBmp(Rle(kBmpRle4, 5, 3, stream)));
  const std::uint32_t _ = 0;
  const auto c = [](int i) { return Opaque(kPalette16[i]); };
  EXPECT_TRUE(SameImage(image, 5, 3,
                        {_, _, c(4), c(5), c(6),  //
                         c(3), c(3), _, _, _,     //
                         c(1), c(2), c(1), c(2), c(1)}));
  EXPECT_TRUE(SameBytes(image.missing, B({1, 1, 0, 0, 0,  //
                                          0, 0, 1, 1, 1,  //
                                          0, 0, 0, 0, 0})));
}

TEST(BmpDecode, CompleteRleStreamsNeedNoMissingFlags) {
  // Runs longer than the row are cut at its end; the stream may end after
  // the last row without an end-of-bitmap marker.
  const Bytes stream = Cat({B({9, 2}), EndOfLine(), B({3, 4}), EndOfLine()});
  // {9, 2} on a row of 3 writes three red pixels and must not spill into the row above, which {3,
  // 4} then fills with blue.
  const DecodedImage image = DecodeOk(EncodeBmp(Rle(kBmpRle8, 3, 2, stream)));
  const std::uint32_t r = Opaque(0xFF0000), b = Opaque(0x0000FF);
  EXPECT_TRUE(SameImage(image, 3, 2, {b, b, b, r, r, r}));
  // Once every pixel is written, the flags are left out altogether instead of being returned as
  // all zeros.
  EXPECT_TRUE(image.missing.empty());
}

TEST(BmpDecode, ZeroWidthOrHeightGivesAnEmptyImage) {
  for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    BmpLayout layout;
    layout.width = w;
    layout.height = h;
    const DecodedImage image = DecodeOk(EncodeBmp(layout));
    // The side that is not 0 must survive: 0 x 4 still reports a height of 4.
    EXPECT_EQ(image.width, static_cast<std::uint32_t>(w));
    EXPECT_EQ(image.height, static_cast<std::uint32_t>(h));
    EXPECT_TRUE(image.argb.empty());
  }
}

TEST(BmpDecode, DamagedFilesAreRefused) {
  BmpLayout good;
  good.width = 8;
  good.height = 8;
  good.pixels = PackBmpRows(24, 8, 8, std::vector<std::uint32_t>(64, 0x123456));
  const Bytes file = EncodeBmp(good);
  // Shows that the undamaged file decodes, so each refusal below comes from the damage alone.
  ASSERT_EQ(DecodeResult(file), QUINTARA_OK);

  // Each call changes its own copy of good, so no damage carries over to the next case.
  auto with = [&](auto change) {
    BmpLayout layout = good;
    change(layout);
    return EncodeBmp(layout);
  };
  struct Damage {
    const char* what;
    Bytes bytes;
  };
  // The 30-byte cut ends within the 54 bytes of file header and 40-byte info header, and dropping
  // 30 pixel bytes loses more than one 24-byte row. In the last two streams the run promises four
  // indices but holds two, and the delta lacks its dy.
  const Damage damaged[] = {
      {"magic only", Bytes(file.begin(), file.begin() + 2)},
      {"cut inside the header", Bytes(file.begin(), file.begin() + 30)},
      {"cut inside the pixels", Bytes(file.begin(), file.end() - 30)},
      {"unknown header size", with([](BmpLayout& s) { s.headerSize = 64; })},
      {"negative width", with([](BmpLayout& s) { s.width = -8; })},
      {"24 bits with RLE8", with([](BmpLayout& s) { s.compression = kBmpRle8; })},
      {"embedded JPEG", with([](BmpLayout& s) { s.compression = 4; })},
      {"3 bits per pixel", with([](BmpLayout& s) { s.bitsPerPixel = 3; })},
      {"indexed without a palette", with([](BmpLayout& s) {
         // The good layout never sets a palette, so changing the depth is enough to leave the
         // indices without colours.
         s.bitsPerPixel = 8;
         s.pixels.clear();
       })},
      {"RLE stream ends before the last row",
       EncodeBmp(Rle(kBmpRle8, 4, 3, Cat({B({4, 1}), EndOfLine(), B({4, 1})})))},
      {"RLE absolute run past the end", EncodeBmp(Rle(kBmpRle8, 4, 3, B({0, 4, 1, 2})))},
      {"RLE delta cut short", EncodeBmp(Rle(kBmpRle8, 4, 3, B({0, 2, 1})))},
  };
  for (const Damage& d : damaged) {
    SCOPED_TRACE(d.what);
    EXPECT_EQ(DecodeResult(d.bytes), QUINTARA_ERROR_IMAGE);
  }
}

}  // namespace
}  // namespace quintara::testing
