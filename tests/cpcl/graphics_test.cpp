// CPCL graphics: image files and caller rows as a header line, raw rows and
// CR LF, checked on the bytes a recording port receives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cpcl_fixture.h"
#include "support/image_files.h"

namespace quintara::testing {
namespace {

// Pixels are ARGB with alpha in the top byte, so both colours are opaque and transparency plays no
// part in the expected bits.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// 10 x 3: a full row, the left half, the last pixel alone. As rows of two
// bytes, leftmost pixel in the high bit, padding bits 0.
const Bytes kTenByThreeRows = B({0xFF, 0xC0, 0xF8, 0x00, 0x00, 0x40});

class CpclGraphics : public ::testing::Test {
 protected:
  // Draws the picture that kTenByThreeRows describes, so the two must change together. Ten pixels
  // need (10 + 7) / 8 = 2 bytes per row; in row 1 x 0 to 4 are black, 11111000 or 0xF8, and in row
  // 2 only x = 9, the second bit of the second byte, 0x40.
  void SetUp() override {
    std::vector<std::uint32_t> argb;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 10; ++x)
        argb.push_back(y == 0 || (y == 1 && x < 5) || (y == 2 && x == 9) ? kBlack : kWhite);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a picture
    // that was not written.
    ASSERT_TRUE(WritePng(dir.File("ten-by-three.png"), 10, 3, argb));
    image = Wide(dir.File("ten-by-three.png"));
  }

  // Widens char by char without decoding, so the path has to be ASCII.
  static std::u16string Wide(const std::string& path) { return {path.begin(), path.end()}; }

  TempDir dir;
  std::u16string image;
};

// In the header 2 is the bytes per row and 3 the rows, both derived from the file; 5 and 7 are the
// x and y passed in. Only vertical 1 adds the V.
TEST_F(CpclGraphics, ImageFileIsHeaderRowsAndLineEnd) {
  struct Case {
    const char* name;
    int vertical;
    const char* header;
  };
  const Case cases[] = {
      {"vertical 0", 0, "COMPRESSED-GRAPHICS 2 3 5 7 "},
      {"vertical 1", 1, "VCOMPRESSED-GRAPHICS 2 3 5 7 "},
      {"vertical 2 is horizontal", 2, "COMPRESSED-GRAPHICS 2 3 5 7 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent =
        RunOnPrinter([&](auto h) { return CPCL_AddImage(h, c.vertical, 5, 7, image.c_str()); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    EXPECT_TRUE(SamePieces(sent.writes, {S(c.header), kTenByThreeRows, kCrLf}));
  }
}

// Width 10 still gives 2 bytes per row in the header although no row follows.
TEST_F(CpclGraphics, ImageOfHeightZeroSendsHeaderAndLineEndOnly) {
  BmpLayout flat;
  flat.width = 10;
  flat.height = 0;
  ASSERT_TRUE(WriteBmp(dir.File("flat.bmp"), flat));
  const std::u16string path = Wide(dir.File("flat.bmp"));
  Sent sent = RunOnPrinter([&](auto h) { return CPCL_AddImage(h, 0, 5, 7, path.c_str()); });
  EXPECT_EQ(sent.result, QUINTARA_OK);
  // Joining the writes leaves open whether the empty row data causes a write of its own.
  EXPECT_TRUE(SameBytes(Joined(sent.writes), Cat({S("COMPRESSED-GRAPHICS 2 0 5 7 "), kCrLf})));
}

TEST_F(CpclGraphics, FileThatCannotBeLoadedSendsNothing) {
  // Starts like a PNG signature and goes on as text: the file can be opened and read, but not
  // decoded.
  ASSERT_TRUE(WriteFileBytes(dir.File("broken.png"), S("\x89PNG not really")));
  struct Case {
    const char* name;
    std::u16string path;
  };
  const Case cases[] = {
      {"missing file", Wide(dir.File("missing.png"))},
      {"broken file", Wide(dir.File("broken.png"))},
      {"a directory", Wide(dir.path())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = RunOnPrinter([&](auto h) { return CPCL_AddImage(h, 0, 5, 7, c.path.c_str()); });
    EXPECT_EQ(sent.result, QUINTARA_ERROR_IMAGE);
    EXPECT_TRUE(sent.writes.empty());
  }
  // A null path is an argument error, unlike a path that leads to no image.
  EXPECT_EQ(RunOnPrinter([](auto h) { return CPCL_AddImage(h, 0, 5, 7, nullptr); }).result,
            QUINTARA_ERROR_ARGUMENT);
  EXPECT_EQ(CPCL_AddImage(UnknownHandle(), 0, 5, 7, image.c_str()), QUINTARA_ERROR_HANDLE);
}

TEST_F(CpclGraphics, CallerRowsGetTheHeaderOfTheSameImage) {
  // The arguments in the order of CPCL_AddImage: flag, bytes per row, rows, x, y.
  for (int vertical : {0, 1}) {
    SCOPED_TRACE(vertical);
    // The file export's writes serve as the expected value, so the two exports cannot drift apart
    // in header or row format.
    Sent fromFile =
        RunOnPrinter([&](auto h) { return CPCL_AddImage(h, vertical, 5, 7, image.c_str()); });
    Sent fromRows = RunOnPrinter(
        [&](auto h) { return CPCL_AddImageData(h, vertical, 2, 3, 5, 7, kTenByThreeRows.data()); });
    EXPECT_EQ(fromRows.result, QUINTARA_OK);
    EXPECT_TRUE(SamePieces(fromRows.writes, fromFile.writes));
  }
}

TEST_F(CpclGraphics, BothStopAtTheFirstFailedWrite) {
  const std::vector<Bytes> pieces = {S("COMPRESSED-GRAPHICS 2 3 5 7 "), kTenByThreeRows, kCrLf};
  ExpectStopsAtFirstFailure([&](auto h) { return CPCL_AddImage(h, 0, 5, 7, image.c_str()); },
                            pieces);
  ExpectStopsAtFirstFailure(
      [&](auto h) { return CPCL_AddImageData(h, 0, 2, 3, 5, 7, kTenByThreeRows.data()); }, pieces);
}

TEST(CpclImageData, RefusesRowsItCannotSend) {
  // Only 16 bytes back every row of the table, so the sizes must be refused before the data is
  // read. 65536 x 65536 is 2^32, which wraps to 0 in 32-bit arithmetic and could pass a check made
  // on the product.
  const Bytes data(16, 0xAA);
  struct Case {
    const char* name;
    int bytesPerRow;
    int rows;
    const void* data;
  };
  const Case cases[] = {
      {"no bytes per row", 0, 3, data.data()},
      {"negative bytes per row", -1, 3, data.data()},
      {"no rows", 2, 0, data.data()},
      {"negative rows", 2, -3, data.data()},
      {"more than one write can hold", 65536, 65536, data.data()},
      {"NULL data", 2, 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = RunOnPrinter(
        [&](auto h) { return CPCL_AddImageData(h, 0, c.bytesPerRow, c.rows, 0, 0, c.data); });
    EXPECT_EQ(sent.result, QUINTARA_ERROR_ARGUMENT);
    EXPECT_TRUE(sent.writes.empty());
    // Arguments and handle are both wrong here, so the handle error shows which check comes first.
    EXPECT_EQ(CPCL_AddImageData(UnknownHandle(), 0, c.bytesPerRow, c.rows, 0, 0, c.data),
              QUINTARA_ERROR_HANDLE);
  }
}

}  // namespace
}  // namespace quintara::testing
