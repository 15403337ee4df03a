// The diagnostic and configuration commands that read nothing back: their
// exact texts, range checks, long fields, and where the secrets go.
#include <gtest/gtest.h>

#include <string>

#include "escpos/escpos_fixture.h"
#include "case_name.h"
#include "support/diagnostic_capture.h"

namespace quintara::testing {
namespace {

// One call and its outcome, for accepted and refused commands alike. A row that expects an error
// leaves the bytes empty, and ReturnAFailedWrite relies on that to skip it.
struct CommandCase {
  const char* name;
  Call call;
  int result;
  Bytes sent;  // all bytes written, joined
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

// Defined ahead of the table because the rows copy it into their expected bytes. The lambdas can
// use it without a capture since it has static storage.
const std::string kLong(300, 'n');  // longer than any fixed command buffer

const std::vector<CommandCase>& CommandCases() {
  static const std::vector<CommandCase> cases = {
      // Diagnostic commands.
      {"PrintConfigurationLabel", [](auto h) { return ZPL_PrintConfigurationLabel(h); },
       QUINTARA_OK, S("~WC\r\n")},
      {"LearnLabel", [](auto h) { return ZPL_LearnLabel(h); }, QUINTARA_OK, S("GAPDETECT\r\n")},
      {"PrintDirectoryLabel", [](auto h) { return ZPL_PrintDirectoryLabel(h, "R", "*", "TTF"); },
       QUINTARA_OK, S("^WDR:*.TTF\r\n")},
      {"PrintDirectoryLabel long name",
       [](auto h) { return ZPL_PrintDirectoryLabel(h, "E", kLong.c_str(), "FNT"); }, QUINTARA_OK,
       Cat({S("^WDE:"), S(kLong), S(".FNT\r\n")})},
      {"PrintDirectoryLabel NULL",
       [](auto h) { return ZPL_PrintDirectoryLabel(h, "E", nullptr, "X"); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"SetWriteQuery 0", [](auto h) { return ZPL_SetWriteQuery(h, 0); }, QUINTARA_OK,
       S("~WQES\r\n")},
      {"SetWriteQuery 8", [](auto h) { return ZPL_SetWriteQuery(h, 8); }, QUINTARA_OK,
       S("~WQSN\r\n")},
      {"SetWriteQuery 9", [](auto h) { return ZPL_SetWriteQuery(h, 9); }, QUINTARA_OK,
       S("~WQUI\r\n")},
      {"SetWriteQuery 10",
       [](auto h) { return ZPL_SetWriteQuery(h, 10); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"SetWriteQuery -1",
       [](auto h) { return ZPL_SetWriteQuery(h, -1); },
       QUINTARA_ERROR_ARGUMENT,
       {}},

      // Configuration.
      {"SetReprintAfterError", [](auto h) { return ZPL_SetReprintAfterError(h, "ON"); },
       QUINTARA_OK, S("SET REPRINT ON\r\n")},
      {"SetReprintAfterError long",
       [](auto h) { return ZPL_SetReprintAfterError(h, kLong.c_str()); }, QUINTARA_OK,
       Cat({S("SET REPRINT "), S(kLong), S("\r\n")})},
      {"SetReprintAfterError NULL",
       [](auto h) { return ZPL_SetReprintAfterError(h, nullptr); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"SetPrintNetSetting",
       [](auto h) {
         return ZPL_SetPrintNetSetting(h, "192.168.1.50", "255.255.255.0", "192.168.1.1");
       },
       QUINTARA_OK, S("NET IP \"192.168.1.50\",\"255.255.255.0\",\"192.168.1.1\"\r\n")},
      {"SetPrintNetSetting long",
       [](auto h) { return ZPL_SetPrintNetSetting(h, kLong.c_str(), "m", "g"); }, QUINTARA_OK,
       Cat({S("NET IP \""), S(kLong), S("\",\"m\",\"g\"\r\n")})},
      {"SetPrintNetSetting NULL",
       [](auto h) { return ZPL_SetPrintNetSetting(h, "a", "m", nullptr); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"OpenNetDhcp", [](auto h) { return ZPL_OpenNetDhcp(h); }, QUINTARA_OK, S("NET DHCP\r\n")},
      {"SetPrinterBluetoothSSID", [](auto h) { return ZPL_SetPrinterBluetoothSSID(h, u"Shop 2"); },
       QUINTARA_OK, S("BT NAME \"Shop 2\"\r\n")},
      {"SetPrinterBluetoothSSID long",
       [](auto h) {
         return ZPL_SetPrinterBluetoothSSID(h, std::u16string(kLong.begin(), kLong.end()).c_str());
       },
       QUINTARA_OK, Cat({S("BT NAME \""), S(kLong), S("\"\r\n")})},
      {"SetPrinterBluetoothSSID NULL",
       [](auto h) { return ZPL_SetPrinterBluetoothSSID(h, nullptr); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"SetPrinterBluetoothPIN", [](auto h) { return ZPL_SetPrinterBluetoothPIN(h, u"4711"); },
       QUINTARA_OK, S("BT PIN \"4711\"\r\n")},
      {"SetPrinterBluetoothPIN NULL",
       [](auto h) { return ZPL_SetPrinterBluetoothPIN(h, nullptr); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"SetPrinterSleepTime 0", [](auto h) { return ZPL_SetPrinterSleepTime(h, 0); }, QUINTARA_OK,
       S("SET SLEEP 0\r\n")},
      {"SetPrinterSleepTime 10", [](auto h) { return ZPL_SetPrinterSleepTime(h, 10); }, QUINTARA_OK,
       S("SET SLEEP 10\r\n")},
      {"SetPrinterSleepTime 11",
       [](auto h) { return ZPL_SetPrinterSleepTime(h, 11); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"SetPrinterSleepTime -1",
       [](auto h) { return ZPL_SetPrinterSleepTime(h, -1); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"SetPrinterShutdownTime 0", [](auto h) { return ZPL_SetPrinterShutdownTime(h, 0); },
       QUINTARA_OK, S("SET POWEROFF 0\r\n")},
      {"SetPrinterShutdownTime 63", [](auto h) { return ZPL_SetPrinterShutdownTime(h, 63); },
       QUINTARA_OK, S("SET POWEROFF 63\r\n")},
      {"SetPrinterShutdownTime 64",
       [](auto h) { return ZPL_SetPrinterShutdownTime(h, 64); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"SetPrinterShutdownTime -1",
       [](auto h) { return ZPL_SetPrinterShutdownTime(h, -1); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"WifiConfig NULL key",
       [](auto h) { return ZPL_WifiConfig(h, 1, "a", "m", "g", "net", nullptr); },
       QUINTARA_ERROR_ARGUMENT,
       {}},
      {"WifiConfig long key",
       [](auto h) { return ZPL_WifiConfig(h, 0, "a", "m", "g", "net", kLong.c_str()); },
       QUINTARA_OK,
       Cat({S("WIFI SETDHCP 0\r\n"), S("WIFI SETDHIP \"a\",\"m\",\"g\"\r\n"),
            S("WIFI CONNECTION \"net\",\""), S(kLong), S("\"\r\n"), S("WIFI RESET\r\n")})},
      {"SetPrintDefaultGateway is not supported",
       [](auto h) { return ZPL_SetPrintDefaultGateway(h, "192.168.1.1"); },
       QUINTARA_ERROR_UNSUPPORTED,
       {}},
  };
  return cases;
}

// Both TEST_P bodies run once for each row of CommandCases, as separately named tests.
class CommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTest, SendsItsText) {
  const auto& c = GetParam();
  TestPrinter printer;
  EXPECT_EQ(c.call(printer.handle()), c.result);
  // Compared as one run of bytes, since WifiConfig sends four writes and the table holds them
  // joined. For a refused row this also proves that nothing was sent.
  EXPECT_TRUE(SameBytes(printer.port().Joined(), c.sent));
}

// An unusable handle gives -2 before any other check; the unsupported export
// gives -3 whatever the handle.
TEST_P(CommandTest, RefusesAnUnusableHandle) {
  // Refused rows count here too. SetPrinterSleepTime 11 has a bad argument and a bad handle, and
  // the handle error must win over the result stored in the row.
  const auto& c = GetParam();
  const int expected =
      c.result == QUINTARA_ERROR_UNSUPPORTED ? QUINTARA_ERROR_UNSUPPORTED : QUINTARA_ERROR_HANDLE;
  EXPECT_EQ(c.call(nullptr), expected);
  EXPECT_EQ(c.call(UnknownHandle()), expected);
}

// GoogleTest demands unique names made of letters, digits and underscores. A new row needs a name
// that still differs after TestName has replaced the other characters: "Sleep 1" and "Sleep-1"
// would both become "Sleep_1".
INSTANTIATE_TEST_SUITE_P(Diagnostics, CommandTest, ::testing::ValuesIn(CommandCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// A failed write is returned as it is (a USB port passes a positive code).
TEST(Commands, ReturnAFailedWrite) {
  for (const auto& c : CommandCases()) {
    if (c.sent.empty()) continue;  // refused before anything is sent
    SCOPED_TRACE(c.name);
    TestPrinter printer;
    printer.port().failFromWrite = 1;
    // Differs from QUINTARA_ERROR_WRITE, so a command that replaced the port's code with the
    // library's own would be caught.
    printer.port().failCode = 5;
    EXPECT_EQ(c.call(printer.handle()), 5);
    // For WifiConfig this shows that the three remaining commands are held back after the first
    // one fails.
    EXPECT_EQ(printer.port().writes.size(), 1u);
  }
}

// One element for each write, in sending order, as expected for a DHCP flag above 0. The reset has
// to stay last, behind the settings it follows.
const Bytes kWifiPieces[] = {S("WIFI SETDHCP 1\r\n"),
                             S("WIFI SETDHIP \"10.0.0.9\",\"255.0.0.0\",\"10.0.0.1\"\r\n"),
                             S("WIFI CONNECTION \"shop\",\"s3cret\"\r\n"), S("WIFI RESET\r\n")};

// Captures the flag by value because the returned call outlives this function's parameter.
Call WifiCall(int dhcp) {
  return [dhcp](PrinterHandle h) {
    return ZPL_WifiConfig(h, dhcp, "10.0.0.9", "255.0.0.0", "10.0.0.1", "shop", "s3cret");
  };
}

// The static address is sent even when DHCP is switched on. Any flag above 0 is sent as 1, so 5
// gives "SETDHCP 1", while 0 and -3 both give "SETDHCP 0".
TEST(WifiConfig, SendsFourCommandsWhateverTheDhcpFlag) {
  for (int dhcp : {1, 5, 0, -3}) {
    SCOPED_TRACE("dhcp " + std::to_string(dhcp));
    Sent sent = RunOnPrinter(WifiCall(dhcp));
    EXPECT_EQ(sent.result, QUINTARA_OK);
    std::vector<Bytes> expected(std::begin(kWifiPieces), std::end(kWifiPieces));
    // Only the first piece depends on the flag; the other three are compared unchanged.
    if (dhcp <= 0) expected[0] = S("WIFI SETDHCP 0\r\n");
    EXPECT_TRUE(SamePieces(sent.writes, expected));
  }
}

// The printer is never reset after a setting that did not reach it.
TEST(WifiConfig, StopsAtTheFirstFailedWrite) {
  ExpectStopsAtFirstFailure(WifiCall(1), {std::begin(kWifiPieces), std::end(kWifiPieces)});
}

TEST(Bluetooth, ConvertsTheNameToTheNarrowCodePage) {
  ASSERT_EQ(SetAnsiCodePage("CP1252"), QUINTARA_OK);
  Sent sent = RunOnPrinter([](auto h) { return ZPL_SetPrinterBluetoothSSID(h, u"Caf\u00e9"); });
  // The code page is set without a handle, so it is not tied to this printer and has to be undone
  // here, or later tests could convert their texts with CP1252.
  SetAnsiCodePage(nullptr);
  EXPECT_EQ(sent.result, QUINTARA_OK);
  // The accented letter must arrive as the single byte 0xE9; UTF-8 would give two, 0xC3 0xA9.
  EXPECT_TRUE(SamePieces(sent.writes, {Cat({S("BT NAME \"Caf"), B({0xE9}), S("\"\r\n")})}));
}

// The PIN and the network key reach the port and nothing else: no line goes
// to the diagnostic handler, standard output or standard error.
TEST(Secrets, AreNeverPrinted) {
  // Created before the calls, so that lines they report can be collected.
  DiagnosticCapture lines;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Sent pin = RunOnPrinter([](auto h) { return ZPL_SetPrinterBluetoothPIN(h, u"908172"); });
  Sent wifi = RunOnPrinter(WifiCall(1));
  // Write 3 is the one that carries the network key, so this covers error reporting at the point
  // where the key is in the failing command.
  Sent failed = RunOnPrinter(WifiCall(1), 3);
  // Both captures end before the first check, so a failure message goes to the real output and not
  // into the captured text.
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(pin.result, QUINTARA_OK);
  EXPECT_EQ(wifi.result, QUINTARA_OK);
  // Confirms that the failing path was taken; otherwise the empty output below would say nothing
  // about it.
  EXPECT_EQ(failed.result, QUINTARA_ERROR_WRITE);
  EXPECT_TRUE(lines.Lines().empty());
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace quintara::testing
