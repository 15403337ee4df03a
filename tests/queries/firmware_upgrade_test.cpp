// FirmwareUpgrade with firmware files made by the test and a scripted printer
// that echoes (or fails to echo) the stage words and the file's end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "query_ports.h"

namespace quintara::testing {
namespace {

namespace fs = std::filesystem;

// Progress values in the order the callback received them. RecordProgress takes nothing but the
// float, so the list has to live outside the fixture; SetUp empties it, and a test that runs
// several upgrades must empty it again before each one.
std::vector<float> progress;
void RecordProgress(float value) {
  progress.push_back(value);
}

// The eight bytes written ahead of a stage's data. Only the last byte changes: 0 before the first
// word, 1 before the second, 2 before the rest of the file.
Bytes Header(int stage) {
  return B({US, ESC, US, 0x00, 0x00, 0x01, 0xF0, stage});
}

// Copies the half-open range [from, to), so Slice(bytes, 8, 100) gives 92 bytes. Both ends must
// lie within `bytes`; nothing here checks them.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

class FirmwareUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    progress.clear();
    // The process id and the test's name keep apart the directories of tests that run at the same
    // time.
    dir_ = fs::temp_directory_path() /
           ("quintara-firmware-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A firmware file of `size` bytes whose bytes all differ from their
  // neighbours, so a misplaced slice shows.
  std::string MakeFirmware(std::size_t size) {
    // firmware_ is the expected content for the echo helpers and the slices, so it always matches
    // the file made last.
    firmware_.clear();
    // The cast wraps modulo 256. The file begins 0x03, 0x0A, 0x11, 0x18, and the short-echo case
    // below relies on the first three of these.
    for (std::size_t i = 0; i < size; ++i)
      firmware_.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    std::string path = (dir_ / ("fw" + std::to_string(size) + ".bin")).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before FirmwareUpgrade opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(firmware_.data()),
               static_cast<std::streamsize>(firmware_.size()));
    return path;
  }
  Bytes FirstWord() const { return Slice(firmware_, 0, 4); }
  Bytes SecondWord() const { return Slice(firmware_, 4, 8); }
  // Needs at least four bytes, since the unsigned subtraction would wrap on a shorter file. In a
  // 13-byte file this is bytes 9 to 12.
  Bytes LastWord() const { return Slice(firmware_, firmware_.size() - 4, firmware_.size()); }
  // The printer that answers every stage correctly.
  void EchoAll(ScriptedPort& port) const {
    // The echoes are queued in the order of the three reads. MakeFirmware has to run first,
    // because the words are cut from firmware_.
    port.Queue(FirstWord());
    port.Queue(SecondWord());
    port.Queue(LastWord());
  }

