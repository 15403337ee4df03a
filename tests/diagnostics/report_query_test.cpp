// The diagnostic report queries: what they send, how they read the framed
// reply from scripted port reads, and what reaches the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/printer_context.h"
#include "support/bytes.h"
#include "case_name.h"
#include "support/diagnostic_capture.h"
#include "support/ports.h"

namespace quintara::testing {
namespace {

using Query = int (*)(PrinterHandle, char*);

// Both commands form one piece because they are expected in a single port write. The printer's
// echo of WSTART is what the reply parser later searches for.
Bytes Opening(const char* interfaceName) {
  return Cat({S("OUT \"WSTART\"\r\n"), S("DIGNOSTIC DIGINTERFACE "), S(interfaceName), S("\r\n")});
}
// The closing OUT command makes the printer echo WEND after the report, and that echo tells the
// reader to stop.
Bytes Request(const char* keyword) {
  return Cat({S("DIGNOSTIC DIGREPORT "), S(keyword), S("\r\n"), S("OUT \"WEND\"\r\n")});
}

// The printer's echo of WSTART and the five bytes before the length.
const Bytes kFrameStart = S("WSTART\r\nABCDE");
const Bytes kFrameEnd = S("\r\nWEND\r\n");

// One exported query with the keyword it must send. The exports share the same opening and
// framing, so the keyword is what sets their requests apart.
struct ExportCase {
  const char* name;
  Query query;
  const char* keyword;
  // The full request length, written out by hand as a check on the keyword's spelling. The fixed
  // text takes 34 bytes, so the six letters of REPVER give 40.
  std::size_t requestBytes;
};

void PrintTo(const ExportCase& c, std::ostream* os) {
  *os << c.name;
}

const ExportCase kExports[] = {
    {"ZPL_GetPrinterIpAddress", ZPL_GetPrinterIpAddress, "REPLASTUSEDIP", 47},
    {"ZPL_GetPrinterOdometer", ZPL_GetPrinterOdometer, "REPMILAGE", 43},
    {"ZPL_GetLabelLength", ZPL_GetLabelLength, "REPPAPERHEIGHT", 48},
    {"ZPL_GetLabelWidth", ZPL_GetLabelWidth, "REPPAPERWIDTH", 47},
    {"ZPL_GetPrinterSeriesNumber", ZPL_GetPrinterSeriesNumber, "REPSERIAL", 43},
    {"ZPL_GetPrinterMacAddress", ZPL_GetPrinterMacAddress, "REPBTADDR", 43},
    {"ZPL_GetPrinterName", ZPL_GetPrinterName, "REPNETNAME", 44},
    {"ZPL_GetPrinterFirmwareVersion", ZPL_GetPrinterFirmwareVersion, "REPVER", 40},
    {"ZPL_GetPrinterDpi", ZPL_GetPrinterDpi, "REPDPI", 40},
    {"ZPL_GetPrinterModel", ZPL_GetPrinterModel, "REPDFH", 40},
};

class ReportExportTest : public ::testing::TestWithParam<ExportCase> {};

// Two writes, opening then request, and the value of the framed reply.
TEST_P(ReportExportTest, SendsItsReportAndReadsTheValue) {
  const auto& c = GetParam();
  TestPrinter printer;
  printer.port().Queue(Cat({kFrameStart, S("3:1.5"), kFrameEnd}));
  // The zero fill matters: the query adds no terminator, so the string comparison below relies on
  // the zeros already here.
  char value[100] = {};
  EXPECT_EQ(c.query(printer.handle(), value), QUINTARA_OK);
  EXPECT_STREQ(value, "1.5");
  EXPECT_EQ(Request(c.keyword).size(), c.requestBytes);
  // The pieces are compared one by one, so joining or splitting the two writes would fail even
  // with the same bytes.
  EXPECT_TRUE(SamePieces(printer.port().writes, {Opening("USB"), Request(c.keyword)}));
}

// Nothing is sent for an unusable handle or a NULL buffer.
TEST_P(ReportExportTest, RefusesBadArgumentsBeforeSending) {
  const auto& c = GetParam();
  char value[100] = {};
  EXPECT_EQ(c.query(nullptr, value), QUINTARA_ERROR_HANDLE);
  EXPECT_EQ(c.query(UnknownHandle(), value), QUINTARA_ERROR_HANDLE);
  TestPrinter printer;
  EXPECT_EQ(c.query(printer.handle(), nullptr), QUINTARA_ERROR_ARGUMENT);
  EXPECT_TRUE(printer.port().writes.empty());
}

// GoogleTest accepts only letters, digits and underscores in these names, which the export names
// already satisfy.
INSTANTIATE_TEST_SUITE_P(Diagnostics, ReportExportTest, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.name); });

