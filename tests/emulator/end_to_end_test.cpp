// The library's C interface talking to the emulator over "NET,127.0.0.1,PORT":
// what the queries get back and what goes over the wire.
#include <quintara.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "connected_printer.h"
#include "emulator_process.h"
#include "requests.h"
#include "support/bytes.h"

namespace {

using namespace emulator_test;

using emulator_test::EmulatorProcess;
using emulator_test::ReadFileBytes;
using emulator_test::TempDir;
using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;
using quintara::testing::SameBytes;

// Eight bytes that differ between the stages of an upgrade only in the last one.
Bytes FirmwareHeader(int stage) {
  return B({0x1F, 0x1B, 0x1F, 0x00, 0x00, 0x01, 0xF0, stage});
}

TEST(EndToEnd, WrittenDataIsRecordedInOrder) {
  Connected printer;
  ASSERT_EQ(printer.Open(), QUINTARA_OK);
  Bytes data;
  // The pattern repeats every 251 bytes, and no power-of-two block is a multiple of that. A block
  // of 256 bytes lost or swapped therefore shows: byte 256 is 5, not 0.
  for (int i = 0; i < 5000; ++i) data.push_back(static_cast<std::uint8_t>(i % 251));
  const Bytes text = S("\x1B@receipt line\n");
  ASSERT_EQ(WriteData(printer.handle(), text.data(), static_cast<int>(text.size())), QUINTARA_OK);
  ASSERT_EQ(WriteData(printer.handle(), data.data(), static_cast<int>(data.size())), QUINTARA_OK);
  EXPECT_TRUE(SameBytes(printer.Job(), Cat({text, data})));
}

// One row of the query table: how to start the emulator, what to call, and what must come back and
// go out. The value is kept as text so that numbers and serial numbers share one comparison.
struct QueryCase {
  const char* name;
  std::vector<std::string> options;
  // Runs the query; stores the value it read.
  std::function<int(PrinterHandle, std::string&)> query;
  std::string value;
  // Compared with the entire recording, so opening and closing the port must add no bytes of their
  // own.
  Bytes wire;  // what the query sent
};

// Test names and failure messages show the case by its name.
void PrintTo(const QueryCase& c, std::ostream* os) {
  *os << c.name;
}

// Adapts a query with an int out-parameter to the table. `in` is what the variable holds before
// the call: GetPrinterState takes its request number from it, and for the others it is a start
// value that the answer must replace.
int IntQuery(int (*fn)(PrinterHandle, int*), PrinterHandle h, std::string& value, int in = 0) {
  int out = in;
  int rc = fn(h, &out);
  value = std::to_string(out);
  return rc;
}

// Expected values are decimal: 0x41 reads as "65", and the default status 0x12 as "18". The three
// status functions send their request twice, the serial and ribbon queries once. For
// GetPrinterState only the low byte of the argument goes out, so 0x104 sends 0x04.
const QueryCase kQueries[] = {
    {"GetPrinterState",
     {"--status", "0x41"},
     [](PrinterHandle h, std::string& v) { return IntQuery(GetPrinterState, h, v, 1); },
     "65",
     B({0x10, 0x04, 0x01, 0x10, 0x04, 0x01})},
    {"GetPrinterStateDefault",
     {},
     [](PrinterHandle h, std::string& v) { return IntQuery(GetPrinterState, h, v, 0x104); },
     "18",
     B({0x10, 0x04, 0x04, 0x10, 0x04, 0x04})},
    {"CPCL_GetPrinterStatus",
     {"--label-status", "0x21"},
     [](PrinterHandle h, std::string& v) { return IntQuery(CPCL_GetPrinterStatus, h, v); },
     "33",
     Cat({kLabelStatusRequest, kLabelStatusRequest})},
    {"TSPL_GetPrinterStatus",
     {"--label-status", "7"},
     [](PrinterHandle h, std::string& v) { return IntQuery(TSPL_GetPrinterStatus, h, v); },
     "7",
     Cat({kLabelStatusRequest, kLabelStatusRequest})},
    {"TSPL_GetSN",
     {"--serial", "QX-2024-0042"},
     [](PrinterHandle h, std::string& v) {
       // If the call reported success without writing a serial number, the comparison would show
       // this text.
       char sn[64] = "untouched";
       int rc = TSPL_GetSN(h, sn);
       v = sn;
       return rc;
     },
     "QX-2024-0042",
     kSerialRequest},
    {"TSPL_GetRibbonState",
     {"--ribbon", "1"},
     [](PrinterHandle h, std::string& v) { return IntQuery(TSPL_GetRibbonState, h, v, 7); },
     "1",
     kRibbonRequest},
    {"TSPL_GetRibbonStateDefault",
     {},
     [](PrinterHandle h, std::string& v) { return IntQuery(TSPL_GetRibbonState, h, v, 7); },
     "0",
     kRibbonRequest},
};

class LibraryQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(LibraryQueryTest, ReadsTheEmulatorsAnswer) {
  const auto& q = GetParam();
  Connected printer(q.options);
  ASSERT_EQ(printer.Open(), QUINTARA_OK);
  std::string value;
  EXPECT_EQ(q.query(printer.handle(), value), QUINTARA_OK);
  EXPECT_EQ(value, q.value);
  // The recording is read last, because Job() closes the port that the query needs.
  EXPECT_TRUE(SameBytes(printer.Job(), q.wire));
}

// GoogleTest builds the test names from these, so each must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EndToEnd, LibraryQueryTest, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

// The progress callback receives only a float and no context pointer, so what it records has to be
// kept in a global.
std::vector<float> g_progress;
void RecordProgress(float value) {
  g_progress.push_back(value);
}

struct FirmwareCase {
  const char* name;
  std::vector<std::string> options;
  int result;
  float lastProgress;
  bool wholeFile;  // false: only stage 00 goes out
};

// Test names and failure messages show the case by its name.
void PrintTo(const FirmwareCase& c, std::ostream* os) {
  *os << c.name;
}

class FirmwareTest : public ::testing::TestWithParam<FirmwareCase> {};

// Runs a complete upgrade from a file on disk, then checks the result, the last progress value and
// every byte sent. With a refusing emulator the library must stop after the first stage.
TEST_P(FirmwareTest, UpgradeHandshake) {
  const auto& c = GetParam();
  Connected printer(c.options);
  ASSERT_EQ(printer.Open(), QUINTARA_OK);
  // Two blocks and a bit, so the data goes out in several writes.
  Bytes image;
  // 31 is odd, so the bytes repeat only after 256, and a part sent from the wrong offset nearby
  // does not match.
  for (int i = 0; i < 600; ++i) image.push_back(static_cast<std::uint8_t>(i * 31 + 5));
  const auto path = printer.dir().File("firmware.bin");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(image.data(), 1, image.size(), f), image.size());
  // Closing writes out the buffered bytes; the library opens the file by its path and must find
  // all 600.
  std::fclose(f);

