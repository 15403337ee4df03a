// What each language's image export sends comes back through render::Images
// as exactly the picture it was made from: its dots (white edge rows and
// columns and the padding right of the picture included), its size, the
// position the command gives it and the offset of the command, also when the
// command stands alone, outside any label.
#include <gtest/gtest.h>

#include <string_view>

#include "library_jobs.h"
#include "render_support.h"
#include "support/image_files.h"

namespace quintara::testing::render {
namespace {

// A picture whose outer rows and columns are white, so that a reader that
// trims them, or drops the padding of the last byte of a row, is caught.
constexpr int kWidth = 37;

bool Prints(int x, int y, int height) {
  if (x == 0 || y == 0 || x >= kWidth - 2 || y == height - 1) return false;
  return (x + 3 * y) % 5 < 2 || x == 1 || y == 1;
}

struct ReadbackCase {
  const char* name;
  Language language;
  int height;  // of the picture
  std::function<int(PrinterHandle, const std::string&)> compose;
  const char* command;  // what the job holds at each image's offset
  int x, y;             // where the command places the picture
  bool bands;           // sent as several images stacked top to bottom
};
void PrintTo(const ReadbackCase& c, std::ostream* os) {
  *os << c.name;
}

const ReadbackCase kCases[] = {
    {"EscPos", Language::kEscPos, 23,
     [](PrinterHandle h, const std::string& file) { return PrintImage(h, file.c_str(), 0); },
     "\x1Dv0", 0, 0, false},
    {"EscPosTallInBands", Language::kEscPos, 700,
     [](PrinterHandle h, const std::string& file) { return PrintImage(h, file.c_str(), 0); },
     "\x1Dv0", 0, 0, true},
    {"TsplAlone", Language::kTspl, 23,
     [](PrinterHandle h, const std::string& file) {
       return TSPL_Image(h, 17, 29, 0, file.c_str());
     },
     "BITMAP", 17, 29, false},
    {"TsplInLabel", Language::kTspl, 23,
     [](PrinterHandle h, const std::string& file) {
       int rc = TSPL_Setup(h, 4, 8, 40, 30, 1, 3, 0);
       if (rc == QUINTARA_OK) rc = TSPL_ClearBuffer(h);
       if (rc == QUINTARA_OK) rc = TSPL_Image(h, 5, 9, 0, file.c_str());
       return rc != QUINTARA_OK ? rc : TSPL_Print(h, 1, 1);
     },
     "BITMAP", 5, 9, false},
    {"ZplAlone", Language::kZpl, 23,
     [](PrinterHandle h, const std::string& file) {
       return ZPL_PrintImage(h, 41, 13, Wide(file).c_str());
     },
     "^GF", 41, 13, false},
    {"ZplInFormat", Language::kZpl, 23,
     [](PrinterHandle h, const std::string& file) {
       int rc = ZPL_StartFormat(h);
       if (rc == QUINTARA_OK) rc = ZPL_PrintImage(h, 3, 70, Wide(file).c_str());
       return rc != QUINTARA_OK ? rc : ZPL_EndFormat(h);
     },
     "^GF", 3, 70, false},
    {"CpclAlone", Language::kCpcl, 23,
     [](PrinterHandle h, const std::string& file) {
       return CPCL_AddImage(h, 0, 23, 31, Wide(file).c_str());
     },
     "COMPRESSED-GRAPHICS", 23, 31, false},
    {"CpclInLabel", Language::kCpcl, 23,
     [](PrinterHandle h, const std::string& file) {
       int rc = CPCL_AddLabel(h, 0, 200, 1);
       if (rc == QUINTARA_OK) rc = CPCL_AddImage(h, 0, 8, 2, Wide(file).c_str());
       return rc != QUINTARA_OK ? rc : CPCL_Print(h);
     },
     "COMPRESSED-GRAPHICS", 8, 2, false},
};

class ImageReadback : public ::testing::TestWithParam<ReadbackCase> {};

TEST_P(ImageReadback, ExportedBytesGiveBackThePicture) {
  const ReadbackCase& c = GetParam();
  const int height = c.height;
  TempDir dir;
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < kWidth; ++x)
      argb.push_back(Prints(x, y, height) ? 0xFF000000u : 0xFFFFFFFFu);
  ASSERT_TRUE(WritePng(dir.File("picture.png"), kWidth, height, argb));
  const Bytes job = Capture([&](PrinterHandle h) { return c.compose(h, dir.File("picture.png")); });

  const std::vector<quintara::render::Image> images = quintara::render::Images(job, c.language);
  ASSERT_FALSE(images.empty());
  if (c.bands)
    EXPECT_GT(images.size(), 1u);
  else
    EXPECT_EQ(images.size(), 1u);
  const std::string_view command(c.command);
  int top = 0;
  for (const quintara::render::Image& image : images) {
    ASSERT_LE(image.offset + command.size(), job.size());
    EXPECT_EQ(
        std::string_view(reinterpret_cast<const char*>(job.data()) + image.offset, command.size()),
        command);
    EXPECT_EQ(image.x, c.x);
    EXPECT_EQ(image.y, c.y);
    // Rows as sent: whole bytes, the dots right of the picture white.
    EXPECT_EQ(image.dots.width, (kWidth + 7) / 8 * 8);
    ASSERT_EQ(image.dots.bits.size(),
              image.dots.Stride() * static_cast<std::size_t>(image.dots.height));
    int wrong = 0;
    for (int y = 0; y < image.dots.height; ++y)
      for (int x = 0; x < image.dots.width; ++x)
        if (image.dots.Dot(x, y) != (x < kWidth && Prints(x, top + y, height)) && ++wrong <= 5)
          ADD_FAILURE() << "dot " << x << ", " << top + y;
    EXPECT_EQ(wrong, 0);
    top += image.dots.height;
  }
  EXPECT_EQ(top, height);
}

INSTANTIATE_TEST_SUITE_P(Languages, ImageReadback, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A job cut inside an image's rows gives back the whole rows that arrived.
TEST(ImageReadback, CutRasterGivesTheRowsThatArrived) {
  Bytes job = {0x1D, 'v', '0', 0, 2, 0, 5, 0};
  for (int i = 0; i < 7; ++i) job.push_back(static_cast<std::uint8_t>(0x80 | i));
  const std::vector<quintara::render::Image> images =
      quintara::render::Images(job, Language::kEscPos);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].dots.width, 16);
  EXPECT_EQ(images[0].dots.height, 3);
  EXPECT_EQ(images[0].dots.bits, Bytes(job.begin() + 8, job.begin() + 14));
}

}  // namespace
}  // namespace quintara::testing::render
