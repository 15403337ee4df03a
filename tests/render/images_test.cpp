// A picture sent by each language's image function renders back to exactly
// the thresholded picture, dot for dot, where the command put it.
#include <gtest/gtest.h>

#include "library_jobs.h"
#include "render_support.h"
#include "support/image_files.h"

namespace quintara::testing::render {
namespace {

// 37 x 23 pixels, odd sizes so that every row has padding bits: slanted
// stripes, a column of greys on both sides of the threshold (red + green +
// blue 382 prints, 383 does not) and half-transparent pixels (alpha 30 does
// not print, 31 does).
constexpr int kWidth = 37, kHeight = 23;

std::uint32_t Pixel(int x, int y) {
  if (x == 5) return y % 2 == 0 ? 0xFF7F7F80u : 0xFF7F8080u;  // sums 382 and 383
  if (x == 6) return y % 2 == 0 ? 0x1E000000u : 0x1F000000u;  // alpha 30 and 31, black
  return (x + 2 * y) % 7 < 3 ? 0xFF000000u : 0xFFFFFFFFu;
}

// The printer's rule, restated: opaque enough and dark enough.
bool Prints(std::uint32_t argb) {
  const unsigned alpha = argb >> 24, sum = ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
  return alpha > 30 && sum <= 382;
}

struct ImageCase {
  const char* name;
  Language language;
  std::function<int(PrinterHandle, const std::string&)> compose;
  int x, y;  // where the picture's top left dot lands
};
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

const ImageCase kCases[] = {
    {"EscPosRaster", Language::kEscPos,
     [](PrinterHandle h, const std::string& file) { return PrintImage(h, file.c_str(), 0); }, 0, 0},
    {"EscPosNvImage", Language::kEscPos,
     [](PrinterHandle h, const std::string& file) {
       const char* paths[] = {file.c_str()};
       const int rc = DefineNVImageCompatible(h, paths, 1);
       return rc != QUINTARA_OK ? rc : PrintNVImageCompatible(h, 1, 0);
     },
     0, 0},
    {"Tspl", Language::kTspl,
     [](PrinterHandle h, const std::string& file) {
       int rc = TSPL_Setup(h, 4, 8, 40, 30, 1, 3, 0);
       if (rc == QUINTARA_OK) rc = TSPL_ClearBuffer(h);
       if (rc == QUINTARA_OK) rc = TSPL_Image(h, 17, 29, 0, file.c_str());
       return rc != QUINTARA_OK ? rc : TSPL_Print(h, 1, 1);
     },
     17, 29},
    {"Zpl", Language::kZpl,
     [](PrinterHandle h, const std::string& file) {
       int rc = ZPL_StartFormat(h);
       if (rc == QUINTARA_OK) rc = ZPL_PrintImage(h, 41, 13, Wide(file).c_str());
       return rc != QUINTARA_OK ? rc : ZPL_EndFormat(h);
     },
     41, 13},
    {"Cpcl", Language::kCpcl,
     [](PrinterHandle h, const std::string& file) {
       int rc = CPCL_AddLabel(h, 0, 200, 1);
       if (rc == QUINTARA_OK) rc = CPCL_AddImage(h, 0, 23, 31, Wide(file).c_str());
       return rc != QUINTARA_OK ? rc : CPCL_Print(h);
     },
     23, 31},
};

class ImageRoundTrip : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageRoundTrip, PictureComesBackDotForDot) {
  const ImageCase& c = GetParam();
  TempDir dir;
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) argb.push_back(Pixel(x, y));
  ASSERT_TRUE(WritePng(dir.File("picture.png"), kWidth, kHeight, argb));
  const Bytes job = Capture([&](PrinterHandle h) { return c.compose(h, dir.File("picture.png")); });
  const Result r = RenderJob(job, c.language);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.noteCount, 0u) << r.notes.front().command << ": " << r.notes.front().reason;
  const Page& page = r.pages[0];
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (page.Dot(c.x + x, c.y + y) != Prints(Pixel(x, y)) && ++wrong <= 5)
        ADD_FAILURE() << "dot " << x << ", " << y;
  EXPECT_EQ(wrong, 0);
  // Nothing is printed outside the picture: its rows' padding stays white.
  const Box ink = InkBox(page);
  EXPECT_GE(ink.x0, c.x);
  EXPECT_GE(ink.y0, c.y);
  EXPECT_LT(ink.x1, c.x + kWidth);
  EXPECT_LT(ink.y1, c.y + kHeight);
}

INSTANTIATE_TEST_SUITE_P(Languages, ImageRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