struct InterfaceCase {
  int portKind;
  const char* name;
};

TEST(ReportOpening, NamesTheInterfaceOfThePortKind) {
  const InterfaceCase cases[] = {{kPortKindUsb, "USB"},
                                 {kPortKindNet, "NET"},
                                 {kPortKindCom, "COM"},
                                 {kPortKindLpt, "LPT"},
                                 {kPortKindBluetooth, "BT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestPrinter printer;
    static_cast<PrinterContext*>(printer.handle())->portKind = c.portKind;
    printer.port().Queue(Cat({kFrameStart, S("0:"), kFrameEnd}));
    char value[100] = {};
    EXPECT_EQ(ZPL_GetPrinterDpi(printer.handle(), value), QUINTARA_OK);
    ASSERT_FALSE(printer.port().writes.empty());
    EXPECT_TRUE(SameBytes(printer.port().writes[0], Opening(c.name)));
  }
}

// A failed request is returned and nothing is read; a failed opening does
// not decide the outcome: the request still goes out.
TEST(ReportRequest, TheRequestsWriteDecides) {
  // Two writes are expected from either starting point, which shows that a failed opening does not
  // cut the exchange short.
  for (int failFrom : {1, 2}) {
    SCOPED_TRACE("failing from write " + std::to_string(failFrom));
    TestPrinter printer;
    printer.port().failFromWrite = failFrom;
    printer.port().failCode = QUINTARA_ERROR_WRITE;
    char value[100] = {};
    EXPECT_EQ(ZPL_GetPrinterModel(printer.handle(), value), QUINTARA_ERROR_WRITE);
    EXPECT_EQ(printer.port().writes.size(), 2u);
    // Going on to read would poll the silent port ten times and replace the write error with a
    // no-reply result.
    EXPECT_EQ(printer.port().readCalls, 0);
  }
}

struct ReplyCase {
  const char* name;
  std::vector<Bytes> reads;  // one port read each
  std::string copied;        // what the caller's buffer then starts with
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
  *os << c.name;
}

// The caller's buffer is prefilled with X: what is not copied stays X, and no
// terminator is added after the value.
constexpr char kPrefill = 'X';

const ReplyCase kReplies[] = {
    {"one-digit length", {Cat({kFrameStart, S("3:1.5"), kFrameEnd})}, "1.5"},
    {"two-digit length", {Cat({kFrameStart, S("12:ABCDEFGHIJKL"), kFrameEnd})}, "ABCDEFGHIJKL"},
    {"length zero copies nothing", {Cat({kFrameStart, S("0:abc"), kFrameEnd})}, ""},
    {"end marker in a second read",
     {S("WSTART\r\nAB"), Cat({S("CDE"), S("4:Q300"), kFrameEnd})},
     "Q300"},
    {"value may run into the end marker", {Cat({kFrameStart, S("4:"), kFrameEnd})}, "\r\nWE"},
    {"first of two frames", {Cat({kFrameStart, S("1:A"), kFrameStart, S("1:B"), kFrameEnd})}, "A"},
    {"bytes before the frame", {Cat({S("noise "), kFrameStart, S("2:ok"), kFrameEnd})}, "ok"},
    {"no WSTART", {S("nothing framed here\r\nWEND\r\n")}, ""},
    {"WSTART too close to the end", {S("0123456789WSTART\r\nWEND\r\n")}, ""},
    {"no colon after the length", {Cat({kFrameStart, S("345"), kFrameEnd})}, ""},
    {"length not a digit", {Cat({kFrameStart, S("A:abcdefghijklmnopqrstu"), kFrameEnd})}, ""},
    {"second length byte not a digit",
     {Cat({kFrameStart, S("1A:abcdefghijklmnopqrstuvwxyz"), kFrameEnd})},
     ""},
    {"value past the bytes held", {Cat({kFrameStart, S("9:"), kFrameEnd})}, ""},
    {"two-digit value past the bytes held", {Cat({kFrameStart, S("99:abc"), kFrameEnd})}, ""},
};

class ReportReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReportReplyTest, CopiesOnlyTheFramedValue) {
  const auto& c = GetParam();
  TestPrinter printer;
  for (const auto& read : c.reads) printer.port().Queue(read);
  char value[100];
  // Filling the whole buffer exposes a stray write anywhere in it, not just after the value.
  std::memset(value, kPrefill, sizeof value);
  DiagnosticCapture lines;
  // The result is OK even when the frame is malformed, so only the untouched buffer shows that no
  // value came.
  EXPECT_EQ(ZPL_GetPrinterFirmwareVersion(printer.handle(), value), QUINTARA_OK);
  // Reading stops at the end marker, so no read is made beyond the queued ones.
  EXPECT_EQ(printer.port().readCalls, static_cast<int>(c.reads.size()));
  std::string expected = c.copied + std::string(sizeof value - c.copied.size(), kPrefill);
  // The explicit size is needed because the buffer holds no terminator.
  EXPECT_EQ(std::string(value, sizeof value), expected);
  EXPECT_TRUE(lines.Lines().empty());
}

