// ESC/POS exports when memory cannot be had: a symbol's store buffer gives
// -4; an image's decode buffer gives -5, as the image functions' results say.
// This program makes large allocations fail on request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escpos_fixture.h"
#include "support/allocation_limit.h"
#include "support/image_files.h"

QUINTARA_REPLACE_GLOBAL_ALLOCATION()

namespace quintara::testing {
namespace {

TEST(EscposPrintSymbolMemory, NoStoreBufferIsReportedAndNothingIsSent) {
  const std::string data(40000, 'M');
  for (int type : {48, 49}) {
    SCOPED_TRACE(type);
    TestPrinter<ScriptedPort> printer;
    printer.port().writes.reserve(16);
    int result;
    {
      FailAllocationsFrom limit(data.size());
      result = PrintSymbol(printer.handle(), type, data.c_str(), 49, 3, 3, 1);
    }
    EXPECT_EQ(result, QUINTARA_ERROR_NO_MEMORY);
    EXPECT_TRUE(printer.port().writes.empty());
  }
}

TEST(EscposImageMemory, NoDecodeBufferIsAnImageFailureAndNothingIsSent) {
  // 400 x 400 pixels decode into 640 000 bytes of ARGB; the file is small.
  TempDir dir;
  const std::string path = dir.File("big.png");
  ASSERT_TRUE(WritePng(path, 400, 400, std::vector<std::uint32_t>(400 * 400, 0xFF000000u)));
  const char* paths[] = {path.c_str()};
  const std::u16string wide(path.begin(), path.end());
  const char16_t* widePaths[] = {wide.c_str()};

  struct Case {
    const char* name;
    std::function<int(PrinterHandle)> call;
  };
  const Case cases[] = {
      {"PrintImage", [&](PrinterHandle h) { return PrintImage(h, path.c_str(), 0); }},
      {"PrintImageW", [&](PrinterHandle h) { return PrintImageW(h, wide.c_str(), 0); }},
      {"DefineNVImageCompatible",
       [&](PrinterHandle h) { return DefineNVImageCompatible(h, paths, 1); }},
      {"DefineNVImageCompatibleW",
       [&](PrinterHandle h) { return DefineNVImageCompatibleW(h, widePaths, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPrinter<ScriptedPort> printer;
    printer.port().writes.reserve(16);
    int result;
    {
      FailAllocationsFrom limit(100000);
      result = c.call(printer.handle());
    }
    EXPECT_EQ(result, QUINTARA_ERROR_IMAGE);
    EXPECT_TRUE(printer.port().writes.empty());
    // With memory the same call prints.
    EXPECT_EQ(c.call(printer.handle()), QUINTARA_OK);
  }
}

}  // namespace
}  // namespace quintara::testing
