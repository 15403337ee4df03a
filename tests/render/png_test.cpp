// WritePng: the page's size and dots, and its resolution only when one is given.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "render_support.h"
#include "support/files.h"

namespace quintara::testing::render {
namespace {

// PNG integers are big-endian; the bytes are widened before the shift so that a set top bit does
// not overflow int. The caller makes sure that four bytes exist from `at` on.
std::uint32_t Be32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The chunks of a PNG file by type, their data as written (IDAT joined).
std::map<std::string, Bytes> Chunks(const Bytes& file) {
  std::map<std::string, Bytes> chunks;
  // Starts past the 8-byte signature. Each chunk is 4 bytes of length, 4 of type, the data and a
  // 4-byte CRC, hence the 12.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::size_t length = Be32(file, at);
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    // A chunk that claims more data than the file holds ends the walk, so the copy below stays
    // inside the file.
    if (at + 12 + length > file.size()) break;
    Bytes& data = chunks[type];
    data.insert(data.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    at += 12 + length;
  }
  return chunks;
}

TEST(WritePng, RecordsTheResolutionGivenAndNoneForZero) {
  Page page;
  page.width = 12;
  page.height = 3;
  // 12 dots take two bytes a row, so three rows make six; the low four bits of each second byte
  // are padding, kept 0.
  page.bits = {0xF0, 0x10, 0x0F, 0x80, 0xAA, 0x50};
  struct Case {
    int dpi;
    std::optional<std::uint32_t> dotsPerMetre;
  };
  // Dots per metre are dpi / 0.0254, rounded: 203 gives 7992.1, so 7992. Zero dpi must leave the
  // chunk out.
  const Case cases[] = {{0, std::nullopt}, {203, 7992}, {300, 11811}, {600, 23622}};
  TempDir dir;
  std::optional<Bytes> firstImage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    const std::string path = dir.File(std::to_string(c.dpi) + ".png");
    ASSERT_EQ(quintara::render::WritePng(page, path, c.dpi), "");
    const auto chunks = Chunks(ReadFileBytes(path));
    ASSERT_EQ(chunks.count("IHDR"), 1u);
    const Bytes& head = chunks.at("IHDR");
    EXPECT_EQ(Be32(head, 0), 12u);
    EXPECT_EQ(Be32(head, 4), 3u);
    EXPECT_EQ(head[8], 1);  // 1 bit of grey
    EXPECT_EQ(head[9], 0);
    if (c.dotsPerMetre) {
      ASSERT_EQ(chunks.count("pHYs"), 1u);
      const Bytes& phys = chunks.at("pHYs");
      EXPECT_EQ(Be32(phys, 0), *c.dotsPerMetre);
      EXPECT_EQ(Be32(phys, 4), *c.dotsPerMetre);
      EXPECT_EQ(phys[8], 1);  // per metre
    } else {
      EXPECT_EQ(chunks.count("pHYs"), 0u);
    }
    // The dots are the same whatever the resolution.
    ASSERT_EQ(chunks.count("IDAT"), 1u);
    // The first case's data is what the later ones are held against.
    if (!firstImage) firstImage = chunks.at("IDAT");
    EXPECT_EQ(chunks.at("IDAT"), *firstImage);
  }
}

}  // namespace
}  // namespace quintara::testing::render
