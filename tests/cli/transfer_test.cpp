// quintara send, firmware and font: the bytes the emulator records, the
// progress display in both forms, and the outcome lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_runner.h"
#include "support/bytes.h"

namespace cli_test {
namespace {

using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;
using quintara::testing::SameBytes;
using quintara::testing::TempDir;
using quintara::testing::WriteFileBytes;

// Test data in which a misplaced block shows. The values repeat every 251 bytes, and 251 is a
// prime, so a lost or doubled block shifts the pattern unless its length is a multiple of 251:
// 4096 bytes shift it by 80 places. With seed 1 the data begins 1, 8, 15. Different seeds keep one
// test's data from matching another's.
Bytes Pattern(std::size_t size, int seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) % 251);
  return bytes;
}

// The lines of `text` that start with `prefix`.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // rfind with position 0 can match only at the start of the line, so a prefix further along
    // does not count. A last line without a line feed is still looked at, and a final line feed
    // adds no empty line.
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The percentage lines expected for one transfer, from "name: 10%" to "name: 100%". There is no
// line for 0%, and comparing the whole vector also catches a repeated or missing tenth.
std::vector<std::string> Tenths(const std::string& name) {
  std::vector<std::string> lines;
  for (int p = 10; p <= 100; p += 10) lines.push_back(name + ": " + std::to_string(p) + "%");
  return lines;
}

TEST(Send, FilesGoOutWholeAndInOrderWithPercentageLines) {
  TempDir dir;
  // 1 << 20 is 1048576 bytes and the small file has 7, which makes the 1048583 in the outcome
  // line.
  const Bytes big = Pattern(1 << 20, 1), small = S("\x1B@tail\n");
  ASSERT_TRUE(WriteFileBytes(dir.File("big.bin"), big));
  ASSERT_TRUE(WriteFileBytes(dir.File("small.bin"), small));
  RecordingEmulator emulator;

  CliResult run =
      RunQuintara({"send", emulator.Port(), dir.File("big.bin"), dir.File("small.bin")});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(run.out, "sent 1048583 bytes (2 files) to 127.0.0.1:" +
                         std::to_string(emulator.process().port()) + "\n");
  // Standard error is a pipe here: one line per tenth, no bar.
  EXPECT_EQ(LinesStartingWith(run.err, "sending"), Tenths("sending")) << run.err;
  EXPECT_EQ(run.err.find('\r'), std::string::npos);
  // Both files arrive in the same job, joined with nothing between them.
  EXPECT_TRUE(SameBytes(emulator.Job(1), Cat({big, small})));
}

TEST(Send, OnATerminalTheProgressIsOneBarRedrawnInPlace) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("big.bin"), Pattern(1 << 20, 2)));
  RecordingEmulator emulator;
  CliResult run = RunQuintaraOnTerminal({"send", emulator.Port(), dir.File("big.bin")});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_NE(run.err.find("\rsending ["), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("] 100%  1.0 MiB of 1.0 MiB"), std::string::npos) << run.err;
  // The bar's line is ended once, and no percentage lines are written.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // The colon matters: the bar begins "sending [" and only the percentage lines begin "sending:".
  EXPECT_TRUE(LinesStartingWith(run.err, "sending:").empty());
}

// The job is 8 bytes long. Standard error has to stay empty although --quiet is not given.
TEST(Send, SmallFilesShowNoProgress) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("job.bin"), S("\x1B@hello\n")));
  RecordingEmulator emulator;
  CliResult run = RunQuintara({"send", emulator.Port(), dir.File("job.bin")});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(run.err, "");
}

// The path after LPT does not exist, so opening the port fails. The code is the -8 that a refused
// network connection gives too.
TEST(Send, AnUnreachablePrinterSendsNothingAndSaysWhere) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("job.bin"), S("x")));
  CliResult run = RunQuintara({"send", "LPT/nonexistent/lp9", dir.File("job.bin")});
  EXPECT_EQ(run.exitCode, 1) << Describe(run);
  EXPECT_NE(run.err.find("could not open parallel port LPT/nonexistent/lp9"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("(-8)"), std::string::npos) << run.err;
}

