// Every file of the fuzz seed corpora, and each image seed cut short at
// several points, through the raster conversion and the image exports of
// every language: each either fails with -5 and sends nothing, or gives the
// raster its decoded pixels call for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "image/raster.h"
#include "support/files.h"
#include "support/ports.h"

namespace quintara::testing {
namespace {

namespace fs = std::filesystem;
using image::DecodedImage;
using image::Polarity;
using image::RowRaster;

// The row raster of the documented rule: dark when alpha > 30 and
// R + G + B <= 382; a pixel the decoder could not produce takes the last
// one it did (opaque black before the first); padding bits are the light
// value.
Bytes ExpectedRows(const DecodedImage& decoded, Polarity polarity) {
  const std::size_t rowBytes = (decoded.width + 7) / 8;
  const bool darkIsOne = polarity == Polarity::kDarkIsOne;
  Bytes out(rowBytes * decoded.height, darkIsOne ? 0x00 : 0xFF);
  std::uint32_t carried = image::kInitialCarried;
  for (std::size_t y = 0; y < decoded.height; ++y)
    for (std::size_t x = 0; x < decoded.width; ++x) {
      const std::size_t i = y * decoded.width + x;
      if (decoded.missing.empty() || decoded.missing[i] == 0) carried = decoded.argb[i];
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      std::uint8_t& byte = out[y * rowBytes + x / 8];
      if (image::IsDark(carried) == darkIsOne)
        byte |= bit;
      else
        byte &= static_cast<std::uint8_t>(~bit);
    }
  return out;
}

bool Contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

std::u16string Utf16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// One file through the conversions and the exports.
void Check(const std::string& path) {
  SCOPED_TRACE(path);
  DecodedImage decoded;
  const int decodedResult = image::DecodeImageFile(path, decoded);
  ASSERT_TRUE(decodedResult == QUINTARA_OK || decodedResult == QUINTARA_ERROR_IMAGE)
      << decodedResult;
  const bool loads = decodedResult == QUINTARA_OK;
  const int expected = loads ? QUINTARA_OK : QUINTARA_ERROR_IMAGE;

  Bytes darkRows, lightRows;
  for (Polarity polarity : {Polarity::kDarkIsOne, Polarity::kLightIsOne}) {
    RowRaster raster;
    ASSERT_EQ(image::ConvertFileToRowRaster(path, polarity, raster), expected);
    if (!loads) {
      EXPECT_TRUE(raster.data.empty());
      continue;
    }
    EXPECT_EQ(raster.width, decoded.width);
    EXPECT_EQ(raster.height, decoded.height);
    const Bytes rows = ExpectedRows(decoded, polarity);
    EXPECT_TRUE(SameBytes(raster.data, rows));
    (polarity == Polarity::kDarkIsOne ? darkRows : lightRows) = rows;
  }
  image::ColumnRaster columns;
  EXPECT_EQ(image::ConvertFileToColumnRaster(path, columns), expected);

  // The exports: -5 sends nothing (ZPL has sent its field origin by then);
  // success sends the raster of the rule.
  const std::u16string wide = Utf16(path);
  struct Export {
    const char* name;
    int (*send)(PrinterHandle, const std::string&, const std::u16string&);
    const Bytes* rows;
    Bytes sentOnFailure;
  };
  const Export exports[] = {
      {"PrintImage",
       [](PrinterHandle h, const std::string& p, const std::u16string&) {
         return PrintImage(h, p.c_str(), 0);
       },
       nullptr,
       {}},
      {"TSPL_Image",
       [](PrinterHandle h, const std::string& p, const std::u16string&) {
         return TSPL_Image(h, 10, 20, 0, p.c_str());
       },
       &lightRows,
       {}},
      {"CPCL_AddImage",
       [](PrinterHandle h, const std::string&, const std::u16string& w) {
         return CPCL_AddImage(h, 0, 10, 20, w.c_str());
       },
       &darkRows,
       {}},
      {"ZPL_PrintImage",
       [](PrinterHandle h, const std::string&, const std::u16string& w) {
         return ZPL_PrintImage(h, 10, 20, w.c_str());
       },
       &darkRows, S("^FO10,20\r\n")},
  };
  for (const Export& e : exports) {
    SCOPED_TRACE(e.name);
    TestPrinter<RecordingPort> printer;
    EXPECT_EQ(e.send(printer.handle(), path, wide), expected);
    const Bytes sent = printer.port().Joined();
    if (!loads) {
      EXPECT_TRUE(SameBytes(sent, e.sentOnFailure));
    } else if (e.rows != nullptr) {
      EXPECT_TRUE(Contains(sent, *e.rows)) << "the raster sent is not the image's";
    }
  }
}

fs::path Corpora() {
  return fs::path(QUINTARA_SOURCE_DIR) / "fuzz" / "corpus";
}

TEST(FuzzCorpora, EverySeedFileIsARasterOrRefused) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Corpora())) {
    if (!entry.is_regular_file()) continue;
    Check(entry.path().string());
    ++files;
  }
  EXPECT_GT(files, 20);
}

TEST(TruncatedImages, EachCutIsARasterOrRefused) {
  TempDir dir;
  int cuts = 0;
  for (const auto& entry : fs::directory_iterator(Corpora() / "image_decoder")) {
    const Bytes whole = ReadFileBytes(entry.path().string());
    ASSERT_FALSE(whole.empty());
    const std::size_t n = whole.size();
    const std::set<std::size_t> lengths = {0, 1, 8, 26, n / 4, n / 2, 3 * n / 4, n - 16, n - 1};
    for (std::size_t length : lengths) {
      if (length >= n) continue;
      const std::string cut =
          dir.File(entry.path().filename().string() + "." + std::to_string(length));
      ASSERT_TRUE(WriteFileBytes(cut, Bytes(whole.begin(), whole.begin() + length)));
      Check(cut);
      ++cuts;
    }
  }
  EXPECT_GT(cuts, 100);
}

}  // namespace
}  // namespace quintara::testing
