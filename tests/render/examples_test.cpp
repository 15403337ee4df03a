// The examples (a receipt and the shipping label in TSPL, ZPL and CPCL)
// printed to the emulator, which draws each job (--render): every preview
// is written, and every barcode and QR code in it is read back by ZXingReader
// with the data the example sent, where the example put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "emulator_process.h"
#include "image/decoded_image.h"
#include "render_support.h"

#ifdef QUINTARA_EXAMPLES_DIR
namespace quintara::testing::render {
namespace {

// A symbol the example draws: the area it lies in (on the page), where its
// top left corner must be (or, for a centred one, its centre), and its data.
struct Expected {
  const char* format;
  const char* text;
  Box area;
  int x, y;       // the command's position; -1: centred on the paper (x only)
  int tolerance;  // dots
};

struct Example {
  const char* program;
  int width, height;  // of the page
  std::vector<Expected> symbols;
};

const std::vector<Example> kExamples = {
    {"receipt",
     576,
     686,
     {{"Code128", "R-000123", {0, 320, 575, 430}, -1, -1, 8},
      {"QRCode", "https://receipts.example/r/000123", {0, 460, 575, 685}, -1, -1, 8}}},
    {"label_tspl",
     800,
     480,
     {{"Code128", "QX1234567890GB", {20, 240, 590, 379}, 32, 250, 3},
      {"QRCode", "https://track.example/QX1234567890GB", {600, 230, 799, 479}, 620, 240, 6}}},
    {"label_zpl",
     812,
     1218,
     {{"Code128", "QX1234567890GB", {40, 600, 780, 830}, 80, 620, 3},
      {"QRCode", "https://track.example/QX1234567890GB", {480, 860, 790, 1150}, 520, 880, 6}}},
    {"label_cpcl",
     812,
     1200,
     {{"Code128", "QX123456789PT", {40, 630, 600, 820}, 60, 650, 3},
      {"QRCode", "https://track.example/QX123456789PT", {40, 830, 400, 1100}, 60, 850, 6}}},
};

Page LoadPage(const std::string& path) {
  image::DecodedImage image;
  Page page;
  if (image::DecodeImageFile(path, image) != 0) return page;
  page.width = static_cast<int>(image.width);
  page.height = static_cast<int>(image.height);
  page.bits.assign(page.Stride() * image.height, 0);
  for (std::uint32_t y = 0; y < image.height; ++y)
    for (std::uint32_t x = 0; x < image.width; ++x)
      if ((image.argb[y * image.width + x] & 0xFF) < 128)
        page.bits[y * page.Stride() + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  return page;
}

TEST(RenderExamples, EmulatorPreviewsEveryExampleAndItsSymbolsDecodeWhereTheyWerePut) {
  if (const std::string missing = MissingDecoder(); !missing.empty()) GTEST_SKIP() << missing;
  TempDir dir;
  emulator_test::EmulatorProcess emulator({"--render", dir.path()});
  ASSERT_NE(emulator.port(), 0) << emulator.StartError();
  unsigned job = 0;
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.program);
    const std::string command = std::string("timeout 30 '") + QUINTARA_EXAMPLES_DIR + "/" +
                                example.program + "' NET,127.0.0.1," +
                                std::to_string(emulator.port()) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    char name[32];
    std::snprintf(name, sizeof name, "job-%06u", ++job);
    ASSERT_TRUE(emulator.WaitForLog(std::string(name) + ": preview")) << emulator.Log();
    EXPECT_EQ(emulator.Log().find(std::string(name) + ":   skipped"), std::string::npos)
        << emulator.Log();
    const Page page = LoadPage(dir.File(std::string(name) + "-1.png"));
    ASSERT_EQ(page.width, example.width);
    ASSERT_EQ(page.height, example.height);
    EXPECT_FALSE(std::filesystem::exists(dir.File(std::string(name) + "-2.png")));
    for (const Expected& s : example.symbols) {
      SCOPED_TRACE(s.format);
      const auto decoded = DecodeArea(page, s.format, s.area, dir.path());
      ASSERT_TRUE(decoded.has_value());
      EXPECT_EQ(decoded->text, s.text);
      if (s.x < 0) {
        EXPECT_NEAR((decoded->position.x0 + decoded->position.x1) / 2, page.width / 2, s.tolerance);
        continue;
      }
      EXPECT_NEAR(decoded->position.x0, s.x, s.tolerance);
      if (std::string(s.format) == "QRCode") {
        EXPECT_NEAR(decoded->position.y0, s.y, s.tolerance);
      } else {
        // A linear code is read along a line somewhere across its bars.
        EXPECT_GE(decoded->position.y0, s.y);
      }
    }
  }
}

}  // namespace
}  // namespace quintara::testing::render
#endif