TEST(Firmware, AReceiptPrinterAcknowledgesTheUpgrade) {
  TempDir dir;
  const Bytes firmware = Pattern(100000, 3);
  ASSERT_TRUE(WriteFileBytes(dir.File("fw.bin"), firmware));
  RecordingEmulator emulator;
  CliResult run = RunQuintara({"firmware", emulator.Port(), dir.File("fw.bin"), "--receipt"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  // 100000 / 1024 is 97.66, shown as 97.7 KiB.
  EXPECT_NE(run.out.find("firmware fw.bin (97.7 KiB) sent to"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the printer acknowledged it"), std::string::npos) << run.out;
  EXPECT_EQ(LinesStartingWith(run.err, "firmware fw.bin"), Tenths("firmware fw.bin")) << run.err;

  const Bytes header = B({0x1F, 0x1B, 0x1F, 0x00, 0x00, 0x01, 0xF0});
  const Bytes job = emulator.Job(1);
  // The file goes out in three frames, each with the same 7-byte header and then its index: bytes
  // 0 to 3, bytes 4 to 7, and the remaining 99992. The frames add 3 x 8 bytes, so the job is
  // 100024 bytes long.
  const Bytes expected = Cat({header, B({0x00}), Bytes(firmware.begin(), firmware.begin() + 4),
                              header, B({0x01}), Bytes(firmware.begin() + 4, firmware.begin() + 8),
                              header, B({0x02}), Bytes(firmware.begin() + 8, firmware.end())});
  EXPECT_TRUE(SameBytes(job, expected));
}

TEST(Firmware, AWrongAcknowledgementFailsWithItsCode) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("fw.bin"), Pattern(1000, 4)));
  RecordingEmulator emulator({"--firmware-fail"});
  CliResult run = RunQuintara({"firmware", emulator.Port(), dir.File("fw.bin"), "--receipt"});
  EXPECT_EQ(run.exitCode, 1) << Describe(run);
  EXPECT_NE(run.err.find("did not acknowledge the firmware correctly"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("(-18)"), std::string::npos) << run.err;
  // The outcome line belongs to success alone, so a failed upgrade leaves standard output empty.
  EXPECT_EQ(run.out, "");
}

TEST(Firmware, ALabelPrinterGetsTheFileAsItIs) {
  TempDir dir;
  const Bytes firmware = Pattern(5000, 5);
  ASSERT_TRUE(WriteFileBytes(dir.File("label.bin"), firmware));
  RecordingEmulator emulator;
  CliResult run =
      RunQuintara({"firmware", emulator.Port(), dir.File("label.bin"), "--label", "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(run.err, "");
  // The job equals the file byte for byte, without the frames that --receipt puts around its
  // parts.
  EXPECT_TRUE(SameBytes(emulator.Job(1), firmware));
}

TEST(Firmware, AnEmptyFileIsRefusedBeforeConnecting) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("empty.bin"), {}));
  // No emulator is started here: the failure has to come from the file's size, and the message
  // names the file, not the connection.
  CliResult run = RunQuintara({"firmware", "NET,127.0.0.1,1", dir.File("empty.bin"), "--label"});
  EXPECT_EQ(run.exitCode, 1) << Describe(run);
  EXPECT_NE(run.err.find("empty.bin is empty"), std::string::npos) << run.err;
}

TEST(Font, IsStoredUnderItsFileName) {
  TempDir dir;
  const Bytes font = Pattern(3000, 6);
  ASSERT_TRUE(WriteFileBytes(dir.File("A.TTF"), font));
  RecordingEmulator emulator;
  CliResult run = RunQuintara({"font", emulator.Port(), dir.File("A.TTF")});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_NE(run.out.find("as \"A.TTF\""), std::string::npos) << run.out;
  EXPECT_EQ(LinesStartingWith(run.err, "font A.TTF"), Tenths("font A.TTF")) << run.err;
  // The command carries the file's name without its directory, then the length in bytes, 3000, and
  // the font follows directly after the last comma.
  EXPECT_TRUE(SameBytes(emulator.Job(1), Cat({S("DOWNLOAD F,\"A.TTF\",3000,"), font})));
}

}  // namespace
}  // namespace cli_test
