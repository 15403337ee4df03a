// CPCL exports when memory cannot be had: a converted text gives -4 and an
// image's decode buffer -5, with nothing sent either way, so no half command
// reaches the printer. This program makes large allocations fail on request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpcl_fixture.h"
#include "support/memory_runs.h"
#include "support/image_files.h"

QUINTARA_REPLACE_GLOBAL_ALLOCATION()

namespace quintara::testing {
namespace {

TEST(CpclMemory, NoBufferForTheConvertedTextSendsNothing) {
  const std::u16string text(200000, u'M');  // 200 000 bytes once converted
  struct Case {
    const char* name;
    Call call;
  };
  const Case cases[] = {
      {"AddText", [&](auto h) { return CPCL_AddText(h, 0, "4", 0, 0, 0, text.c_str()); }},
      {"AddBarCode",
       [&](auto h) { return CPCL_AddBarCode(h, 0, 20, 1, 1, 50, 0, 0, text.c_str()); }},
      {"AddQRCode", [&](auto h) { return CPCL_AddQRCode(h, 0, 0, 0, 2, 6, 0, text.c_str()); }},
      {"AddPDF417", [&](auto h) { return CPCL_AddPDF417(h, 0, 0, 0, 2, 6, 3, 2, text.c_str()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sent sent = RunWithAllocationLimit(c.call, 100000);
    EXPECT_EQ(sent.result, QUINTARA_ERROR_NO_MEMORY);
    EXPECT_TRUE(sent.writes.empty());
  }
}

TEST(CpclMemory, NoDecodeBufferIsAnImageFailure) {
  // 400 x 400 pixels decode into 640 000 bytes of ARGB; the file is small.
  TempDir dir;
  const std::string path = dir.File("big.png");
  ASSERT_TRUE(WritePng(path, 400, 400, std::vector<std::uint32_t>(400 * 400, 0xFF000000u)));
  const std::u16string wide(path.begin(), path.end());
  Sent sent = RunWithAllocationLimit(
      [&](auto h) { return CPCL_AddImage(h, 0, 0, 0, wide.c_str()); }, 100000);
  EXPECT_EQ(sent.result, QUINTARA_ERROR_IMAGE);
  EXPECT_TRUE(sent.writes.empty());
}

}  // namespace
}  // namespace quintara::testing
