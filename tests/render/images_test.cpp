// A picture sent by each language's image function renders back to exactly
// the thresholded picture, dot for dot, where the command put it, also when
// other fields follow it in the same label or receipt; and a ZPL field ends
// at ^FS or, without one, where the next field or the format's end begins.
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
  const unsigned alpha = argb >> 24,
                 sum = ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
  return alpha > 30 && sum <= 382;
}

struct ImageCase {
  const char* name;
  Language language;
  std::function<int(PrinterHandle, const std::string&)> compose;
  int x, y;  // where the picture's top left dot lands
};
void PrintTo(const ImageCase& c, std::ostream* os) {
  *os << c.name;
}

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

// ---- An image among other fields -----------------------------------------

// The picture's rows packed as the caller-packed exports take them, leftmost
// dot in the high bit; `printedBit` is the value of a printed dot, and the
// padding right of the picture does not print.
Bytes PackedPicture(bool printedBit) {
  const int bytesPerRow = (kWidth + 7) / 8;
  Bytes rows(static_cast<std::size_t>(bytesPerRow * kHeight), printedBit ? 0x00 : 0xFF);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (Prints(Pixel(x, y))) rows[y * bytesPerRow + x / 8] ^= 0x80 >> (x % 8);
  return rows;
}

// An image export and the field sent after it in the same label or receipt.
// The picture's top left dot lands at x, y; the field after it prints inside
// `next`, at least `minHeight` dots tall, and nothing prints outside the two.
struct FollowedCase {
  const char* name;
  Language language;
  std::function<int(PrinterHandle, const std::string&)> compose;
  int x, y;
  Box next;
  int minHeight;  // of the next field's ink
};
void PrintTo(const FollowedCase& c, std::ostream* os) {
  *os << c.name;
}

// A receipt's text line after the picture: font A, left-justified, on the
// line under it.
int ReceiptText(PrinterHandle h) {
  const int rc = PrintText(h, "TOTAL 42", 0, 0);
  return rc != QUINTARA_OK ? rc : PrintAndFeedLine(h);
}
constexpr Box kReceiptLine{0, kHeight, 200, kHeight + 40};

int TsplLabel(PrinterHandle h, const std::function<int()>& fields) {
  int rc = TSPL_Setup(h, 4, 8, 40, 30, 1, 3, 0);
  if (rc == QUINTARA_OK) rc = TSPL_ClearBuffer(h);
  if (rc == QUINTARA_OK) rc = fields();
  return rc != QUINTARA_OK ? rc : TSPL_Print(h, 1, 1);
}
int ZplLabel(PrinterHandle h, const std::function<int()>& fields) {
  int rc = ZPL_StartFormat(h);
  if (rc == QUINTARA_OK) rc = fields();
  return rc != QUINTARA_OK ? rc : ZPL_EndFormat(h);
}
int CpclLabel(PrinterHandle h, const std::function<int()>& fields) {
  int rc = CPCL_AddLabel(h, 0, 200, 1);
  if (rc == QUINTARA_OK) rc = fields();
  return rc != QUINTARA_OK ? rc : CPCL_Print(h);
}
// Runs the calls in order, stopping at the first that fails.
int Then(std::initializer_list<std::function<int()>> calls) {
  for (const auto& call : calls)
    if (const int rc = call(); rc != QUINTARA_OK) return rc;
  return QUINTARA_OK;
}

