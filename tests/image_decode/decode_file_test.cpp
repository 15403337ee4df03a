// Reading image files, choosing the format by content, and refusing images
// too large to decode before anything is allocated for them.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "decode_support.h"

// The largest single request made through operator new since the last reset:
// shows that an oversized image is refused from its header, before its
// pixel buffer is requested.
namespace {
// Tests the decoder's entry points for files and for bytes in memory: size limits, empty images,
// choice of format and refusal of other content. The global operator new is replaced so that
// Allocate records the largest request in largestRequest, which a test resets just before decoding
// and reads right after. The Claiming helpers encode small images whose headers state any size, so
// huge dimensions cost no memory to set up. Tests on real files use the DecodeFile fixture, which
// supplies a temporary directory.
std::atomic<std::size_t> largestRequest{0};
void* Allocate(std::size_t n) {
  std::size_t seen = largestRequest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends either when n is stored or when another
  // thread has already recorded something at least as large.
  while (n > seen && !largestRequest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
  }
  // malloc(0) may return null, which would look like a failure here, while operator new must
  // return a usable pointer even for size 0.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

// A replaced operator new serves the whole program, so vectors allocated inside the decoder are
// counted too. Memory that a C library takes straight from malloc is not.
void* operator new(std::size_t n) {
  return Allocate(n);
}
void* operator new[](std::size_t n) {
  return Allocate(n);
}
// Every delete form has to be replaced along with new, because the memory comes from malloc and
// must go back through free.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace quintara::testing {
namespace {

// The CRC-32 that PNG uses, computed bit by bit with the low bit first, starting from all ones and
// inverted at the end.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Highest byte first, as PNG stores numbers: 70000 is 0x00011170 and becomes 00 01 11 70. The four
// bytes at the offset must already exist.
void PutBE32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A valid PNG whose IHDR claims another size (with a matching checksum).
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  Bytes png = EncodePng(1, 1, {0xFF000000u});
  // The 8-byte signature, the chunk length and the chunk type come first, which puts the width at
  // 16, the height at 20 and the checksum at 29.
  PutBE32(png, 16, width);
  PutBE32(png, 20, height);
  // Must follow both size changes. The checksum covers the 4-byte type and 13 data bytes, 17 in
  // all from offset 12; with a stale one the file could be refused for the checksum instead of the
  // size.
  PutBE32(png, 29, Crc32(png.data() + 12, 17));
  return png;
}

// A valid JPEG whose frame header claims another size.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
  Bytes jpeg = EncodeJpeg(8, 8, Bytes(64 * 3, 0x80));
  // Starts after the two-byte start marker, and the bound keeps jpeg[i + 8] inside the buffer.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    // FF C0 opens a baseline frame header. Two length bytes and one precision byte follow, so the
    // height sits at offset 5 and the width at 7, in that order.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return jpeg;
}

// Only the logical screen takes the claimed size; the single frame stays 1 x 1.
Bytes GifClaiming(std::uint16_t width, std::uint16_t height) {
  GifLayout layout;
  layout.screenWidth = width;
  layout.screenHeight = height;
  layout.palette = {0, 0xFFFFFF};
  GifFrame frame;
  frame.width = frame.height = 1;
  frame.indices = {1};
  layout.frames.push_back(frame);
  return EncodeGif(layout);
}

Bytes BmpClaiming(int width, int height, std::uint32_t compression = kBmpRgb) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.compression = compression;
  if (compression == kBmpRle8) {
    layout.bitsPerPixel = 8;
    layout.palette = {0, 0xFFFFFF};
    // The stream is just an end-of-bitmap marker, so a huge RLE image takes only two bytes of
    // pixel data.
    layout.pixels = B({0, 1});
  } else {
    layout.pixels = Bytes(64, 0);
  }
  return EncodeBmp(layout);
}

TEST(DecodeLimits, OversizedHeadersAreRefusedBeforeAllocating) {
  struct Oversized {
    const char* what;
    Bytes bytes;
  };
  // 70000 is over the 65535 limit for a side. 40000 x 40000 keeps within that limit but would need
  // 6.4 billion bytes. 7400 x 7400 is 54,760,000 pixels: 219,040,000 bytes at 4 per pixel, but
  // 273,800,000 at 5, against a limit of 268,435,456.
  const Oversized cases[] = {
      {"PNG 70000 x 10", PngClaiming(70000, 10)},
      {"PNG 10 x 70000", PngClaiming(10, 70000)},
      {"PNG 40000 x 40000", PngClaiming(40000, 40000)},
      {"JPEG 40000 x 40000", JpegClaiming(40000, 40000)},
      {"GIF 40000 x 40000", GifClaiming(40000, 40000)},
      {"BMP 70000 x 10", BmpClaiming(70000, 10)},
      {"BMP 40000 x 40000", BmpClaiming(40000, 40000)},
      {"BMP 40000 x 40000 top-down", BmpClaiming(40000, -40000)},
      // 4 bytes per pixel fit in 256 MiB, 4 plus the missing-pixel flag do not.
      {"RLE8 BMP 7400 x 7400", BmpClaiming(7400, 7400, kBmpRle8)},
  };
  for (const Oversized& c : cases) {
    SCOPED_TRACE(c.what);
    // Empty input is refused as well, so without this check a builder that produced nothing would
    // let the case pass.
    ASSERT_FALSE(c.bytes.empty());
    // Reset after the cases are built, so that encoding them does not count.
    largestRequest = 0;
    EXPECT_EQ(DecodeResult(c.bytes), QUINTARA_ERROR_IMAGE);
    // Even the smallest pixel buffer claimed here, 70000 x 10 at 4 bytes, is about 2.8 million
    // bytes, well above this 1 MiB bound.
    EXPECT_LT(largestRequest.load(), std::size_t{1} << 20) << "bytes requested at once";
  }
}

