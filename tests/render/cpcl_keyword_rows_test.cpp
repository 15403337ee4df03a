// Every text and graphics keyword of the CPCL language table draws as its
// row says: a text keyword turned by its degrees, like the rotation keyword
// of those degrees; a graphics keyword its rows across or upwards, read
// from bytes or from hex digits. A spelling the renderer does not know, or
// reads the wrong way round, shows up here.
#include <gtest/gtest.h>

#include <string>

#include "languages/cpcl.h"
#include "render_support.h"

namespace quintara::testing::render {
namespace {

namespace cpcl = languages::cpcl;

Result Label(const std::string& body) {
  return RenderJob(Text("! 0 200 200 300 1\r\nPW 300\r\n" + body + "PRINT\r\n"), Language::kCpcl);
}

TEST(CpclKeywordRows, EveryTextKeywordTurnsLikeTheRotationKeywordOfItsDegrees) {
  for (const cpcl::TextCommand& row : cpcl::kTextCommands) {
    SCOPED_TRACE(row.keyword);
    ASSERT_EQ(row.degrees % 90, 0);
    const char* named = cpcl::kRotationKeywords[static_cast<std::size_t>(row.degrees / 90)];
    const Result got = Label(std::string(row.keyword) + " 7 0 150 150 Hq\r\n");
    const Result want = Label(std::string(named) + " 7 0 150 150 Hq\r\n");
    ASSERT_EQ(got.pages.size(), 1u);
    ASSERT_EQ(want.pages.size(), 1u);
    EXPECT_EQ(got.noteCount, 0u);
    // Turned counter-clockwise about (150, 150), the text reads right and
    // down from it, up, left and up, or down.
    const Box ink = InkBox(got.pages[0]);
    ASSERT_FALSE(ink.empty());
    const bool right = ink.x0 >= 149, below = ink.y0 >= 149;
    const bool left = ink.x1 <= 151, above = ink.y1 <= 151;
    const bool wantRight = row.degrees <= 90, wantBelow = row.degrees == 0 || row.degrees == 270;
    EXPECT_TRUE(wantRight ? right : left);
    EXPECT_TRUE(wantBelow ? below : above);
    EXPECT_EQ(got.pages[0].bits, want.pages[0].bits);
  }
}

TEST(CpclKeywordRows, EveryGraphicsKeywordDrawsItsRowsAcrossOrUpwards) {
  // 16 x 3 dots: a frame, and two dots inside at its left end, so that a
  // picture turned or mirrored the wrong way cannot pass.
  const unsigned char rows[3][2] = {{0xFF, 0xFF}, {0xC0, 0x01}, {0xFF, 0xFF}};
  auto printed = [&](int x, int y) { return (rows[y][x / 8] >> (7 - x % 8) & 1) != 0; };
  for (const cpcl::GraphicsCommand& row : cpcl::kGraphicsCommands) {
    SCOPED_TRACE(row.keyword);
    std::string data;
    for (const auto& r : rows) {
      for (unsigned char b : r) {
        if (row.hex) {
          const char digits[] = "0123456789ABCDEF";
          data += digits[b >> 4];
          data += digits[b & 15];
        } else {
          data += static_cast<char>(b);
        }
      }
    }
    const Result got = Label(std::string(row.keyword) + " 2 3 100 120 " + data + "\r\n");
    ASSERT_EQ(got.pages.size(), 1u);
    EXPECT_EQ(got.noteCount, 0u);
    const Page& page = got.pages[0];
    const Box ink = InkBox(page);
    ASSERT_EQ(ink.width(), row.vertical ? 3 : 16);
    ASSERT_EQ(ink.height(), row.vertical ? 16 : 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Upwards, the first row is the left column and the left end the bottom.
        const int px = row.vertical ? ink.x0 + y : ink.x0 + x;
        const int py = row.vertical ? ink.y1 - x : ink.y0 + y;
        EXPECT_EQ(page.Dot(px, py), printed(x, y)) << "dot " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace quintara::testing::render
