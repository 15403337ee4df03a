// Firmware and font downloads from real files: the header, the blocks, the
// progress values and where a transfer ends when something fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/file_download.h"
#include "support/bytes.h"
#include "support/files.h"
#include "support/ports.h"

namespace quintara::testing {
namespace {

std::vector<float> g_progress;
void RecordProgress(float value) {
  g_progress.push_back(value);
}

std::u16string Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// The bytes run 3, 10, 17 and wrap at 256. The byte at index 219 is zero (219 * 7 + 3 = 1536), so
// a transfer that stopped at a zero byte would not match.
Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

using Export = int (*)(PrinterHandle, const char16_t*, DownloadProgress);

// A file in a fresh directory and the result of downloading it.
class DownloadTest : public ::testing::Test {
 protected:
  void SetUp() override { g_progress.clear(); }

  // A failed write is recorded but does not stop the test, and the path is returned either way.
  std::string Make(const std::string& name, const Bytes& content) {
    std::string path = dir_.File(name);
    EXPECT_TRUE(WriteFileBytes(path, content));
    return path;
  }
  // The widened string is a temporary that lives until the call returns, so its pointer is valid
  // for the whole download.
  int Run(Export download, const std::string& path) {
    return download(printer_.handle(), Wide(path).c_str(), RecordProgress);
  }
  ScriptedPort& port() { return printer_.port(); }

