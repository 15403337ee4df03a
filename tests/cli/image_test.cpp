// quintara preview and print-image: the picture the library sends, read
// back from the PNG the preview writes, and the label framing around it.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "image/decoded_image.h"
#include "image/raster.h"
#include "support/bytes.h"
#include "support/image_files.h"

namespace cli_test {
namespace {

using quintara::image::DecodedImage;
using quintara::image::Polarity;
using quintara::image::RowRaster;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;
using quintara::testing::SameBytes;
using quintara::testing::TempDir;

const char* const kLanguages[] = {"escpos", "tspl", "zpl", "cpcl"};

// 21 x 5 pixels: a diagonal pattern with the threshold's edge cases (a
// channel sum of 382 prints, 383 does not; alpha 30 never prints).
std::vector<std::uint32_t> TestPixels(int width, int height) {
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = (x + y) % 3 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
      if (x == 20) pixel = y % 2 ? 0xFF7F7F80u : 0xFF7F8080u;  // sums 382 and 383
      if (y == 4 && x < 4) pixel = 0x1E000000u;                // alpha 30: light
      argb.push_back(pixel);
    }
  }
  return argb;
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quintara::testing::WritePng(image_, kWidth, kHeight, TestPixels(kWidth, kHeight)));
    // What the library's own conversion makes of the file, dark dots as 1.
    ASSERT_EQ(quintara::image::ConvertFileToRowRaster(image_, Polarity::kDarkIsOne, expected_), 0);
  }
  static constexpr int kWidth = 21, kHeight = 5;
  TempDir dir_;
  const std::string image_ = dir_.File("pattern.png");
  RowRaster expected_;
};

TEST_F(ImageTest, EveryLanguagePreviewsThePictureTheLibrarySends) {
  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    const std::string out = dir_.File(std::string("preview-") + lang + ".png");
    CliResult run = RunQuintara({"preview", image_, "-o", out, "--lang", lang});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_NE(run.out.find("24 x 5 dots"), std::string::npos) << run.out;

    DecodedImage picture;
    ASSERT_EQ(quintara::image::DecodeImageFile(out, picture), 0);
    ASSERT_EQ(picture.width, 24u);  // the rows as sent: 3 bytes each
    ASSERT_EQ(picture.height, 5u);
    std::string got, want;
    for (std::uint32_t y = 0; y < 5; ++y) {
      for (std::uint32_t x = 0; x < 24; ++x) {
        got += (picture.argb[y * 24 + x] & 0xFFFFFF) == 0 ? '#' : '.';
        want += (expected_.data[y * 3 + x / 8] >> (7 - x % 8)) & 1 ? '#' : '.';
      }
      got += '\n';
      want += '\n';
    }
    EXPECT_EQ(got, want);
  }
}

TEST_F(ImageTest, AFileThatIsNoImageIsRefusedAndNothingIsSent) {
  ASSERT_TRUE(quintara::testing::WriteFileBytes(dir_.File("broken.png"), S("\x89PNG broken")));
  for (const char* lang : kLanguages) {
    SCOPED_TRACE(lang);
    CliResult preview =
        RunQuintara({"preview", dir_.File("broken.png"), "-o", dir_.File("x.png"), "--lang", lang});
    EXPECT_EQ(preview.exitCode, 1) << Describe(preview);
    EXPECT_NE(preview.err.find("cannot load the image"), std::string::npos) << preview.err;
    EXPECT_NE(preview.err.find("(-5)"), std::string::npos) << preview.err;
  }
  // A label language would have begun a label: no connection is even made,
  // so the first job the emulator records is the one sent afterwards.
  RecordingEmulator emulator;
  CliResult print =
      RunQuintara({"print-image", emulator.Port(), dir_.File("broken.png"), "--lang", "zpl"});
  EXPECT_EQ(print.exitCode, 1) << Describe(print);
  ASSERT_TRUE(quintara::testing::WriteFileBytes(dir_.File("after.zpl"), S("^XA^XZ")));
  ASSERT_EQ(RunQuintara({"send", emulator.Port(), dir_.File("after.zpl")}).exitCode, 0);
  EXPECT_TRUE(SameBytes(emulator.Job(1), S("^XA^XZ")));
}