// These case names contain spaces, so they pass through TestName before GoogleTest sees them.
INSTANTIATE_TEST_SUITE_P(Diagnostics, ReportReplyTest, ::testing::ValuesIn(kReplies),
                         [](const auto& info) { return TestName(info.param.name); });

// Each read asks for the room left in the 100-byte reply buffer.
TEST(ReportReply, ReadsAppendIntoTheRoomLeft) {
  TestPrinter printer;
  printer.port().Queue(S("WSTART\r\n"));
  printer.port().Queue(Cat({S("ABCDE3:1.5"), kFrameEnd}));
  char value[100] = {};
  EXPECT_EQ(ZPL_GetPrinterDpi(printer.handle(), value), QUINTARA_OK);
  // The first read brings the eight bytes of "WSTART\r\n", so the second may ask for only 100 - 8
  // = 92.
  EXPECT_EQ(printer.port().readCapacities, (std::vector<int>{100, 92}));
  EXPECT_STREQ(value, "1.5");
}

struct SilenceCase {
  const char* name;
  std::vector<Bytes> reads;
  int silentResult;
  std::string line;
};

// Without the end marker, exactly ten reads, -11 and one line on the
// diagnostic output stream with what was held, never past those bytes.
TEST(ReportReply, TenReadsWithoutTheEndMarkerGiveNoReply) {
  const SilenceCase cases[] = {
      {"silence", {}, 0, "ReadAndParse9: \n"},
      {"failing reads", {}, QUINTARA_ERROR_ARGUMENT, "ReadAndParse9: \n"},
      {"a frame without its end",
       {S("WSTART\r\nABCDE3:1.5")},
       0,
       "ReadAndParse9: WSTART\r\nABCDE3:1.5\n"},
      {"text up to a zero byte", {Cat({S("ab"), B({0}), S("cd")})}, 0, "ReadAndParse9: ab\n"},
      {"a full buffer has no terminator",
       {Bytes(150, 'Z')},
       0,
       "ReadAndParse9: " + std::string(100, 'Z') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestPrinter printer;
    for (const auto& read : c.reads) printer.port().Queue(read);
    printer.port().silentResult = c.silentResult;
    char value[100];
    std::memset(value, kPrefill, sizeof value);
    DiagnosticCapture lines;
    EXPECT_EQ(ZPL_GetPrinterName(printer.handle(), value), QUINTARA_ERROR_NO_REPLY);
    EXPECT_EQ(printer.port().readCalls, 10);
    EXPECT_EQ(lines.Lines(), (std::vector<DiagnosticCapture::Line>{{1, c.line}}));
    EXPECT_EQ(std::string(value, sizeof value), std::string(sizeof value, kPrefill));
  }
}

}  // namespace
}  // namespace quintara::testing
