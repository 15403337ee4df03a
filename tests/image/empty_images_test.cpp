// Images that decode to no pixels (a width or a height of 0), through the
// image export of every printer language: each sends its command as an
// empty raster gives it, with no raster bytes, and returns 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "quintara.h"
#include "support/bytes.h"
#include "support/image_files.h"
#include "support/ports.h"

namespace quintara::testing {
namespace {

std::u16string Utf16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

struct Export {
  const char* name;
  std::function<int(PrinterHandle, const std::string&)> call;
  std::vector<Bytes> tenByZero;    // the writes for a 10 x 0 image
  std::vector<Bytes> zeroByThree;  // for a 0 x 3 image
};

TEST(EmptyImages, EachLanguageSendsItsCommandWithoutRasterBytes) {
  const Bytes crLf = S("\r\n");
  const Export exports[] = {
      // Bands of 24 rows: no rows, no band.
      {"PrintImage",
       [](PrinterHandle h, const std::string& p) { return PrintImage(h, p.c_str(), 0); },
       {},
       {}},
      // xL xH yL yH = (width + 7) / 8, (height + 7) / 8, and no column bytes.
      {"DefineNVImageCompatible",
       [](PrinterHandle h, const std::string& p) {
         const char* list[] = {p.c_str()};
         return DefineNVImageCompatible(h, list, 1);
       },
       {B({0x1C, 'q', 1}), B({2, 0, 0, 0})},
       {B({0x1C, 'q', 1}), B({0, 0, 1, 0})}},
      {"TSPL_Image",
       [](PrinterHandle h, const std::string& p) { return TSPL_Image(h, 5, 6, 1, p.c_str()); },
       {S("BITMAP 5,6,2,0,1,"), Bytes{}, crLf},
       {S("BITMAP 5,6,0,3,1,"), Bytes{}, crLf}},
      {"TSPL_ImageW",
       [](PrinterHandle h, const std::string& p) {
         return TSPL_ImageW(h, 5, 6, 1, Utf16(p).c_str());
       },
       {S("BITMAP 5,6,2,0,1,"), Bytes{}, crLf},
       {S("BITMAP 5,6,0,3,1,"), Bytes{}, crLf}},
      {"CPCL_AddImage",
       [](PrinterHandle h, const std::string& p) {
         return CPCL_AddImage(h, 0, 5, 6, Utf16(p).c_str());
       },
       {S("COMPRESSED-GRAPHICS 2 0 5 6 "), Bytes{}, crLf},
       {S("COMPRESSED-GRAPHICS 0 3 5 6 "), Bytes{}, crLf}},
      {"ZPL_PrintImage",
       [](PrinterHandle h, const std::string& p) {
         return ZPL_PrintImage(h, 5, 6, Utf16(p).c_str());
       },
       {S("^FO5,6\r\n"), S("^GFB,0,0,2,"), Bytes{}, crLf},
       {S("^FO5,6\r\n"), S("^GFB,0,0,0,"), Bytes{}, crLf}},
  };
  // A BMP can say 0 for either side (a PNG cannot).
  TempDir dir;
  const std::string tenByZero = dir.File("10x0.bmp"), zeroByThree = dir.File("0x3.bmp");
  BmpLayout layout;
  layout.width = 10;
  layout.height = 0;
  ASSERT_TRUE(WriteBmp(tenByZero, layout));
  layout.width = 0;
  layout.height = 3;
  ASSERT_TRUE(WriteBmp(zeroByThree, layout));

  for (const Export& e : exports) {
    for (const bool flat : {true, false}) {
      SCOPED_TRACE(std::string(e.name) + (flat ? " 10 x 0" : " 0 x 3"));
      TestPrinter<RecordingPort> printer;
      EXPECT_EQ(e.call(printer.handle(), flat ? tenByZero : zeroByThree), QUINTARA_OK);
      EXPECT_TRUE(SamePieces(printer.port().writes, flat ? e.tenByZero : e.zeroByThree));
    }
  }
}

}  // namespace
}  // namespace quintara::testing
