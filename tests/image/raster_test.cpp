// Packing decoded images into row and column rasters.
#include "image/raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/bytes.h"

namespace quintara::image {
namespace {

using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::SameBytes;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

std::uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// An image whose pixel (x, y) is dark(x, y) ? black : white.
template <class Dark>
DecodedImage Pattern(std::uint32_t width, std::uint32_t height, Dark dark) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) image.argb.push_back(dark(x, y) ? kBlack : kWhite);
  return image;
}

DecodedImage Filled(std::uint32_t width, std::uint32_t height, std::uint32_t argb) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.argb.assign(static_cast<std::size_t>(width) * height, argb);
  return image;
}

Bytes RowData(const DecodedImage& image, Polarity polarity = Polarity::kDarkIsOne) {
  RowRaster raster;
  EXPECT_EQ(PackRowRaster(image, polarity, raster), 0);
  return raster.data;
}

Bytes ColumnData(const DecodedImage& image) {
  ColumnRaster raster;
  EXPECT_EQ(PackColumnRaster(image, raster), 0);
  return raster.data;
}

TEST(DarkRule, BoundariesOfAlphaAndChannelSum) {
  struct Case {
    const char* what;
    std::uint32_t argb;
    bool dark;
  };
  const Case cases[] = {
      {"opaque, sum 382", Argb(255, 127, 127, 128), true},
      {"opaque, sum 383", Argb(255, 127, 128, 128), false},
      {"black, alpha 30", Argb(30, 0, 0, 0), false},
      {"black, alpha 31", Argb(31, 0, 0, 0), true},
      {"alpha 31, sum 383", Argb(31, 128, 127, 128), false},
      {"fully transparent black", Argb(0, 0, 0, 0), false},
      {"opaque white", kWhite, false},
      {"opaque black", kBlack, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsDark(c.argb), c.dark);
    // The packers' own test must agree, in both layouts and polarities.
    DecodedImage one = Filled(1, 1, c.argb);
    EXPECT_TRUE(SameBytes(RowData(one), B({c.dark ? 0x80 : 0x00})));
    EXPECT_TRUE(SameBytes(RowData(one, Polarity::kLightIsOne),
                          B({c.dark ? 0x7F : 0xFF})));  // padding bits 1
    Bytes column(8, 0);
    column[0] = c.dark ? 0x80 : 0x00;
    EXPECT_TRUE(SameBytes(ColumnData(one), column));
  }
}

TEST(RowRaster, PaddingAndBitOrderForBothPolarities) {
  // Row 0 is all dark; in row 1 every third pixel (x = 0, 3, 6, ...) is dark.
  struct Case {
    std::uint32_t width;
    std::size_t bytesPerRow;
    Bytes darkIsOne;   // row 0 then row 1
    Bytes lightIsOne;  // the same rows inverted, padding bits 1
  };
  const Case cases[] = {
      {1, 1, B({0x80, 0x80}), B({0x7F, 0x7F})},
      {9, 2, B({0xFF, 0x80, 0x92, 0x00}), B({0x00, 0x7F, 0x6D, 0xFF})},
      {10, 2, B({0xFF, 0xC0, 0x92, 0x40}), B({0x00, 0x3F, 0x6D, 0xBF})},
      {16, 2, B({0xFF, 0xFF, 0x92, 0x49}), B({0x00, 0x00, 0x6D, 0xB6})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width);
    DecodedImage image =
        Pattern(c.width, 2, [](std::uint32_t x, std::uint32_t y) { return y == 0 || x % 3 == 0; });
    RowRaster normal, inverted;
    ASSERT_EQ(PackRowRaster(image, Polarity::kDarkIsOne, normal), 0);
    ASSERT_EQ(PackRowRaster(image, Polarity::kLightIsOne, inverted), 0);
    EXPECT_EQ(normal.width, c.width);
    EXPECT_EQ(normal.height, 2u);
    EXPECT_EQ(normal.bytesPerRow, c.bytesPerRow);
    EXPECT_EQ(inverted.bytesPerRow, c.bytesPerRow);
    EXPECT_TRUE(SameBytes(normal.data, c.darkIsOne));
    EXPECT_TRUE(SameBytes(inverted.data, c.lightIsOne));
  }
}

TEST(ColumnRaster, TenByTenLayoutWithPadding) {
  // Dark where y == 2x (x = 0..4) and along the whole bottom row y = 9:
  // asymmetric, so a swapped x and y would show.
  DecodedImage image =
      Pattern(10, 10, [](std::uint32_t x, std::uint32_t y) { return y == 2 * x || y == 9; });
  ColumnRaster raster;
  ASSERT_EQ(PackColumnRaster(image, raster), 0);
  EXPECT_EQ(raster.xBytes, 2u);
  EXPECT_EQ(raster.yBytes, 2u);
  const Bytes bottomOnly = B({0x00, 0x40});
  const Bytes padding = B({0x00, 0x00});
  Bytes expected = Cat({B({0x80, 0x40}), B({0x20, 0x40}), B({0x08, 0x40}), B({0x02, 0x40}),
                        B({0x00, 0xC0}), bottomOnly, bottomOnly, bottomOnly, bottomOnly, bottomOnly,
                        padding, padding, padding, padding, padding, padding});
  EXPECT_TRUE(SameBytes(raster.data, expected));

  // All dark: the six bottom padding bits of each column stay 0.
  Bytes allDark;
  for (int x = 0; x < 16; ++x) allDark = Cat({allDark, x < 10 ? B({0xFF, 0xC0}) : padding});
  EXPECT_TRUE(SameBytes(ColumnData(Filled(10, 10, kBlack)), allDark));
}

