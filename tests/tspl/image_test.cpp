// TSPL images from files: BITMAP head, the inverted row raster (a 0 bit
// prints, padding bits right of the image are 1), then CR LF.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "support/image_files.h"
#include "tspl_runs.h"

namespace quintara::testing {
namespace {

// kClear has black colour channels with alpha 0, so a conversion that ignored alpha would print it
// and fail the transparent case.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kClear = 0x00000000u;

// Each test gets its own directory for its images. They are written with the default options, RGBA
// at 8 bits, so alpha reaches the code under test.
class TsplImage : public ::testing::Test {
 protected:
  // A PNG of width x height whose pixel (x, y) is pixel(x, y).
  template <class Pixel>
  std::string Png(const std::string& name, int width, int height, Pixel pixel) {
    std::vector<std::uint32_t> argb;
    // Rows on the outside, columns within: the encoder takes pixels left to right, top row first.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) argb.push_back(pixel(x, y));
    const std::string path = dir_.File(name);
    EXPECT_TRUE(WritePng(path, width, height, argb));
    return path;
  }

  TempDir dir_;
};

TEST_F(TsplImage, SendsTheHeadTheInvertedRasterAndALineEnd) {
  struct ImageCase {
    const char* name;
    int width, height;
    std::uint32_t (*pixel)(int x, int y);
    Bytes raster;
  };
  // The leftmost pixel is the highest bit. Ten black pixels give 0x00, then two 0 bits and six
  // padding 1s, 00111111 = 0x3F. In the second case row 1 has only pixels 0-4 dark, so its first
  // byte is 00000111 = 0x07 and the next is 0xFF. Alternating pixels starting with black give
  // 01010101 = 0x55.
  const ImageCase cases[] = {
      {"black 10 x 2: the six bits right of the image are 1", 10, 2,
       [](int, int) { return kBlack; }, B({0x00, 0x3F, 0x00, 0x3F})},
      {"dark pixels are 0 in their own places", 10, 2,
       [](int x, int y) { return y == 0 || x < 5 ? kBlack : kWhite; }, B({0x00, 0x3F, 0x07, 0xFF})},
      {"transparent: every bit 1", 10, 2, [](int, int) { return kClear; },
       B({0xFF, 0xFF, 0xFF, 0xFF})},
      {"a width of whole bytes has no padding", 8, 1,
       [](int x, int) { return x % 2 == 0 ? kBlack : kWhite; }, B({0x55})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Png("image.png", c.width, c.height, c.pixel);
    SentCalls sent = RunCalls([&](auto h) { return TSPL_Image(h, 5, 6, 0, path.c_str()); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    // The width field counts bytes, rounded up: 10 pixels give 17 / 8 = 2, and 8 pixels give 15 /
    // 8 = 1.
    const std::string head =
        "BITMAP 5,6," + std::to_string((c.width + 7) / 8) + "," + std::to_string(c.height) + ",0,";
    // Head, raster and line end are expected as three separate calls, not just as the same bytes
    // in a row.
    EXPECT_TRUE(SamePieces(sent.calls, {S(head), c.raster, CrLf()}));
  }
}

// The raster must arrive as one piece however large it is; a version that split it would send the
// same bytes but fail here.
TEST_F(TsplImage, SendsARasterOfManyChunksInOneCall) {
  // 100 x 100: 13 bytes per row, 1300 bytes of raster; a black left half.
  const std::string path =
      Png("big.png", 100, 100, [](int x, int) { return x < 50 ? kBlack : kWhite; });
  // 100 pixels need (100 + 7) / 8 = 13 bytes, which leaves 4 padding bits. Starting from 0xFF
  // makes the light half and the padding right at once.
  Bytes row(13, 0xFF);
  // Six bytes cover pixels 0-47, all within the black half; the edge at pixel 50 falls inside the
  // seventh byte.
  for (int i = 0; i < 6; ++i) row[static_cast<std::size_t>(i)] = 0x00;
  row[6] = 0x3F;  // pixels 48-49 dark, 50-55 light; bytes 7-12 light and padding
  Bytes raster;
  for (int y = 0; y < 100; ++y) raster.insert(raster.end(), row.begin(), row.end());
  SentCalls sent = RunCalls([&](auto h) { return TSPL_Image(h, 0, 0, 2, path.c_str()); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  EXPECT_TRUE(SamePieces(sent.calls, {S("BITMAP 0,0,13,100,2,"), raster, CrLf()}));
}

TEST_F(TsplImage, NarrowAndWidePathsSendTheSameBytes) {
  // A name outside ASCII: the narrow path is its UTF-8 bytes.
  const std::string path = Png("\xC3\xA9tiquette.png", 12, 3,
                               [](int x, int y) { return (x + y) % 3 == 0 ? kBlack : kWhite; });
  // Converted from the very bytes of the narrow path, so both calls name the same file.
  const std::u16string wide = Utf8ToWide(path);
  SentCalls narrow = RunCalls([&](auto h) { return TSPL_Image(h, 7, 8, 1, path.c_str()); });
  SentCalls utf16 = RunCalls([&](auto h) { return TSPL_ImageW(h, 7, 8, 1, wide.c_str()); });
  EXPECT_EQ(narrow.result, QUINTARA_OK);
  EXPECT_EQ(utf16.result, QUINTARA_OK);
  // Stops here unless all three pieces were sent; otherwise two equally empty records would match
  // and the comparison would prove nothing.
  ASSERT_EQ(narrow.calls.size(), 3u);
  EXPECT_TRUE(SamePieces(utf16.calls, narrow.calls));
}

TEST_F(TsplImage, StopsAtTheFirstFailedWrite) {
  const std::string path = Png("stop.png", 10, 2, [](int, int) { return kBlack; });
  // The pieces listed are those of a full run: 10 pixels take 2 bytes per row over 2 rows, hence
  // 2,2 after the position 1,2.
  ExpectStopsAtFirstFailure([&](auto h) { return TSPL_Image(h, 1, 2, 0, path.c_str()); },
                            {S("BITMAP 1,2,2,2,0,"), B({0x00, 0x3F, 0x00, 0x3F}), CrLf()});
}

// The two files fail at different points: one cannot be opened, the other begins with a valid PNG
// signature but has no usable content after it.
TEST_F(TsplImage, AFileThatCannotBeLoadedSendsNothing) {
  const std::string missing = dir_.File("missing.png");
  const std::string broken = dir_.File("broken.png");
  // An assertion, because if this write failed the second case would only repeat the missing file.
  ASSERT_TRUE(WriteFileBytes(broken, S("\x89PNG\r\n\x1A\n not really")));
  for (const std::string& path : {missing, broken}) {
    SCOPED_TRACE(path);
    const std::u16string wide = Utf8ToWide(path);
    Sent narrow = RunOnPrinter([&](auto h) { return TSPL_Image(h, 0, 0, 0, path.c_str()); });
    Sent utf16 = RunOnPrinter([&](auto h) { return TSPL_ImageW(h, 0, 0, 0, wide.c_str()); });
    EXPECT_EQ(narrow.result, QUINTARA_ERROR_IMAGE);
    EXPECT_EQ(utf16.result, QUINTARA_ERROR_IMAGE);
    // The image has to be decoded before the head goes out. A head without its raster would leave
    // the printer taking the following commands as image data.
    EXPECT_TRUE(narrow.writes.empty());
    EXPECT_TRUE(utf16.writes.empty());
  }
}

TEST_F(TsplImage, ChecksTheHandleThenThePath) {
  const std::string path = Png("h.png", 10, 2, [](int, int) { return kBlack; });
  const std::u16string wide = Utf8ToWide(path);
  EXPECT_EQ(TSPL_Image(UnknownHandle(), 0, 0, 0, path.c_str()), QUINTARA_ERROR_HANDLE);
  EXPECT_EQ(TSPL_ImageW(nullptr, 0, 0, 0, wide.c_str()), QUINTARA_ERROR_HANDLE);
  // Handle and path are both bad here, so the handle error shows which check comes first.
  EXPECT_EQ(TSPL_Image(UnknownHandle(), 0, 0, 0, nullptr), QUINTARA_ERROR_HANDLE);
  // With a good handle a null path is an argument error, distinct from the image error for a file
  // that cannot be loaded, and nothing is written.
  Sent narrow = RunOnPrinter([](auto h) { return TSPL_Image(h, 0, 0, 0, nullptr); });
  Sent utf16 = RunOnPrinter([](auto h) { return TSPL_ImageW(h, 0, 0, 0, nullptr); });
  EXPECT_EQ(narrow.result, QUINTARA_ERROR_ARGUMENT);
  EXPECT_EQ(utf16.result, QUINTARA_ERROR_ARGUMENT);
  EXPECT_TRUE(narrow.writes.empty());
  EXPECT_TRUE(utf16.writes.empty());
}

}  // namespace
}  // namespace quintara::testing