TEST(DecodeLimits, ZeroSizedImages) {
  // Where the format can say it, a side of 0 is an empty image (nothing to
  // print); PNG and JPEG forbid it, so such a header is a corrupt file.
  struct ZeroCase {
    const char* what;
    Bytes bytes;
    int result;
    // The size reported after decoding. An empty image keeps its other side, while a refused one
    // reports 0 x 0.
    std::uint32_t width, height;
  };
  const ZeroCase cases[] = {
      {"GIF 0 x 5 screen", GifClaiming(0, 5), QUINTARA_OK, 0, 5},
      {"GIF 5 x 0 screen", GifClaiming(5, 0), QUINTARA_OK, 5, 0},
      {"BMP 0 x 5", BmpClaiming(0, 5), QUINTARA_OK, 0, 5},
      {"PNG 0 x 5", PngClaiming(0, 5), QUINTARA_ERROR_IMAGE, 0, 0},
      {"PNG 5 x 0", PngClaiming(5, 0), QUINTARA_ERROR_IMAGE, 0, 0},
      {"JPEG 5 x 0", JpegClaiming(5, 0), QUINTARA_ERROR_IMAGE, 0, 0},
      {"JPEG 0 x 5", JpegClaiming(0, 5), QUINTARA_ERROR_IMAGE, 0, 0},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedImage image;
    EXPECT_EQ(image::DecodeImageBytes(c.bytes, image), c.result);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_TRUE(image.argb.empty());
  }
}

TEST(DecodeLimits, TheLargestAllowedSideDecodes) {
  BmpLayout layout;
  layout.width = 65535;
  layout.height = 1;
  layout.bitsPerPixel = 1;
  layout.palette = {0x000000, 0xFFFFFF};
  // At one bit per pixel the row takes only 8192 bytes, while the decoded pixels take 262,140.
  layout.pixels = PackBmpRows(1, 65535, 1, std::vector<std::uint32_t>(65535, 1));
  const Bytes file = EncodeBmp(layout);
  // The vector of values packed above is as large as the expected pixel buffer, so without this
  // reset it alone would satisfy the check below.
  largestRequest = 0;
  const DecodedImage image = DecodeOk(file);
  // The pixel buffer is one request, seen by the tracker the limit test uses.
  EXPECT_GE(largestRequest.load(), 65535u * 4);
  EXPECT_EQ(image.width, 65535u);
  ASSERT_EQ(image.argb.size(), 65535u);
  // The last pixel depends on the final, partly used byte of the row.
  EXPECT_EQ(image.argb.back(), 0xFFFFFFFFu);
}

class DecodeFile : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so tests do not see each other's files.
  TempDir dir;
};

TEST_F(DecodeFile, EachFormatIsReadFromDisk) {
  const Pixels rgb = {0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFF0000FF};
  BmpLayout bmp;
  bmp.width = 2;
  bmp.height = 2;
  bmp.pixels = PackBmpRows(24, 2, 2, {0x102030, 0xFFFFFF, 0x000000, 0x0000FF});
  ASSERT_TRUE(WritePng(dir.File("a.png"), 2, 2, rgb));
  ASSERT_TRUE(WriteBmp(dir.File("a.bmp"), bmp));
  ASSERT_TRUE(
      WriteGif(dir.File("a.gif"), 2, 2, {0, 1, 2, 3}, {0x102030, 0xFFFFFF, 0x000000, 0x0000FF}));
  ASSERT_TRUE(
      WriteJpeg(dir.File("a.jpg"), 16, 16, Bytes(16 * 16 * 3, 0xFF), {JpegColor::Rgb, 100}));
  for (const char* name : {"a.png", "a.bmp", "a.gif"}) {
    SCOPED_TRACE(name);
    DecodedImage image;
    ASSERT_EQ(image::DecodeImageFile(dir.File(name), image), QUINTARA_OK);
    EXPECT_TRUE(SameImage(image, 2, 2, rgb));
  }
  DecodedImage jpeg;
  ASSERT_EQ(image::DecodeImageFile(dir.File("a.jpg"), jpeg), QUINTARA_OK);
  // JPEG is lossy, so even plain white at quality 100 is compared with a tolerance of 2.
  EXPECT_TRUE(NearImage(jpeg, 16, 16, Pixels(256, 0xFFFFFFFF), 2));
}