  // The global keeps the values of an earlier case run in the same process, which would hide an
  // upgrade that reports nothing.
  g_progress.clear();
  EXPECT_EQ(FirmwareUpgrade(printer.handle(), path.c_str(), RecordProgress), c.result);
  // Fatal on failure, since back() on an empty vector is undefined.
  ASSERT_FALSE(g_progress.empty());
  // Exact comparison works here because 0 and -18 are both represented exactly as floats.
  EXPECT_EQ(g_progress.back(), c.lastProgress);

  // Bytes from `from` up to but not including `to`, so adjoining parts share their boundary
  // number.
  auto part = [&](std::size_t from, std::size_t to) {
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(from),
                 image.begin() + static_cast<std::ptrdiff_t>(to));
  };
  // Stage 0 carries the first 4 bytes, stage 1 the next 4 and stage 2 the other 592. An accepted
  // upgrade is thus 3 headers of 8 bytes plus 600, or 624 bytes, and a refused one 12.
  Bytes expected = Cat({FirmwareHeader(0), part(0, 4)});
  if (c.wholeFile) {
    expected = Cat({expected, FirmwareHeader(1), part(4, 8), FirmwareHeader(2), part(8, 600)});
  }
  EXPECT_TRUE(SameBytes(printer.Job(), expected));
}

// A successful upgrade ends with progress 0, not with a full count, and a refused one reports -18
// through the callback besides returning the acknowledge error.
INSTANTIATE_TEST_SUITE_P(
    EndToEnd, FirmwareTest,
    ::testing::Values(
        FirmwareCase{"accepted", {}, QUINTARA_OK, 0.0f, true},
        FirmwareCase{"refused", {"--firmware-fail"}, QUINTARA_ERROR_ACKNOWLEDGE, -18.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
