// ZPL shapes and images: each shape's field, and the ^GF graphic field an
// image file becomes (row bytes, padding bits, the dark-pixel rule, and
// what has gone out when the file cannot be read).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/image_files.h"
#include "zpl_pieces.h"

namespace quintara::testing::zpl {
namespace {

// Pixels are 0xAARRGGBB, alpha in the top byte, so both constants are fully opaque.
constexpr std::uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

TEST(ZplShapes, EachIsOneCommandBetweenOriginAndSeparator) {
  // Sizes are passed on without clamping, as the last case shows with negative numbers and 99. For
  // ^GS the two sizes swap places: 20, 30 goes out as 30,20. The symbol is cut to one byte, so
  // 0x100 becomes NUL and the text stops right after ^FD.
  ExpectWrites({
      {"ZPL_GraphicBox",
       [](auto h) { return ZPL_GraphicBox(h, 0, 0, 100, 50, 3, 0); },
       {FieldOrigin(0, 0), S("^GB100,50,3,B,0\r\n"), kSeparator}},
      {"ZPL_GraphicCircle",
       [](auto h) { return ZPL_GraphicCircle(h, 5, 6, 80, 2); },
       {FieldOrigin(5, 6), S("^GC80,2,B\r\n"), kSeparator}},
      {"ZPL_GraphicDiagonalLine puts the direction last",
       [](auto h) { return ZPL_GraphicDiagonalLine(h, 1, 2, 'L', 100, 50, 3); },
       {FieldOrigin(1, 2), S("^GD100,50,3,B,L\r\n"), kSeparator}},
      {"ZPL_GraphicEllipse",
       [](auto h) { return ZPL_GraphicEllipse(h, 1, 2, 100, 50, 3); },
       {FieldOrigin(1, 2), S("^GE100,50,3,B\r\n"), kSeparator}},
      {"ZPL_GraphicSymbol carries its data in the ^GS piece, height first",
       [](auto h) { return ZPL_GraphicSymbol(h, 1, 2, 0, 20, 30, 'B'); },
       {FieldOrigin(1, 2), S("^GSN,30,20\r\n^FDB"), kSeparator}},
      {"ZPL_GraphicSymbol turned",
       [](auto h) { return ZPL_GraphicSymbol(h, 1, 2, 270, 20, 30, 'A'); },
       {FieldOrigin(1, 2), S("^GSB,30,20\r\n^FDA"), kSeparator}},
      {"ZPL_GraphicSymbol with a NUL symbol ends at ^FD",
       [](auto h) { return ZPL_GraphicSymbol(h, 1, 2, 0, 20, 30, 0x100); },
       {FieldOrigin(1, 2), S("^GSN,30,20\r\n^FD"), kSeparator}},
      {"sizes go out unchecked",
       [](auto h) { return ZPL_GraphicBox(h, -1, 0, -100, 0, -3, 99); },
       {FieldOrigin(-1, 0), S("^GB-100,0,-3,B,99\r\n"), kSeparator}},
  });
  // The three pieces are separate writes, so a failure can leave a field half sent; nothing may
  // follow the failed piece.
  ExpectStopsAtFirstFailure([](auto h) { return ZPL_GraphicCircle(h, 5, 6, 80, 2); },
                            {FieldOrigin(5, 6), S("^GC80,2,B\r\n"), kSeparator});
}

// An image file written for the test, and the UTF-16 path to pass.
class ImageFile {
 public:
  // ASSERT macros do not compile in a constructor, so a failed write marks the test as failed but
  // its body still runs.
  ImageFile(int width, int height, const std::vector<std::uint32_t>& argb)
      : path_(dir_.File("image.png")) {
    EXPECT_TRUE(WritePng(path_, width, height, argb));
  }
  // A BMP, which may have no rows.
  explicit ImageFile(const BmpLayout& layout) : path_(dir_.File("image.bmp")) {
    EXPECT_TRUE(WriteBmp(path_, layout));
  }
  // Copies each byte into one UTF-16 unit, which is a true conversion only for ASCII paths. The
  // string is returned by value, so a c_str() taken from it is good only until the end of the
  // calling expression.
  std::u16string path() const { return std::u16string(path_.begin(), path_.end()); }

