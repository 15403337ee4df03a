// One label composed the same way in TSPL, ZPL and CPCL through the
// library's exports renders to near-identical pictures: a check of the three
// interpreters against each other. The label has a frame, a rule, a reverse
// band over a bar, a Code 128 barcode, a QR code and an image; no text, as
// each language has fonts of its own. The QR codes are of level Q: ZPL's
// field data always names it.
#include <gtest/gtest.h>

#include "library_jobs.h"
#include "render_support.h"
#include "support/image_files.h"

namespace quintara::testing::render {
namespace {

constexpr int kWidth = 800, kHeight = 480;  // 100 x 60 mm at 8 dots a millimetre
constexpr const char* kTracking = "QX1234567890GB";
constexpr const char* kLink = "https://track.example/QX1234567890GB";

int Tspl(PrinterHandle h, const std::string& image) {
  int rc = TSPL_Setup(h, 4, 8, 100, 60, 1, 3, 0);
  if (rc == 0) rc = TSPL_ClearBuffer(h);
  if (rc == 0) rc = TSPL_Box(h, 16, 16, 784, 464, 4, 0);
  if (rc == 0) rc = TSPL_Bar(h, 16, 200, 768, 3);
  if (rc == 0) rc = TSPL_Bar(h, 40, 40, 300, 30);
  if (rc == 0) rc = TSPL_Reverse(h, 200, 30, 200, 50);
  if (rc == 0) rc = TSPL_BarCode(h, 40, 240, 0, kTracking, 120, 0, 0, 2, 2);
  if (rc == 0) rc = TSPL_QrCode(h, 600, 230, 5, 2, 0, 0, 1, 8, kLink);
  if (rc == 0) rc = TSPL_Image(h, 600, 40, 0, image.c_str());
  return rc != 0 ? rc : TSPL_Print(h, 1, 1);
}

int Zpl(PrinterHandle h, const std::string& image) {
  int rc = ZPL_StartFormat(h);
  if (rc == 0) rc = ZPL_SetPrintWidth(h, kWidth);
  if (rc == 0) rc = ZPL_SetLabelLength(h, kHeight);
  if (rc == 0) rc = ZPL_GraphicBox(h, 16, 16, 768, 448, 4, 0);
  if (rc == 0) rc = ZPL_GraphicBox(h, 16, 200, 768, 3, 3, 0);
  if (rc == 0) rc = ZPL_GraphicBox(h, 40, 40, 300, 30, 30, 0);
  if (rc == 0) rc = ZPL_SetLabelReversePrint(h, 'Y');
  if (rc == 0) rc = ZPL_GraphicBox(h, 200, 30, 200, 50, 50, 0);
  if (rc == 0) rc = ZPL_SetLabelReversePrint(h, 'N');
  if (rc == 0)
    rc = ZPL_BarCode128(h, 40, 240, 0, 2, 120, 'N', 'N', 'N', 'A', Wide(kTracking).c_str());
  if (rc == 0) rc = ZPL_QRCode(h, 600, 230, 0, 2, 5, 'Q', 0, '8', Wide(kLink).c_str());
  if (rc == 0) rc = ZPL_PrintImage(h, 600, 40, Wide(image).c_str());
  return rc != 0 ? rc : ZPL_EndFormat(h);
}

int Cpcl(PrinterHandle h, const std::string& image) {
  int rc = CPCL_AddLabel(h, 0, kHeight, 1);
  if (rc == 0) rc = CPCL_AddBox(h, 16, 16, 783, 463, 4);
  if (rc == 0) rc = CPCL_AddLine(h, 16, 200, 783, 200, 3);
  if (rc == 0) rc = CPCL_AddLine(h, 40, 40, 339, 40, 30);
  if (rc == 0) rc = CPCL_AddInverseLine(h, 200, 30, 399, 30, 50);
  if (rc == 0) rc = CPCL_AddBarCode(h, 0, 20, 2, 1, 120, 40, 240, Wide(kTracking).c_str());
  if (rc == 0) rc = CPCL_AddQRCode(h, 0, 600, 230, 2, 5, 1, Wide(kLink).c_str());
  if (rc == 0) rc = CPCL_AddImage(h, 0, 600, 40, Wide(image).c_str());
  return rc != 0 ? rc : CPCL_Print(h);
}

TEST(CrossLanguage, SameLabelInTsplZplAndCpclRendersAlike) {
  TempDir dir;
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) argb.push_back((x / 8 + y / 8) % 2 ? 0xFF000000u : 0xFFFFFFFFu);
  ASSERT_TRUE(WritePng(dir.File("logo.png"), 96, 64, argb));
  const std::string image = dir.File("logo.png");

  const Result tspl =
      RenderJob(Capture([&](PrinterHandle h) { return Tspl(h, image); }), Language::kTspl);
  const Result zpl =
      RenderJob(Capture([&](PrinterHandle h) { return Zpl(h, image); }), Language::kZpl);
  const Result cpcl =
      RenderJob(Capture([&](PrinterHandle h) { return Cpcl(h, image); }), Language::kCpcl);
  ASSERT_EQ(tspl.pages.size(), 1u);
  ASSERT_EQ(zpl.pages.size(), 1u);
  ASSERT_EQ(cpcl.pages.size(), 1u);
  for (const Result* r : {&tspl, &zpl, &cpcl})
    EXPECT_EQ(r->noteCount, 0u) << LanguageName(r->language);
  const Page& reference = tspl.pages[0];
  ASSERT_EQ(reference.width, kWidth);
  ASSERT_EQ(reference.height, kHeight);
  const std::size_t printed = reference.PrintedDots();
  ASSERT_GT(printed, 30000u);  // the comparison means something
  for (const Result* r : {&zpl, &cpcl}) {
    SCOPED_TRACE(LanguageName(r->language));
    const Page& page = r->pages[0];
    ASSERT_GE(page.width, kWidth);
    ASSERT_EQ(page.height, kHeight);
    std::size_t differ = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) differ += page.Dot(x, y) != reference.Dot(x, y) ? 1 : 0;
    // The languages round a few edges differently; nothing more may differ.
    EXPECT_LE(differ, 200u);
  }
}

}  // namespace
}  // namespace quintara::testing::render