TEST_F(DecodeFile, FormatFollowsTheContentNotTheName) {
  // The half-transparent red could not come from a GIF, so it also shows that the PNG's alpha is
  // kept.
  const Pixels pixels = {0xFF00FF00, 0x80FF0000};
  ASSERT_TRUE(WritePng(dir.File("picture.bmp"), 2, 1, pixels));
  ASSERT_TRUE(WriteGif(dir.File("picture.png"), 2, 1, {1, 0}, {0xFF0000, 0x00FF00}));
  ASSERT_TRUE(WritePng(dir.File("no-extension"), 2, 1, pixels));
  Bytes gif87 =
      EncodeGif({2, 1, {0xFF0000, 0x00FF00}, 0, {GifFrame{0, 0, 2, 1, {1, 0}, {}, -1, false}}});
  // Confirms that offset 4 of "GIF89a" is the version digit before it is overwritten.
  ASSERT_EQ(gif87[4], '9');
  gif87[4] = '7';  // the older signature
  ASSERT_TRUE(WriteFileBytes(dir.File("old.gif"), gif87));
  // Reused for all four files, so each decode has to replace the previous result.
  DecodedImage image;
  ASSERT_EQ(image::DecodeImageFile(dir.File("picture.bmp"), image), QUINTARA_OK);
  EXPECT_TRUE(SameImage(image, 2, 1, pixels));
  ASSERT_EQ(image::DecodeImageFile(dir.File("picture.png"), image), QUINTARA_OK);
  EXPECT_TRUE(SameImage(image, 2, 1, {0xFF00FF00, 0xFFFF0000}));
  ASSERT_EQ(image::DecodeImageFile(dir.File("no-extension"), image), QUINTARA_OK);
  EXPECT_TRUE(SameImage(image, 2, 1, pixels));
  ASSERT_EQ(image::DecodeImageFile(dir.File("old.gif"), image), QUINTARA_OK);
  EXPECT_TRUE(SameImage(image, 2, 1, {0xFF00FF00, 0xFFFF0000}));
}

TEST(DecodeSeeds, EveryFuzzSeedIsAValidImage) {
  // The fuzz target starts from these; a seed that fails to decode would
  // leave the pixel code unexplored.
  const std::filesystem::path seeds =
      std::filesystem::path(QUINTARA_SOURCE_DIR) / "fuzz" / "corpus" / "image_decoder";
  if (!std::filesystem::is_directory(seeds)) GTEST_SKIP() << "no seed corpus at " << seeds;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    DecodedImage image;
    EXPECT_EQ(image::DecodeImageFile(entry.path().string(), image), QUINTARA_OK);
    // An image with a side of 0 also decodes successfully, so the result code alone would not show
    // that a seed contains pixels.
    EXPECT_GT(image.argb.size(), 0u);
    ++count;
  }
  // An empty directory would skip the loop and otherwise pass unnoticed.
  EXPECT_GT(count, 0);
}

TEST_F(DecodeFile, WhatIsNotAnImageIsRefused) {
  ASSERT_TRUE(WriteFileBytes(dir.File("empty.png"), {}));
  ASSERT_TRUE(WriteFileBytes(dir.File("text.png"), S("just some text, not a picture\n")));
  // Only the first four of the eight signature bytes. The hex escape ends at P, which is not a hex
  // digit.
  ASSERT_TRUE(WriteFileBytes(dir.File("magic.png"), S("\x89PNG")));
  ASSERT_TRUE(WriteFileBytes(dir.File("bm.bmp"), S("BM")));
  std::filesystem::create_directory(dir.File("folder.png"));
  for (const char* name :
       {"missing.png", "empty.png", "text.png", "magic.png", "bm.bmp", "folder.png"}) {
    SCOPED_TRACE(name);
    DecodedImage image;
    // Filled in beforehand so that returning an error without clearing the output would be caught.
    image.width = 7;  // a failure leaves the output empty
    image.argb = {1, 2, 3};
    EXPECT_EQ(image::DecodeImageFile(dir.File(name), image), QUINTARA_ERROR_IMAGE);
    EXPECT_EQ(image.width, 0u);
    EXPECT_TRUE(image.argb.empty());
  }
  DecodedImage image;
  // An empty path and an empty buffer give the same error as an unreadable file.
  EXPECT_EQ(image::DecodeImageFile("", image), QUINTARA_ERROR_IMAGE);
  EXPECT_EQ(image::DecodeImageBytes({}, image), QUINTARA_ERROR_IMAGE);
}

}  // namespace
}  // namespace quintara::testing