TEST(ColumnRaster, MatchesPixelDefinitionAcrossManyBlocks) {
  // An odd size spanning several 8 x 8 blocks in both directions, with an
  // irregular pattern: every bit is checked against byte x * yBytes + y / 8,
  // bit 7 - y % 8.
  const std::uint32_t width = 37, height = 29;
  auto dark = [](std::uint32_t x, std::uint32_t y) { return (x * 7 + y * 13 + x * y) % 5 < 2; };
  ColumnRaster raster;
  ASSERT_EQ(PackColumnRaster(Pattern(width, height, dark), raster), 0);
  ASSERT_EQ(raster.xBytes, 5u);
  ASSERT_EQ(raster.yBytes, 4u);
  ASSERT_EQ(raster.data.size(), 5u * 8 * 4);
  for (std::uint32_t x = 0; x < raster.xBytes * 8; ++x)
    for (std::uint32_t y = 0; y < raster.yBytes * 8; ++y) {
      bool bit = raster.data[x * raster.yBytes + y / 8] >> (7 - y % 8) & 1;
      bool want = x < width && y < height && dark(x, y);
      ASSERT_EQ(bit, want) << "x " << x << " y " << y;
    }
}

TEST(Rasters, TransparentAndEmptyImages) {
  DecodedImage clear = Filled(10, 3, 0x00000000u);
  EXPECT_TRUE(SameBytes(RowData(clear), Bytes(6, 0x00)));
  EXPECT_TRUE(SameBytes(RowData(clear, Polarity::kLightIsOne), Bytes(6, 0xFF)));
  EXPECT_TRUE(SameBytes(ColumnData(clear), Bytes(16, 0x00)));

  RowRaster row;
  ASSERT_EQ(PackRowRaster(Filled(10, 0, kBlack), Polarity::kDarkIsOne, row), 0);
  EXPECT_EQ(row.bytesPerRow, 2u);
  EXPECT_TRUE(row.data.empty());
  ColumnRaster column;
  ASSERT_EQ(PackColumnRaster(Filled(0, 10, kBlack), column), 0);
  EXPECT_EQ(column.xBytes, 0u);
  EXPECT_EQ(column.yBytes, 2u);
  EXPECT_TRUE(column.data.empty());
}

TEST(Rasters, MissingPixelsTakeTheCarriedValueInScanOrder) {
  // 3 x 2, in buffer (row) order: white, missing, black / missing, white, missing.
  DecodedImage image;
  image.width = 3;
  image.height = 2;
  image.argb = {kWhite, kBlack, kBlack,
                kWhite, kWhite, kBlack};  // values under "missing" are ignored
  image.missing = {0, 1, 0, 1, 0, 1};
  // Row scan: (1,0) carries white, (0,1) carries the black of (2,0), (2,1) the white of (1,1).
  EXPECT_TRUE(SameBytes(RowData(image), B({0x20, 0x80})));
  EXPECT_TRUE(SameBytes(RowData(image, Polarity::kLightIsOne), B({0xDF, 0x7F})));
  // Column scan: (0,1) and (1,0) carry the white of (0,0), (2,1) the black of (2,0).
  EXPECT_TRUE(SameBytes(ColumnData(image), B({0x00, 0x00, 0xC0, 0, 0, 0, 0, 0})));

  // With nothing decoded every pixel is judged by the initial opaque black.
  DecodedImage none = Filled(3, 2, kWhite);
  none.missing.assign(6, 1);
  EXPECT_TRUE(SameBytes(RowData(none), B({0xE0, 0xE0})));
  EXPECT_TRUE(SameBytes(ColumnData(none), B({0xC0, 0xC0, 0xC0, 0, 0, 0, 0, 0})));
}

TEST(Rasters, RefuseAPixelBufferThatDoesNotMatchTheSize) {
  DecodedImage shortBuffer = Filled(4, 4, kBlack);
  shortBuffer.argb.pop_back();
  DecodedImage badFlags = Filled(4, 4, kBlack);
  badFlags.missing.assign(3, 0);
  for (const DecodedImage* image : {&shortBuffer, &badFlags}) {
    RowRaster row;
    ColumnRaster column;
    EXPECT_EQ(PackRowRaster(*image, Polarity::kDarkIsOne, row), -5);
    EXPECT_EQ(PackColumnRaster(*image, column), -5);
    EXPECT_TRUE(row.data.empty());
    EXPECT_TRUE(column.data.empty());
  }
}

}  // namespace
}  // namespace quintara::image