const FollowedCase kFollowedCases[] = {
    {"EscPosRasterThenText", Language::kEscPos,
     [](PrinterHandle h, const std::string& file) {
       return Then(
           {[&] { return PrintImage(h, file.c_str(), 0); }, [&] { return ReceiptText(h); }});
     },
     0, 0, kReceiptLine, 12},
    {"EscPosRasterWideThenText", Language::kEscPos,
     [](PrinterHandle h, const std::string& file) {
       return Then(
           {[&] { return PrintImageW(h, Wide(file).c_str(), 0); }, [&] { return ReceiptText(h); }});
     },
     0, 0, kReceiptLine, 12},
    {"EscPosNvImageThenText", Language::kEscPos,
     [](PrinterHandle h, const std::string& file) {
       const char* paths[] = {file.c_str()};
       return Then({[&] { return DefineNVImageCompatible(h, paths, 1); },
                    [&] { return PrintNVImageCompatible(h, 1, 0); },
                    [&] { return ReceiptText(h); }});
     },
     0, 0, kReceiptLine, 12},
    {"EscPosNvImageWideThenText", Language::kEscPos,
     [](PrinterHandle h, const std::string& file) {
       const std::u16string wide = Wide(file);
       const char16_t* paths[] = {wide.c_str()};
       return Then({[&] { return DefineNVImageCompatibleW(h, paths, 1); },
                    [&] { return PrintNVImageCompatible(h, 1, 0); },
                    [&] { return ReceiptText(h); }});
     },
     0, 0, kReceiptLine, 12},
    {"TsplImageThenBox",
     Language::kTspl,
     [](PrinterHandle h, const std::string& file) {
       return TsplLabel(h, [&] {
         return Then({[&] { return TSPL_Image(h, 17, 29, 0, file.c_str()); },
                      [&] { return TSPL_Box(h, 120, 60, 169, 89, 3, 0); }});
       });
     },
     17,
     29,
     {120, 60, 169, 89},
     28},
    {"TsplImageWideThenText",
     Language::kTspl,
     [](PrinterHandle h, const std::string& file) {
       return TsplLabel(h, [&] {
         return Then({[&] { return TSPL_ImageW(h, 17, 29, 0, Wide(file).c_str()); },
                      [&] { return TSPL_Text(h, 120, 60, "3", "HI", 0, 1, 1, 0); }});
       });
     },
     17,
     29,
     {120, 60, 200, 100},
     12},
    {"TsplBitMapThenBox",
     Language::kTspl,
     [](PrinterHandle h, const std::string&) {
       const Bytes rows = PackedPicture(false);
       return TsplLabel(h, [&] {
         return Then(
             {[&] { return TSPL_BitMap(h, 17, 29, (kWidth + 7) / 8, kHeight, 0, rows.data()); },
              [&] { return TSPL_Box(h, 120, 60, 169, 89, 3, 0); }});
       });
     },
     17,
     29,
     {120, 60, 169, 89},
     28},
    {"ZplImageThenBox",
     Language::kZpl,
     [](PrinterHandle h, const std::string& file) {
       return ZplLabel(h, [&] {
         return Then({[&] { return ZPL_PrintImage(h, 41, 13, Wide(file).c_str()); },
                      [&] { return ZPL_GraphicBox(h, 120, 60, 50, 30, 3, 0); }});
       });
     },
     41,
     13,
     {120, 60, 169, 89},
     28},
    {"ZplImageThenText",
     Language::kZpl,
     [](PrinterHandle h, const std::string& file) {
       return ZplLabel(h, [&] {
         return Then({[&] { return ZPL_PrintImage(h, 41, 13, Wide(file).c_str()); },
                      [&] { return ZPL_Text(h, 120, 60, 4, 0, 20, 36, u"HI"); }});
       });
     },
     41,
     13,
     {120, 60, 200, 100},
     20},
    {"ZplImageThenImage",
     Language::kZpl,
     [](PrinterHandle h, const std::string& file) {
       return ZplLabel(h, [&] {
         return Then({[&] { return ZPL_PrintImage(h, 41, 13, Wide(file).c_str()); },
                      [&] { return ZPL_PrintImage(h, 120, 60, Wide(file).c_str()); }});
       });
     },
     41,
     13,
     {120, 60, 120 + kWidth - 1, 60 + kHeight - 1},
     kHeight},
    {"CpclImageThenBox",
     Language::kCpcl,
     [](PrinterHandle h, const std::string& file) {
       return CpclLabel(h, [&] {
         return Then({[&] { return CPCL_AddImage(h, 0, 23, 31, Wide(file).c_str()); },
                      [&] { return CPCL_AddBox(h, 120, 60, 169, 89, 3); }});
       });
     },
     23,
     31,
     {120, 60, 169, 89},
     28},
    {"CpclImageThenText",
     Language::kCpcl,
     [](PrinterHandle h, const std::string& file) {
       return CpclLabel(h, [&] {
         return Then({[&] { return CPCL_AddImage(h, 0, 23, 31, Wide(file).c_str()); },
                      [&] { return CPCL_AddText(h, 0, "7", 0, 120, 60, u"HI"); }});
       });
     },
     23,
     31,
     {120, 60, 200, 100},
     8},
    {"CpclImageDataThenBox",
     Language::kCpcl,
     [](PrinterHandle h, const std::string&) {
       const Bytes rows = PackedPicture(true);
       return CpclLabel(h, [&] {
         return Then({[&] {
                        return CPCL_AddImageData(h, 0, (kWidth + 7) / 8, kHeight, 23, 31,
                                                 rows.data());
                      },
                      [&] { return CPCL_AddBox(h, 120, 60, 169, 89, 3); }});
       });
     },
     23,
     31,
     {120, 60, 169, 89},
     28},
};

