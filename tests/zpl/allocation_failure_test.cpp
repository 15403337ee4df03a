// ZPL exports when memory cannot be had: a text that cannot be converted is
// -4 and nothing more of its field goes out; an image whose decode buffer
// cannot be had is -5 after its field origin. This program makes large
// allocations fail on request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/image_files.h"
#include "support/memory_runs.h"
#include "zpl_pieces.h"

QUINTARA_REPLACE_GLOBAL_ALLOCATION()

namespace quintara::testing::zpl {
namespace {

// Far larger than any command piece, far smaller than the texts below.
constexpr std::size_t kLimit = 100000;
const std::u16string kHugeText(200000, u'x');

TEST(ZplMemory, FieldDataThatCannotBeConvertedReachesTheCaller) {
  const std::vector<WriteCase> cases = {
      {"ZPL_Text",
       [](auto h) { return ZPL_Text(h, 1, 2, 0, 0, 3, 4, kHugeText.c_str()); },
       {FieldOrigin(1, 2), S("^A0N,4,3\r\n")},
       QUINTARA_ERROR_NO_MEMORY},
      {"ZPL_QRCode",
       [](auto h) { return ZPL_QRCode(h, 1, 2, 0, 2, 5, 'Q', 0, '7', kHugeText.c_str()); },
       {FieldOrigin(1, 2), S("^BQN,2,5,Q,7\r\n")},
       QUINTARA_ERROR_NO_MEMORY},
      {"ZPL_SetUserFontName sends nothing",
       [](auto h) { return ZPL_SetUserFontName(h, kHugeText.c_str(), 'A'); },
       {},
       QUINTARA_ERROR_NO_MEMORY},
      {"ZPL_SetSerializationField: a mask that cannot be converted",
       [](auto h) { return ZPL_SetSerializationField(h, 1, 2, kHugeText.c_str(), u"1", u"7"); },
       {FieldOrigin(1, 2), FieldData("7")},
       QUINTARA_ERROR_NO_MEMORY},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = RunWithAllocationLimit(c.call, kLimit);
    EXPECT_EQ(sent.result, c.result);
    EXPECT_TRUE(SamePieces(sent.writes, c.pieces));
  }
}

TEST(ZplMemory, ImageWithoutDecodeBufferIsMinusFiveAfterTheOrigin) {
  // 400 x 400 pixels decode into 640 000 bytes of ARGB; the file is small.
  TempDir dir;
  const std::string path = dir.File("big.png");
  ASSERT_TRUE(WritePng(path, 400, 400, std::vector<std::uint32_t>(400 * 400, 0xFF000000u)));
  const std::u16string wide(path.begin(), path.end());
  Sent sent =
      RunWithAllocationLimit([&](auto h) { return ZPL_PrintImage(h, 3, 4, wide.c_str()); }, kLimit);
  EXPECT_EQ(sent.result, QUINTARA_ERROR_IMAGE);
  EXPECT_TRUE(SamePieces(sent.writes, {FieldOrigin(3, 4)}));
}

}  // namespace
}  // namespace quintara::testing::zpl