  fs::path dir_;
  Bytes firmware_;
};

// Each stage is a header, its data and a four-byte read. The last stage starts at byte 8 because
// the first two words have already been sent.
TEST_F(FirmwareUpgradeTest, HundredByteFileInThreeStages) {
  TestPrinter<> printer;
  std::string path = MakeFirmware(100);
  EchoAll(printer.port());
  EXPECT_EQ(FirmwareUpgrade(printer.handle(), path.c_str(), RecordProgress), QUINTARA_OK);
  EXPECT_TRUE(SamePieces(printer.port().writes, {Header(0), FirstWord(), Header(1), SecondWord(),
                                                 Header(2), Slice(firmware_, 8, 100)}));
  EXPECT_EQ(Events(printer.port()), "WWRWWRWWR");
  EXPECT_EQ(printer.port().readCapacities, (std::vector<int>{4, 4, 4}));
  // Progress is the file offset reached divided by the size: 4/100, 8/100, then 100/100. The
  // closing 0 arrives only once the final echo has matched.
  EXPECT_EQ(progress, (std::vector<float>{4.0f / 100, 8.0f / 100, 1.0f, 0.0f}));
}

// Blocks follow file offsets, not the start of the third stage. The first one therefore holds 248
// bytes (8 to 255), the next 256, and the last the remaining 88.
TEST_F(FirmwareUpgradeTest, LargerFileFollowsInBlocksOf256) {
  TestPrinter<> printer;
  std::string path = MakeFirmware(600);
  EchoAll(printer.port());
  EXPECT_EQ(FirmwareUpgrade(printer.handle(), path.c_str(), RecordProgress), QUINTARA_OK);
  EXPECT_TRUE(SamePieces(
      printer.port().writes,
      {Header(0), FirstWord(), Header(1), SecondWord(), Header(2), Slice(firmware_, 8, 256),
       Slice(firmware_, 256, 512), Slice(firmware_, 512, 600)}));
  EXPECT_EQ(progress,
            (std::vector<float>{4.0f / 600, 8.0f / 600, 256.0f / 600, 512.0f / 600, 1.0f, 0.0f}));
}

// At 512 bytes the file ends exactly on a block boundary, so reaching the end must neither count
// as a failure nor cause an empty write.
TEST_F(FirmwareUpgradeTest, FileOfExactBlocksEndsWithoutReadError) {
  TestPrinter<> printer;
  std::string path = MakeFirmware(512);
  EchoAll(printer.port());
  EXPECT_EQ(FirmwareUpgrade(printer.handle(), path.c_str(), RecordProgress), QUINTARA_OK);
  // Two headers with their words, the third header and two blocks make seven. This is an ASSERT
  // because the next lines index into the list.
  ASSERT_EQ(printer.port().writes.size(), 7u);
  EXPECT_TRUE(SameBytes(printer.port().writes[5], Slice(firmware_, 8, 256)));
  EXPECT_TRUE(SameBytes(printer.port().writes[6], Slice(firmware_, 256, 512)));
  EXPECT_EQ(progress, (std::vector<float>{4.0f / 512, 8.0f / 512, 0.5f, 1.0f, 0.0f}));
}

// Sizes 0 and 12 are refused before anything is written, with -11 as the sole progress value. Size
// 13 goes through and leaves five bytes for the last stage.
TEST_F(FirmwareUpgradeTest, ThirteenBytesIsTheShortestFirmware) {
  for (std::size_t size : {std::size_t{0}, std::size_t{12}, std::size_t{13}}) {
    SCOPED_TRACE(size);
    progress.clear();
    TestPrinter<> printer;
    std::string path = MakeFirmware(size);
    // The word slices would run outside an empty firmware_. For size 12 the queued echoes simply
    // stay unused.
    if (size >= 8) EchoAll(printer.port());
    int result = FirmwareUpgrade(printer.handle(), path.c_str(), RecordProgress);
    if (size == 13) {
      EXPECT_EQ(result, QUINTARA_OK);
      EXPECT_EQ(progress.back(), 0.0f);
    } else {
      EXPECT_EQ(result, QUINTARA_ERROR_NO_REPLY);
      EXPECT_EQ(progress, (std::vector<float>{-11.0f}));
      EXPECT_EQ(Events(printer.port()), "");
    }
  }
}

// Both ways of getting no bytes end alike, with -11 and no traffic. The port is checked once at
// the end, which covers both calls.
TEST_F(FirmwareUpgradeTest, MissingOrUnreadableFile) {
  TestPrinter<> printer;
  std::string missing = (dir_ / "absent.bin").string();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(FirmwareUpgrade(printer.handle(), missing.c_str(), RecordProgress),
            QUINTARA_ERROR_NO_REPLY);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "open fail: No such file or directory\n");
  EXPECT_EQ(progress, (std::vector<float>{-11.0f}));

  // A directory opens but gives no bytes.
  progress.clear();
  EXPECT_EQ(FirmwareUpgrade(printer.handle(), dir_.c_str(), RecordProgress),
            QUINTARA_ERROR_NO_REPLY);
  EXPECT_EQ(progress, (std::vector<float>{-11.0f}));
  EXPECT_EQ(Events(printer.port()), "");
}