// The picture (`printed` tells its dots) with its top left dot at x, y, dot
// for dot; the field after it inside `next`, its ink at least `minHeight`
// dots tall; and nothing printed anywhere else.
void ExpectPictureThenField(const Page& page, int x, int y, int width, int height,
                            const std::function<bool(int, int)>& printed, Box next, int minHeight) {
  int wrong = 0;
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px)
      if (page.Dot(x + px, y + py) != printed(px, py) && ++wrong <= 5)
        ADD_FAILURE() << "picture dot " << px << ", " << py;
  EXPECT_EQ(wrong, 0);
  const Box ink = InkBox(page, next);
  EXPECT_FALSE(ink.empty()) << "the field after the picture printed nothing";
  if (!ink.empty()) {
    EXPECT_GE(ink.height(), minHeight);
  }
  int stray = 0;
  for (int py = 0; py < page.height; ++py)
    for (int px = 0; px < page.width; ++px) {
      const bool inPicture = px >= x && px < x + width && py >= y && py < y + height;
      const bool inNext = px >= next.x0 && px <= next.x1 && py >= next.y0 && py <= next.y1;
      if (page.Dot(px, py) && !inPicture && !inNext && ++stray <= 5)
        ADD_FAILURE() << "stray dot " << px << ", " << py;
    }
  EXPECT_EQ(stray, 0);
}

class ImageAmongFields : public ::testing::TestWithParam<FollowedCase> {};

TEST_P(ImageAmongFields, PictureLandsWhereItWasPutAndTheNextFieldPrints) {
  const FollowedCase& c = GetParam();
  TempDir dir;
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) argb.push_back(Pixel(x, y));
  ASSERT_TRUE(WritePng(dir.File("picture.png"), kWidth, kHeight, argb));
  const Bytes job = Capture([&](PrinterHandle h) { return c.compose(h, dir.File("picture.png")); });
  const Result r = RenderJob(job, c.language);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.noteCount, 0u) << r.notes.front().command << ": " << r.notes.front().reason;
  ExpectPictureThenField(
      r.pages[0], c.x, c.y, kWidth, kHeight, [](int x, int y) { return Prints(Pixel(x, y)); },
      c.next, c.minHeight);
}

INSTANTIATE_TEST_SUITE_P(Exports, ImageAmongFields, ::testing::ValuesIn(kFollowedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Where a ZPL field ends ----------------------------------------------

// A 16 x 8 dot frame, two dots thick at the sides, as ASCII hex rows.
constexpr const char* kFrameRows = "FFFFC003C003C003C003C003C003FFFF";
bool FrameDot(int x, int y) {
  return y == 0 || y == 7 || x < 2 || x > 13;
}
const std::string kFrame = std::string("^GFA,16,16,2,") + kFrameRows;

// A field ends at ^FS, and without one where the next field's origin or the
// format's end begins; settings sent before a field's origin stay with it.
// The frame's top left dot lands at x, y.
struct FieldEndCase {
  const char* name;
  std::string job;
  int x, y;
  Box next;
  int minHeight;  // of the other field's ink
};
void PrintTo(const FieldEndCase& c, std::ostream* os) {
  *os << c.name;
}

const FieldEndCase kFieldEndCases[] = {
    {"AtFieldSeparator",
     "^XA^FO40,20" + kFrame + "^FS^FO120,60^GB50,30,3^FS^XZ",
     40,
     20,
     {120, 60, 169, 89},
     28},
    {"AtNextOrigin",
     "^XA^FO40,20" + kFrame + "\r\n^FO120,60^GB50,30,3^FS^XZ",
     40,
     20,
     {120, 60, 169, 89},
     28},
    {"AtNextBaselineOrigin",
     "^XA^FO40,20" + kFrame + "\r\n^FT120,100^ADN,36,20^FDHI^FS^XZ",
     40,
     20,
     {120, 60, 220, 104},
     20},
    {"AtFormatEnd",
     "^XA^FO120,60^GB50,30,3^FS^FO40,20" + kFrame + "\r\n^XZ",
     40,
     20,
     {120, 60, 169, 89},
     28},
    {"TextEndedByTheGraphicsOrigin",
     "^XA^FO120,60^ADN,36,20^FDHI\r\n^FO40,20" + kFrame + "^FS^XZ",
     40,
     20,
     {120, 60, 220, 100},
     20},
    {"FontBeforeOriginStaysWithItsField",
     "^XA^FO40,20" + kFrame + "^FS^ADN,36,20^FO120,60^FDHI^FS^XZ",
     40,
     20,
     {120, 60, 220, 100},
     20},
    {"RecalledGraphicAtNextOrigin",
     std::string("~DGR:FRAME.GRF,16,2,") + kFrameRows +
         "\r\n^XA^FO40,20^XGR:FRAME.GRF,1,1\r\n^FO120,60^GB50,30,3^FS^XZ",
     40,
     20,
     {120, 60, 169, 89},
     28},
};

class ZplFieldEnd : public ::testing::TestWithParam<FieldEndCase> {};

TEST_P(ZplFieldEnd, GraphicAndTheOtherFieldAreBothDrawnInPlace) {
  const FieldEndCase& c = GetParam();
  const Result r = RenderJob(Text(c.job), Language::kZpl);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.noteCount, 0u) << r.notes.front().command << ": " << r.notes.front().reason;
  ExpectPictureThenField(r.pages[0], c.x, c.y, 16, 8, FrameDot, c.next, c.minHeight);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ZplFieldEnd, ::testing::ValuesIn(kFieldEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quintara::testing::render
