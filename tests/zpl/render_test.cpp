// A label made with the library, drawn by an independent ZPL renderer
// (test-tools/zpl-render) and read back by an independent barcode decoder
// (ZXingReader, Debian package zxing-cpp-tools): the barcodes decode to
// their data and the image lands where it was put. Skips with a message when
// either tool is missing, as in CI, which has no npm registry.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

#include "image/decoded_image.h"
#include "support/image_files.h"
#include "support/shell.h"
#include "zpl_pieces.h"

namespace quintara::testing::zpl {
namespace {

const std::string kToolDir = std::string(QUINTARA_SOURCE_DIR) + "/test-tools/zpl-render";

// Why the tools cannot run here, or empty when they can.
std::string MissingTool() {
  if (Shell("command -v node >/dev/null 2>&1").status != 0)
    return "node is not installed (Debian package nodejs)";
  if (Shell("test -d '" + kToolDir + "/node_modules/zpl-renderer-js'").status != 0)
    return "the ZPL renderer is not installed: run test-tools/zpl-render/install.sh "
           "(it needs the npm registry)";
  if (Shell("command -v ZXingReader >/dev/null 2>&1").status != 0)
    return "ZXingReader is not installed (Debian package zxing-cpp-tools, scripts/setup.sh)";
  return {};
}

// A barcode of the label: where it is drawn, what the decoder calls it and
// what it must decode to.
struct Symbol {
  const char* format;
  const char* text;
  int x, y, width, height;  // the area it is drawn in, quiet zone included
};

// The barcodes the renderer draws, each in its own area. (It draws the
// other symbologies as their text only, so there is nothing to decode.)
const std::vector<Symbol> kSymbols = {
    {"Code128", "QX1234567890GB", 20, 80, 440, 160},
    {"QRCode", "https://track.example/QX1234567890GB", 470, 80, 220, 220},
    {"Code39", "PARCEL-42", 20, 260, 440, 140},
    {"EAN-13", "5901234123457", 470, 300, 300, 140},
    {"ITF", "12345670", 20, 420, 300, 140},
    {"DataMatrix", "DM 0042", 470, 460, 160, 160},
    {"PDF417", "PDF417 data", 20, 640, 440, 120},
};

// The label: text, a frame, an image and the barcodes above, on a 4 x 6
// inch label at 203 dpi.
int MakeLabel(PrinterHandle h, const std::u16string& image) {
  int rc = QUINTARA_OK;
  auto step = [&](int result) {
    if (rc == QUINTARA_OK) rc = result;
  };
  step(ZPL_StartFormat(h));
  step(ZPL_SetPrintWidth(h, 812));
  step(ZPL_GraphicBox(h, 10, 10, 792, 1198, 4, 0));
  step(ZPL_Text(h, 40, 30, 0, 0, 30, 40, u"RENDER CHECK"));
  step(ZPL_PrintImage(h, 600, 16, image.c_str()));
  step(ZPL_BarCode128(h, 40, 100, 0, 2, 100, 'Y', 'N', 'N', 'N', u"QX1234567890GB"));
  step(ZPL_QRCode(h, 490, 100, 0, 2, 5, 'M', 0, '7', u"https://track.example/QX1234567890GB"));
  step(ZPL_BarCode39(h, 40, 280, 0, 2, 80, 'Y', 'N', 'N', u"PARCEL-42"));
  step(ZPL_CodeEan13(h, 500, 320, 0, 2, 80, 'Y', 'N', u"590123412345"));
  step(ZPL_BarCode25(h, '2', 40, 440, 0, 3, 80, 'Y', 'N', 'N', u"12345670"));
  step(ZPL_DataMatrixBarcode(h, 500, 490, 0, 8, 200, 0, 0, 6, 1, u"DM 0042"));
  step(ZPL_Pdf417(h, 40, 660, 0, 2, 6, 3, 4, 0, 'N', u"PDF417 data"));
  step(ZPL_EndFormat(h));
  return rc;
}

// The page's pixels in an area, as a PNG file of their own.
bool CropTo(const image::DecodedImage& page, const Symbol& s, const std::string& path) {
  std::vector<std::uint32_t> argb;
  for (int y = s.y; y < s.y + s.height; ++y)
    for (int x = s.x; x < s.x + s.width; ++x)
      argb.push_back(page.argb[static_cast<std::size_t>(y) * page.width + x]);
  return WritePng(path, s.width, s.height, argb);
}

TEST(ZplRender, IndependentRendererDrawsTheLabelAndItsBarcodesDecode) {
  if (const std::string missing = MissingTool(); !missing.empty()) GTEST_SKIP() << missing;
  TempDir dir;
  // A 64 x 64 image of slanted stripes: no symmetry hides a pixel that lands
  // in the wrong bit or byte.
  auto inked = [](int x, int y) { return (x + 2 * y) % 7 < 3; };
  std::vector<std::uint32_t> argb(64 * 64, 0xFFFFFFFFu);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (inked(x, y)) argb[y * 64 + x] = 0xFF000000u;
  ASSERT_TRUE(WritePng(dir.File("logo.png"), 64, 64, argb));
  const std::string logo = dir.File("logo.png");

  TestPrinter<ScriptedPort> printer;
  ASSERT_EQ(MakeLabel(printer.handle(), std::u16string(logo.begin(), logo.end())), QUINTARA_OK);
  ASSERT_TRUE(WriteFileBytes(dir.File("label.zpl"), printer.port().Joined()));

  const ShellRun render = Shell("node '" + kToolDir + "/render.mjs' '" + dir.File("label.zpl") +
                                "' '" + dir.File("label.png") + "' 101.6 152.4 8 2>&1");
  ASSERT_EQ(render.status, 0) << render.out;

  image::DecodedImage page;
  ASSERT_EQ(image::DecodeImageFile(dir.File("label.png"), page), QUINTARA_OK);
  ASSERT_GE(page.width, 812u);
  ASSERT_GE(page.height, 1218u);

  // Each symbol is decoded from its own area: the decoder finds small
  // symbols on a large white page less reliably than on their own.
  for (const Symbol& s : kSymbols) {
    SCOPED_TRACE(s.format);
    const std::string crop = dir.File(std::string(s.format) + ".png");
    ASSERT_TRUE(CropTo(page, s, crop));
    const ShellRun decode =
        Shell("ZXingReader -1 -format " + std::string(s.format) + " '" + crop + "' 2>&1");
    EXPECT_NE(decode.out.find(std::string(" ") + s.format + " \"" + s.text + "\""),
              std::string::npos)
        << decode.out;
  }

  // The image: its rows as packed by the library, where the field put them.
  auto dark = [&](int x, int y) {
    return (page.argb[static_cast<std::size_t>(y) * page.width + x] & 0xFFu) < 128;
  };
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(dark(600 + x, 16 + y), inked(x, y)) << "image pixel " << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace quintara::testing::zpl