// A differing, short or absent echo gives the same result at whichever stage it happens: the
// acknowledge error, with -18 as the last progress value.
TEST_F(FirmwareUpgradeTest, WrongOrMissingEchoStopsTheTransfer) {
  struct Case {
    const char* name;
    int stage;   // the stage whose echo is wrong: 0, 1, or 2 for the final one
    Bytes echo;  // what the printer sends there
  };
  const Case cases[] = {
      {"wrong first word", 0, B({0xDE, 0xAD, 0xBE, 0xEF})},
      {"first word cut short", 0, B({0x03, 0x0A, 0x11})},
      {"no echo at all", 0, {}},
      {"wrong second word", 1, B({0x00, 0x00, 0x00, 0x00})},
      {"wrong file end", 2, B({0x01, 0x02, 0x03, 0x04})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    progress.clear();
    TestPrinter<> printer;
    std::string path = MakeFirmware(100);
    const Bytes good[] = {FirstWord(), SecondWord(), LastWord()};
    // Stages before the tested one get their right echo so that the transfer reaches it. With
    // stage 2, two good words are queued and the third read gets the wrong one.
    for (int stage = 0; stage < c.stage; ++stage) printer.port().Queue(good[stage]);
    printer.port().Queue(c.echo);
    EXPECT_EQ(FirmwareUpgrade(printer.handle(), path.c_str(), RecordProgress),
              QUINTARA_ERROR_ACKNOWLEDGE);
    // Indexed by stage. A word's progress is reported only after its echo matches, but 1.0 comes
    // once the last block is written, so a wrong file end still shows 1.0 before -18.
    const std::vector<float> before[] = {{}, {0.04f}, {0.04f, 0.08f, 1.0f}};
    std::vector<float> expected = before[c.stage];
    expected.push_back(-18.0f);
    EXPECT_EQ(progress, expected);
    // Nothing follows the stage whose echo failed.
    const std::size_t writes[] = {2, 4, 6};
    // Each stage of this 100-byte file makes two writes, so failing at stage 1 leaves four. The
    // last event is the read that brought the bad echo.
    EXPECT_EQ(printer.port().writes.size(), writes[c.stage]);
    EXPECT_EQ(printer.port().events.back(), 'R');
  }
}

TEST_F(FirmwareUpgradeTest, FailedWriteEndsTheCallWithItsResult) {
  // 600-byte file: writes are header 0, word 1, header 1, word 2, header 2,
  // bytes 8-255, 256-511, 512-599.
  struct Case {
    // Counted from 1. The failing write is recorded too, which is why the number of writes equals
    // this value.
    int failingWrite;
    std::vector<float> progressBefore;
  };
  // Write 2 sends the first word, yet 4/600 is reported only after its echo, so failures at 1 and
  // 2 show no progress. Write 6 is the first block, and its 256/600 is likewise missing when it
  // fails.
  const Case cases[] = {
      {1, {}},
      {2, {}},
      {3, {4.0f / 600}},
      {4, {4.0f / 600}},
      {5, {4.0f / 600, 8.0f / 600}},
      {6, {4.0f / 600, 8.0f / 600}},
      {8, {4.0f / 600, 8.0f / 600, 256.0f / 600, 512.0f / 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failingWrite);
    progress.clear();
    TestPrinter<> printer;
    std::string path = MakeFirmware(600);
    EchoAll(printer.port());
    printer.port().failFromWrite = c.failingWrite;
    EXPECT_EQ(FirmwareUpgrade(printer.handle(), path.c_str(), RecordProgress),
              QUINTARA_ERROR_WRITE);
    std::vector<float> expected = c.progressBefore;
    expected.push_back(-9.0f);
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(printer.port().writes.size(), static_cast<std::size_t>(c.failingWrite));
    // After a failed write the call ends without waiting for an echo.
    EXPECT_EQ(printer.port().events.back(), 'W');
  }
}

// The file is valid, so the handle is all that can fail. Its error reaches the callback as -2,
// with no fraction before it.
TEST_F(FirmwareUpgradeTest, UnusableHandleFailsAtTheFirstWrite) {
  std::string path = MakeFirmware(100);
  EXPECT_EQ(FirmwareUpgrade(UnknownHandle(), path.c_str(), RecordProgress), QUINTARA_ERROR_HANDLE);
  EXPECT_EQ(progress, (std::vector<float>{-2.0f}));
}

// A null path is an argument error and is not reported through the callback, unlike a missing
// file, which reports -11. The list is still empty at that check because the first upgrade had no
// callback.
TEST_F(FirmwareUpgradeTest, NullCallbackStillUpgradesAndNullPathIsRefused) {
  TestPrinter<> printer;
  std::string path = MakeFirmware(100);
  EchoAll(printer.port());
  EXPECT_EQ(FirmwareUpgrade(printer.handle(), path.c_str(), nullptr), QUINTARA_OK);
  EXPECT_EQ(printer.port().writes.size(), 6u);

  TestPrinter<> other;
  EXPECT_EQ(FirmwareUpgrade(other.handle(), nullptr, RecordProgress), QUINTARA_ERROR_ARGUMENT);
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(Events(other.port()), "");
}

}  // namespace
}  // namespace quintara::testing
