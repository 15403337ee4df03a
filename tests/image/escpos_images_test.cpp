// The ESC/POS image exports: GS v 0 raster bands from image files, FS q
// stored images and FS p, checked on the bytes a recording port receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/text_convert.h"
#include "quintara.h"
#include "support/bytes.h"
#include "support/image_files.h"
#include "support/ports.h"

namespace quintara::testing {
namespace {

using Dark = std::function<bool(int x, int y)>;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

enum class Format { Png, Jpeg, Gif, Bmp };

const char* Name(Format format) {
  switch (format) {
    case Format::Png: return "png";
    case Format::Jpeg: return "jpeg";
    case Format::Gif: return "gif";
    case Format::Bmp: return "bmp";
  }
  return "?";
}

// Writes a black-and-white image in the given format.
bool WriteImage(Format format, const std::string& path, int width, int height, const Dark& dark) {
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) argb.push_back(dark(x, y) ? kBlack : kWhite);
  switch (format) {
    case Format::Png: return WritePng(path, width, height, argb);
    case Format::Jpeg: {
      Bytes rgb;
      for (std::uint32_t p : argb) rgb.insert(rgb.end(), 3, static_cast<std::uint8_t>(p));
      return WriteJpeg(path, width, height, rgb);
    }
    case Format::Gif: {
      Bytes indices;
      for (std::uint32_t p : argb) indices.push_back(p == kBlack ? 0 : 1);
      return WriteGif(path, width, height, indices, {0x000000, 0xFFFFFF});
    }
    case Format::Bmp: {
      std::vector<std::uint32_t> rgb;
      for (std::uint32_t p : argb) rgb.push_back(p & 0xFFFFFF);
      BmpLayout bmp;
      bmp.width = width;
      bmp.height = height;
      bmp.bitsPerPixel = 24;
      bmp.pixels = PackBmpRows(24, width, height, rgb);
      return WriteBmp(path, bmp);
    }
  }
  return false;
}

// The pieces WriteData hands to the port for one buffer: chunks of 256.
std::vector<Bytes> Chunks(const Bytes& data) {
  std::vector<Bytes> out;
  for (std::size_t at = 0; at < data.size(); at += 256)
    out.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), at + 256)));
  return out;
}

Bytes BandHeader(int mode, int bytesPerRow, int rows) {
  return B({GS, 'v', '0', mode, bytesPerRow & 0xFF, bytesPerRow >> 8, rows, 0});
}

Bytes Repeat(const Bytes& row, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), row.begin(), row.end());
  return out;
}

void Append(std::vector<Bytes>& pieces, const std::vector<Bytes>& more) {
  pieces.insert(pieces.end(), more.begin(), more.end());
}

class EscposImages : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return dir.File(name); }
  // A file-system (UTF-8) path as a UTF-16 string.
  static std::u16string Wide(const std::string& path) { return Utf8ToWide(path); }

  TempDir dir;
  TestPrinter<ScriptedPort> printer;
};

TEST_F(EscposImages, BandsOfTwentyFourRowsFromEveryFormat) {
  // Every row of an image is the same; `bands` lists the rows per band.
  struct Case {
    Format format;
    int width;
    int height;
    Dark dark;
    Bytes row;
    int mode;
    std::vector<int> bands;
  };
  auto everyThird = [](int x, int) { return x % 3 == 0; };
  const Case cases[] = {
      {Format::Png, 1, 30, everyThird, B({0x80}), 0, {24, 6}},
      {Format::Bmp, 9, 30, everyThird, B({0x92, 0x00}), 1, {24, 6}},
      {Format::Gif, 10, 30, everyThird, B({0x92, 0x40}), 2, {24, 6}},
      // JPEG: an edge on the 8-pixel block boundary stays sharp.
      {Format::Jpeg, 16, 30, [](int x, int) { return x < 8; }, B({0xFF, 0x00}), 0x103, {24, 6}},
      // Whole bands leave no empty band behind.
      {Format::Png, 10, 24, everyThird, B({0x92, 0x40}), 0, {24}},
      {Format::Png, 10, 48, everyThird, B({0x92, 0x40}), 0, {24, 24}},
      {Format::Png, 10, 5, everyThird, B({0x92, 0x40}), 0, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << Name(c.format) << " " << c.width << " x " << c.height);
    std::string path = File(std::string("bands.") + Name(c.format));
    ASSERT_TRUE(WriteImage(c.format, path, c.width, c.height, c.dark));
    printer.port().writes.clear();
    ASSERT_EQ(PrintImageW(printer.handle(), Wide(path).c_str(), c.mode), 0);
    std::vector<Bytes> expected;
    for (int rows : c.bands) {
      expected.push_back(BandHeader(c.mode & 0xFF, static_cast<int>(c.row.size()), rows));
      expected.push_back(Repeat(c.row, rows));
    }
    EXPECT_TRUE(SamePieces(printer.port().writes, expected));
  }
}