  TempDir dir_;
  TestPrinter<ScriptedPort> printer_;
};

// 1000 bytes go out as blocks of 512 and 488. Progress counts file bytes only, not the header: 512
// / 1000 gives 0.512, then 1.0, and a closing 0 marks success.
TEST_F(DownloadTest, FontGetsAHeaderWithItsNameAndSize) {
  const Bytes font = Pattern(1000);
  const std::string path = Make("fonts\\A.TTF", font);
  EXPECT_EQ(Run(ZPL_FontDownload, path), QUINTARA_OK);
  EXPECT_TRUE(SameBytes(port().Joined(), Cat({S("DOWNLOAD F,\"A.TTF\",1000,"), font})));
  // This stops the test on a wrong count, since the lines below index three elements.
  ASSERT_EQ(g_progress.size(), 3u);
  EXPECT_FLOAT_EQ(g_progress[0], 0.512f);
  EXPECT_FLOAT_EQ(g_progress[1], 1.0f);
  EXPECT_EQ(g_progress[2], 0.0f);
}

// Each block is one WriteData: two port writes of 256 bytes for a full block.
TEST_F(DownloadTest, FirmwareGoesOutRawInBlocksOf512) {
  const Bytes image = Pattern(1024);
  EXPECT_EQ(Run(ZPL_FirmwareUpgrade, Make("DOWNLOAD.bin", image)), QUINTARA_OK);
  EXPECT_TRUE(SameBytes(port().Joined(), image));
  // The flag is true for the first half of a block and false for the second, even when another
  // block follows.
  EXPECT_EQ(port().moreFollowsFlags, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(g_progress, (std::vector<float>{0.5f, 1.0f, 0.0f}));
}

// A file that already starts with DOWNLOAD or KILL gets no header of its own. Passing no progress
// callback is accepted.
TEST_F(DownloadTest, FontFilesWithTheirOwnCommandsAreSentAsTheyAre) {
  for (const char* start : {"DOWNLOAD F,\"X.TTF\",3,abc", "KILL F,\"X.TTF\"\r\n"}) {
    SCOPED_TRACE(start);
    // A new printer for each file keeps the recorded writes down to that file's single piece.
    TestPrinter<ScriptedPort> printer;
    const Bytes file = S(start);
    std::string path = Make("own.cmd", file);
    EXPECT_EQ(ZPL_FontDownload(printer.handle(), Wide(path).c_str(), nullptr), QUINTARA_OK);
    EXPECT_TRUE(SamePieces(printer.port().writes, {file}));
  }
}

TEST(DownloadName, IsThePartAfterTheLastSeparator) {
  struct Case {
    std::u16string path, name;
  } cases[] = {
      {u"C:\\fonts\\A.TTF", u"A.TTF"},
      {u"/usr/share/fonts/B.TTF", u"B.TTF"},
      {u"a/b\\c/D.TTF", u"D.TTF"},
      {u"a\\b/c\\E.TTF", u"E.TTF"},
      {u"F.TTF", u"F.TTF"},
      {u"dir/", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathFileName(c.path), c.name) << std::string(c.path.begin(), c.path.end());
}

TEST(DownloadHeader, CarriesAnyLengthOfName) {
  const std::string name(200, 'N');
  EXPECT_EQ(FontHeader(name, 123456), "DOWNLOAD F,\"" + name + "\",123456,");
}

// An empty file, a missing one and a directory end alike: the callback gets -11 once, with no
// closing 0.
TEST_F(DownloadTest, FilesThatCannotBeSentGiveNoReplyAndSendNothing) {
  const std::string empty = Make("empty.ttf", {});
  const std::string missing = dir_.File("missing.ttf");
  for (const std::string& path : {empty, missing, dir_.path()}) {
    for (Export download : {ZPL_FontDownload, ZPL_FirmwareUpgrade}) {
      SCOPED_TRACE(path);
      g_progress.clear();
      EXPECT_EQ(Run(download, path), QUINTARA_ERROR_NO_REPLY);
      EXPECT_EQ(g_progress, (std::vector<float>{-11.0f}));
    }
  }
  // One printer serves all six calls, so this single check covers them together.
  EXPECT_TRUE(port().writes.empty());
}

TEST_F(DownloadTest, BadArgumentsAreReportedAndNothingIsSent) {
  const std::string path = Make("f.bin", Pattern(10));
  EXPECT_EQ(ZPL_FirmwareUpgrade(printer_.handle(), nullptr, RecordProgress),
            QUINTARA_ERROR_ARGUMENT);
  EXPECT_EQ(ZPL_FontDownload(UnknownHandle(), Wide(path).c_str(), RecordProgress),
            QUINTARA_ERROR_HANDLE);
  EXPECT_EQ(ZPL_FontDownload(nullptr, Wide(path).c_str(), nullptr), QUINTARA_ERROR_HANDLE);
  // Only the first two calls pass a callback, so the third, with its null handle, adds no value.
  EXPECT_EQ(g_progress, (std::vector<float>{-1.0f, -2.0f}));
  EXPECT_TRUE(port().writes.empty());
}

struct FailureCase {
  const char* name;
  Export download;
  // Counted from 1, and the failing write itself is included in writesMade.
  int failFromWrite;  // port writes: a full block is two
  int result;
  std::size_t writesMade;
  std::vector<float> progress;
};

// The first failed write ends the transfer: the header's or the first
// block's own result, or -9 for a later block.
TEST_F(DownloadTest, TheFirstFailedWriteEndsTheTransfer) {
  // 2048 bytes make four blocks, or eight port writes, and each finished block adds 0.25. Failing
  // at write 3 leaves one finished block, so 0.25 comes before -9; failing at write 8 leaves
  // three.
  const FailureCase cases[] = {
      {"font header", ZPL_FontDownload, 1, 5, 1, {5.0f}},
      {"first block", ZPL_FirmwareUpgrade, 1, 5, 1, {5.0f}},
      {"end of the first block", ZPL_FirmwareUpgrade, 2, 5, 2, {5.0f}},
      {"second block", ZPL_FirmwareUpgrade, 3, QUINTARA_ERROR_WRITE, 3, {0.25f, -9.0f}},
      {"last block", ZPL_FirmwareUpgrade, 8, QUINTARA_ERROR_WRITE, 8, {0.25f, 0.5f, 0.75f, -9.0f}},
  };
  const std::string path = Make("four-blocks.bin", Pattern(2048));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestPrinter<ScriptedPort> printer;
    printer.port().failFromWrite = c.failFromWrite;
    printer.port().failCode = 5;  // as a USB port reports a system error
    g_progress.clear();
    EXPECT_EQ(c.download(printer.handle(), Wide(path).c_str(), RecordProgress), c.result);
    EXPECT_EQ(printer.port().writes.size(), c.writesMade);
    EXPECT_EQ(g_progress, c.progress);
  }
}

}  // namespace
}  // namespace quintara::testing