// The rows as a label language sends them: TSPL inverts them.
Bytes Rows(const RowRaster& raster, bool inverted) {
  Bytes rows = raster.data;
  if (inverted) {
    for (auto& b : rows) b = static_cast<std::uint8_t>(~b);
  }
  return rows;
}

TEST_F(ImageTest, PrintImageFramesTheImageAsOneLabel) {
  struct Case {
    const char* lang;
    std::vector<std::string> options;
    Bytes job;
  };
  const Bytes rows = Rows(expected_, false);
  const Case cases[] = {
      {"escpos", {}, Cat({S("\x1Dv0"), Bytes{0, 3, 0, 5, 0}, rows})},
      {"tspl",
       {"--x", "8", "--y", "16", "--mode", "1"},
       Cat({S("CLS\r\nBITMAP 8,16,3,5,1,"), Rows(expected_, true), S("\r\nPRINT 1,1\r\n")})},
      {"zpl",
       {"--x", "8", "--y", "16"},
       Cat({S("^XA\r\n^FO8,16\r\n^GFB,15,15,3,"), rows, S("\r\n^XZ\r\n")})},
      {"cpcl",
       {"--x", "8", "--y", "16"},
       Cat({S("! 0 200 200 21 1\r\nCOMPRESSED-GRAPHICS 3 5 8 16 "), rows, S("\r\nPRINT\r\n")})},
      // A vertical image reaches up from its y: sent with its bottom edge,
      // 16 + 24 dots, the label as tall.
      {"cpcl",
       {"--x", "8", "--y", "16", "--mode", "1"},
       Cat({S("! 0 200 200 40 1\r\nVCOMPRESSED-GRAPHICS 3 5 8 40 "), rows, S("\r\nPRINT\r\n")})},
      {"zpl", {"--bare"}, Cat({S("^FO0,0\r\n^GFB,15,15,3,"), rows, S("\r\n")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    RecordingEmulator emulator;
    std::vector<std::string> args = {"print-image", emulator.Port(), image_, "--lang", c.lang};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliResult run = RunQuintara(args);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_TRUE(SameBytes(emulator.Job(1), c.job));
  }
}

// The label the tool frames round a vertical CPCL image holds the image the
// way the renderer draws it: turned, between --y and the label's bottom.
TEST_F(ImageTest, VerticalCpclImageLiesInsideTheLabelItsPreviewShows) {
  RecordingEmulator emulator;
  CliResult run = RunQuintara({"print-image", emulator.Port(), image_, "--lang", "cpcl", "--x", "8",
                               "--y", "16", "--mode", "1"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  const std::string job = dir_.File("vertical.cpcl"), out = dir_.File("vertical.png");
  ASSERT_TRUE(quintara::testing::WriteFileBytes(job, emulator.Job(1)));
  CliResult render = RunQuintara({"render", job, "-o", out, "--lang", "cpcl"});
  ASSERT_EQ(render.exitCode, 0) << Describe(render);
  DecodedImage page;
  ASSERT_EQ(quintara::image::DecodeImageFile(out, page), 0);
  EXPECT_EQ(page.height, 40u);
  std::size_t inside = 0, outside = 0;
  for (std::uint32_t y = 0; y < page.height; ++y)
    for (std::uint32_t x = 0; x < page.width; ++x)
      if ((page.argb[y * page.width + x] & 0xFFFFFF) == 0)
        ++(y >= 16 && y < 40 && x >= 8 && x < 8 + kHeight ? inside : outside);
  EXPECT_GT(inside, 0u);
  EXPECT_EQ(outside, 0u) << "dots printed outside the turned image's place";
}

}  // namespace
}  // namespace cli_test