TEST_F(EscposImages, WideImageSplitsIntoFullBandsAndARemainder) {
  // 384 x 100: four bands of 24 rows (1152 bytes each), then one of 4 rows.
  // Rows alternate dark and light in a 3-row cycle, so misplaced rows show.
  std::string path = File("wide.png");
  ASSERT_TRUE(WriteImage(Format::Png, path, 384, 100, [](int, int y) { return y % 3 == 0; }));
  ASSERT_EQ(PrintImage(printer.handle(), path.c_str(), 0), 0);

  auto rows = [](int first, int count) {
    Bytes out;
    for (int y = first; y < first + count; ++y)
      out = Cat({out, Bytes(48, y % 3 == 0 ? 0xFF : 0x00)});
    return out;
  };
  std::vector<Bytes> expected;
  for (int band = 0; band < 4; ++band) {
    expected.push_back(BandHeader(0, 48, 24));
    Append(expected, Chunks(rows(band * 24, 24)));
  }
  expected.push_back(BandHeader(0, 48, 4));
  Append(expected, Chunks(rows(96, 4)));
  EXPECT_TRUE(SamePieces(printer.port().writes, expected));
}

TEST_F(EscposImages, DarkRuleBoundariesThroughAFile) {
  // sum 382 dark, sum 383 light, black at alpha 30 light, at alpha 31 dark.
  std::string path = File("rule.png");
  ASSERT_TRUE(WritePng(path, 4, 1, {0xFF7F7F80u, 0xFF7F8080u, 0x1E000000u, 0x1F000000u}));
  ASSERT_EQ(PrintImage(printer.handle(), path.c_str(), 0), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {BandHeader(0, 1, 1), B({0x90})}));

  // Fully transparent: every row prints white.
  std::string clear = File("clear.png");
  ASSERT_TRUE(WritePng(clear, 10, 2, std::vector<std::uint32_t>(20, 0x00000000u)));
  printer.port().writes.clear();
  ASSERT_EQ(PrintImage(printer.handle(), clear.c_str(), 0), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {BandHeader(0, 2, 2), Bytes(4, 0x00)}));
}

TEST_F(EscposImages, UnicodePathsReachTheFileSystemAsUtf8) {
  std::string path = File("b\xC3\xA4nd-\xC3\xB8.png");  // "bänd-ø.png"
  ASSERT_TRUE(WriteImage(Format::Png, path, 8, 1, [](int x, int) { return x == 0; }));
  ASSERT_EQ(PrintImageW(printer.handle(), Wide(path).c_str(), 0), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {BandHeader(0, 1, 1), B({0x80})}));

  const std::u16string wide = Wide(path);
  const char16_t* list[] = {wide.c_str()};
  printer.port().writes.clear();
  ASSERT_EQ(DefineNVImageCompatibleW(printer.handle(), list, 1), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes,
                         {B({FS, 'q', 1}), Cat({B({1, 0, 1, 0}), B({0x80}), Bytes(7, 0)})}));
}

TEST_F(EscposImages, ZeroSizedImagesSendNoRaster) {
  for (auto [width, height] : {std::pair{10, 0}, std::pair{0, 5}}) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    BmpLayout bmp;
    bmp.width = width;
    bmp.height = height;
    std::string path = File("empty.bmp");
    ASSERT_TRUE(WriteBmp(path, bmp));
    printer.port().writes.clear();
    EXPECT_EQ(PrintImage(printer.handle(), path.c_str(), 0), 0);
    EXPECT_TRUE(printer.port().writes.empty());
  }
  // As a stored image a 10 x 0 picture is a block of 2 x 0 bytes: its header alone.
  BmpLayout flat;
  flat.width = 10;
  flat.height = 0;
  std::string path = File("flat.bmp");
  ASSERT_TRUE(WriteBmp(path, flat));
  const char* list[] = {path.c_str()};
  ASSERT_EQ(DefineNVImageCompatible(printer.handle(), list, 1), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {B({FS, 'q', 1}), B({2, 0, 0, 0})}));
}