 private:
  // Must stay declared before path_, because both constructors build path_ by calling dir_.File.
  TempDir dir_;
  std::string path_;
};

// What ZPL_PrintImage at (7, 8) must write for these row bytes.
std::vector<Bytes> GraphicField(int rowBytes, const Bytes& raster) {
  // The raster size goes out twice, then the bytes per row: a 4-byte raster with 2-byte rows gives
  // ^GFB,4,4,2, and then the raw bytes as a piece of their own. Unlike the shapes, this field ends
  // in CR LF with no ^FS.
  const std::string total = std::to_string(raster.size());
  return {FieldOrigin(7, 8),
          S("^GFB," + total + "," + total + "," + std::to_string(rowBytes) + ","), raster,
          S("\r\n")};
}

TEST(ZplImage, RowsArePackedHighBitFirstWithZeroPadding) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<std::uint32_t> argb;
    int rowBytes;
    Bytes raster;
  };
  const std::uint32_t K = kBlack, W = kWhite;
  // A dark pixel is a 1 bit. In the 10 x 2 case the second row alternates from black, so its first
  // eight pixels give 0xAA and the last two give 0x80; in the last case light, dark, dark, light
  // gives 0110 0000, or 0x60.
  const Case cases[] = {
      {"1 pixel wide: only bit 7", 1, 3, {K, W, K}, 1, B({0x80, 0x00, 0x80})},
      {"9 pixels wide: bits 6-0 of the second byte stay 0",
       9,
       1,
       {K, K, K, K, K, K, K, K, K},
       2,
       B({0xFF, 0x80})},
      {"10 x 2",
       10,
       2,
       {K, K, K, K, K, K, K, K, K, K, K, W, K, W, K, W, K, W, K, W},
       2,
       B({0xFF, 0xC0, 0xAA, 0x80})},
      // Alpha 30 is light whatever the colour, 31 dark; an opaque pixel with
      // R + G + B = 382 is dark, 383 light.
      {"the dark-pixel rule",
       4,
       1,
       {0x1E000000u, 0x1F000000u, 0xFF7F7F80u, 0xFF7F8080u},
       1,
       B({0x60})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageFile file(c.width, c.height, c.argb);
    Sent sent = RunOnPrinter([&](auto h) { return ZPL_PrintImage(h, 7, 8, file.path().c_str()); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    EXPECT_TRUE(SamePieces(sent.writes, GraphicField(c.rowBytes, c.raster)));
  }
}

TEST(ZplImage, NoRowsGiveAnEmptyGraphicField) {
  // A BMP is used because PNG does not allow a height of 0. The width still sets the row size: 10
  // pixels need 2 bytes.
  BmpLayout layout;
  layout.width = 10;
  layout.height = 0;
  ImageFile file(layout);
  Sent sent = RunOnPrinter([&](auto h) { return ZPL_PrintImage(h, 7, 8, file.path().c_str()); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.writes, {FieldOrigin(7, 8), S("^GFB,0,0,2,"), Bytes{}, S("\r\n")}));
}

TEST(ZplImage, LargeRasterIsOneDataWriteInChunks) {
  // 64 x 40: 8 bytes a row, 320 bytes, handed to the port as 256 + 64.
  std::vector<std::uint32_t> argb(64 * 40, kWhite);
  for (int y = 0; y < 40; ++y) argb[y * 64 + y] = kBlack;
  ImageFile file(64, 40, argb);
  Sent sent = RunOnPrinter([&](auto h) { return ZPL_PrintImage(h, 7, 8, file.path().c_str()); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  Bytes raster(320, 0);
  // The black diagonal gives one bit per row: for y = 10 it is byte 10 * 8 + 1 = 81, value 0x80 >>
  // 2 = 0x20.
  for (int y = 0; y < 40; ++y) raster[y * 8 + y / 8] = static_cast<std::uint8_t>(0x80 >> (y % 8));
  std::vector<Bytes> expected = GraphicField(8, raster);
  // Piece 2 of GraphicField is the raster. It is cut to the first 256 bytes and the other 64 go in
  // behind it, ahead of the closing CR LF; the header still announces 320.
  expected[2] = Bytes(raster.begin(), raster.begin() + 256);
  expected.insert(expected.begin() + 3, Bytes(raster.begin() + 256, raster.end()));
  EXPECT_TRUE(SamePieces(sent.writes, expected));
}

TEST(ZplImage, UnreadableFileIsMinusFiveAfterTheOrigin) {
  TempDir dir;
  const std::string garbage = dir.File("garbage.png");
  ASSERT_TRUE(WriteFileBytes(garbage, S("not an image at all")));
  // A missing file, a file that is no image and a directory must all give the same result. The
  // origin is written before the image is read, so it is the one piece already sent.
  for (const std::string& path : {dir.File("missing.png"), garbage, dir.path()}) {
    SCOPED_TRACE(path);
    const std::u16string wide(path.begin(), path.end());
    Sent sent = RunOnPrinter([&](auto h) { return ZPL_PrintImage(h, 7, 8, wide.c_str()); });
    EXPECT_EQ(sent.result, QUINTARA_ERROR_IMAGE);
    EXPECT_TRUE(SamePieces(sent.writes, {FieldOrigin(7, 8)}));
  }
}

TEST(ZplImage, StopsAtTheFirstFailedWrite) {
  ImageFile file(10, 2, std::vector<std::uint32_t>(20, kBlack));
  const std::u16string path = file.path();
  ExpectStopsAtFirstFailure([&](auto h) { return ZPL_PrintImage(h, 7, 8, path.c_str()); },
                            GraphicField(2, B({0xFF, 0xC0, 0xFF, 0xC0})));
}

}  // namespace
}  // namespace quintara::testing::zpl