TEST_F(EscposImages, PixelsTheFileSkipsTakeTheCarriedValue) {
  // An RLE8 bitmap (rows stored bottom up) that leaves pixels undrawn. As
  // drawn, top down:  white, (skipped), black  /  (skipped), white, (skipped).
  BmpLayout bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.bitsPerPixel = 8;
  bmp.compression = kBmpRle8;
  bmp.palette = {0xFFFFFF, 0x000000};
  bmp.pixels = Cat({B({0, 2, 1, 0}), B({1, 0}), B({0, 0}),  // bottom row: skip, white, end
                    B({1, 0}), B({0, 2, 1, 0}), B({1, 1}), B({0, 1})});  // top row, end of bitmap
  std::string path = File("skips.bmp");
  ASSERT_TRUE(WriteBmp(path, bmp));

  // Row scan: (1,0) carries white, (0,1) the black of (2,0), (2,1) the white of (1,1).
  ASSERT_EQ(PrintImage(printer.handle(), path.c_str(), 0), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {BandHeader(0, 1, 2), B({0x20, 0x80})}));
  // Column scan: (0,1) and (1,0) carry the white of (0,0), (2,1) the black of (2,0).
  const char* list[] = {path.c_str()};
  printer.port().writes.clear();
  ASSERT_EQ(DefineNVImageCompatible(printer.handle(), list, 1), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes,
                         {B({FS, 'q', 1}), B({1, 0, 1, 0, 0x00, 0x00, 0xC0, 0, 0, 0, 0, 0})}));
}

TEST_F(EscposImages, FilesThatCannotBePrinted) {
  std::string text = File("notes.png");
  ASSERT_TRUE(WriteFileBytes(text, S("this is not an image\n")));
  const std::string missing = File("nothing-here.png");

  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {{"no such file", missing},
                        {"text file", text},
                        {"empty name", ""},
                        {"directory", dir.path()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PrintImage(printer.handle(), c.path.c_str(), 0), -5);
    EXPECT_EQ(PrintImageW(printer.handle(), Wide(c.path).c_str(), 0), -5);
    const char* narrow[] = {c.path.c_str()};
    EXPECT_EQ(DefineNVImageCompatible(printer.handle(), narrow, 1), -5);
  }
  EXPECT_TRUE(printer.port().writes.empty());
}

TEST_F(EscposImages, ArgumentChecksComeBeforeAnything) {
  std::string good = File("good.png");
  ASSERT_TRUE(WriteImage(Format::Png, good, 8, 8, [](int, int) { return true; }));
  const std::u16string wideGood = Wide(good);
  const char16_t* wideList[] = {wideGood.c_str()};
  const char* narrowList[] = {good.c_str()};
  PrinterHandle unknown = UnknownHandle();
  PrinterHandle h = printer.handle();

  // Unknown handle first, whatever else is wrong.
  EXPECT_EQ(PrintImageW(unknown, wideGood.c_str(), 0), -2);
  EXPECT_EQ(PrintImage(unknown, nullptr, 0), -2);
  EXPECT_EQ(PrintImage(nullptr, good.c_str(), 0), -2);
  EXPECT_EQ(DefineNVImageCompatibleW(unknown, nullptr, 1), -2);
  EXPECT_EQ(DefineNVImageCompatible(unknown, narrowList, 1), -2);
  EXPECT_EQ(PrintNVImageCompatible(unknown, 1, 0), -2);
  // A NULL path is an argument error; a NULL list or entry is an image error.
  EXPECT_EQ(PrintImageW(h, nullptr, 0), -1);
  EXPECT_EQ(PrintImage(h, nullptr, 0), -1);
  EXPECT_EQ(DefineNVImageCompatibleW(h, nullptr, 0), -5);
  EXPECT_EQ(DefineNVImageCompatible(h, nullptr, 1), -5);
  const char16_t* wideWithNull[] = {wideGood.c_str(), nullptr};
  const char* narrowWithNull[] = {good.c_str(), nullptr};
  EXPECT_EQ(DefineNVImageCompatibleW(h, wideWithNull, 2), -5);
  EXPECT_EQ(DefineNVImageCompatible(h, narrowWithNull, 2), -5);
  // The one-byte image count cannot say more than 255 or less than 0.
  EXPECT_EQ(DefineNVImageCompatibleW(h, wideList, -1), -1);
  std::vector<const char*> many(256, good.c_str());
  EXPECT_EQ(DefineNVImageCompatible(h, many.data(), 256), -1);
  EXPECT_TRUE(printer.port().writes.empty());
}

TEST_F(EscposImages, NvDefinitionBlocksInListOrder) {
  // 10 x 10: dark where y == 2x and along the bottom row (as column bytes:
  // 80 40, 20 40, 08 40, 02 40, 00 C0, then 00 40 to column 9, then 0).
  std::string ten = File("ten.gif");
  ASSERT_TRUE(
      WriteImage(Format::Gif, ten, 10, 10, [](int x, int y) { return y == 2 * x || y == 9; }));
  std::string dot = File("dot.bmp");
  ASSERT_TRUE(WriteImage(Format::Bmp, dot, 1, 1, [](int, int) { return true; }));

  const Bytes bottom = B({0x00, 0x40}), blank = B({0x00, 0x00});
  const Bytes tenBlock =
      Cat({B({2, 0, 2, 0}), B({0x80, 0x40, 0x20, 0x40, 0x08, 0x40, 0x02, 0x40}), B({0x00, 0xC0}),
           bottom, bottom, bottom, bottom, bottom, blank, blank, blank, blank, blank, blank});
  const Bytes dotBlock = Cat({B({1, 0, 1, 0}), B({0x80}), Bytes(7, 0x00)});

  const std::u16string wideTen = Wide(ten);
  const char16_t* one[] = {wideTen.c_str()};
  ASSERT_EQ(DefineNVImageCompatibleW(printer.handle(), one, 1), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {B({FS, 'q', 1}), tenBlock}));

  const char* two[] = {dot.c_str(), ten.c_str()};
  printer.port().writes.clear();
  ASSERT_EQ(DefineNVImageCompatible(printer.handle(), two, 2), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {B({FS, 'q', 2}), dotBlock, tenBlock}));

  // No images: just the empty definition.
  printer.port().writes.clear();
  ASSERT_EQ(DefineNVImageCompatibleW(printer.handle(), one, 0), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {B({FS, 'q', 0})}));
}

TEST_F(EscposImages, NvDefinitionWithAMissingFileSendsNothing) {
  std::string good = File("good.png");
  ASSERT_TRUE(WriteImage(Format::Png, good, 8, 8, [](int, int) { return true; }));
  const std::u16string wideGood = Wide(good), wideMissing = Wide(File("gone.png"));
  const char16_t* list[] = {wideGood.c_str(), wideMissing.c_str()};
  EXPECT_EQ(DefineNVImageCompatibleW(printer.handle(), list, 2), -5);
  EXPECT_TRUE(printer.port().writes.empty());
}

TEST_F(EscposImages, AFailedWriteEndsTheCallWithItsResult) {
  // 10 x 30 prints as: header, 48 bytes, header, 12 bytes.
  std::string bands = File("bands.png");
  ASSERT_TRUE(WriteImage(Format::Png, bands, 10, 30, [](int x, int) { return x < 5; }));
  const std::u16string wideBands = Wide(bands);
  struct Case {
    const char* what;
    int failFromWrite;
  };
  const Case cases[] = {{"first band header", 1},
                        {"first band data", 2},
                        {"second band header", 3},
                        {"second band data", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    printer.port().writes.clear();
    printer.port().failFromWrite = c.failFromWrite;
    printer.port().failCode = -9;
    EXPECT_EQ(PrintImageW(printer.handle(), wideBands.c_str(), 0), -9);
    EXPECT_EQ(static_cast<int>(printer.port().writes.size()), c.failFromWrite);
  }

  // FS q failing, then the first of two blocks failing.
  std::string dot = File("dot.png");
  ASSERT_TRUE(WriteImage(Format::Png, dot, 1, 1, [](int, int) { return true; }));
  const char* two[] = {dot.c_str(), dot.c_str()};
  for (int failAt : {1, 2}) {
    SCOPED_TRACE(failAt);
    printer.port().writes.clear();
    printer.port().failFromWrite = failAt;
    printer.port().failCode = 5;  // a USB write passes the system's positive code through
    EXPECT_EQ(DefineNVImageCompatible(printer.handle(), two, 2), 5);
    EXPECT_EQ(static_cast<int>(printer.port().writes.size()), failAt);
  }

  printer.port().writes.clear();
  printer.port().failFromWrite = 1;
  EXPECT_EQ(PrintNVImageCompatible(printer.handle(), 1, 0), 5);
}

TEST_F(EscposImages, PrintStoredImageSendsLowBytes) {
  ASSERT_EQ(PrintNVImageCompatible(printer.handle(), 1, 0), 0);
  ASSERT_EQ(PrintNVImageCompatible(printer.handle(), 0x102, 0x203), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {B({FS, 'p', 1, 0}), B({FS, 'p', 2, 3})}));
}

}  // namespace
}  // namespace quintara::testing
