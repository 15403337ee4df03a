// The printer application as a service: IPP conformance by ipptool's own
// suite, printers kept across restarts, the command line, quintara serve,
// and USB printers offered for adding.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>
#include <vector>

#include "app_process.h"
#include "emulator/emulator_process.h"
#include "support/fake_devices.h"
#include "support/files.h"
#include "support/image_files.h"

namespace printer_app_test {
namespace {

using emulator_test::EmulatorProcess;

// A skip in SetUp keeps the test body from running at all, so tests on this fixture need no check
// of their own. The command line tests use plain TEST because they never call ipptool.
class Service : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveIpptool()) GTEST_SKIP() << "ipptool is not installed (Debian's cups-ipp-utils)";
  }
};

std::string MakeAndModel(AppProcess& app, const std::string& printer) {
  const CommandResult run = Ipptool(app.Uri(printer), "get-printer-attributes.test", "", {}, true);
  const auto values = AttributeValues(run.output, "printer-make-and-model");
  // When the attribute is missing, the whole ipptool output is returned in its place. The caller's
  // comparison then fails and prints what the application really answered.
  return values.empty() ? run.output : values.front();
}

// ipptool's IPP/1.1 suite, printing its jobs (a PNG) to a receipt printer.
TEST_F(Service, PassesTheIpp11Suite) {
  TempDir dir;
  EmulatorProcess printer;
  ASSERT_GT(printer.port(), 0) << printer.StartError();
  AppProcess app({"--state", dir.File("state"), "--printer",
                  "desk,escpos,NET,127.0.0.1," + std::to_string(printer.port())});
  ASSERT_GT(app.port(), 0) << app.StartError();
  // Opaque black: the top byte FF is the alpha, the rest the colour.
  std::vector<std::uint32_t> argb(200 * 120, 0xFF000000u);
  ASSERT_TRUE(quintara::testing::WritePng(dir.File("page.png"), 200, 120, argb));
  // PAPPL counts printer-up-time in whole seconds from its start, and the
  // suite wants it above 0: polled until the first second has passed.
  for (int i = 0; i < 50; ++i) {
    const CommandResult attributes =
        Ipptool(app.Uri("desk"), "get-printer-attributes.test", "", {}, true);
    const auto upTime = AttributeValues(attributes.output, "printer-up-time");
    if (!upTime.empty() && upTime.front() != "0") break;
    // At most 50 tries with 100 ms between them, so some five seconds plus the time of the
    // queries. If the time never leaves 0 the suite runs anyway and reports the failure itself.
    std::this_thread::sleep_for(100ms);
  }
  const CommandResult run = Ipptool(app.Uri("desk"), "ipp-1.1.test", dir.File("page.png"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The summary is checked besides the exit code, so the output must contain a line that counts
  // passed tests and no failed ones.
  EXPECT_NE(run.output.find(" passed, 0 failed"), std::string::npos) << run.output;
}

// A printer added over IPP is still there after a restart; a --printer of
// the same name with another language replaces it. The log goes to its
// file: standard error stays quiet, Avahi running or not.
TEST_F(Service, KeepsPrintersAcrossRestartsInItsState) {
  TempDir dir;
  // All three runs below use this one state path. Each application lives in a block of its own, so
  // it is gone before the next one opens the same state.
  const std::string state = dir.File("state");
  // Nothing listens on this port: a printer can be added and kept without ever answering. The part
  // after the "quintara:" scheme is a port string as --printer takes it.
  const std::string device = "quintara:NET,127.0.0.1," + std::to_string(ClosedPort());
  {
    // This run gets one printer from the command line and a second over IPP, to show that both
    // kinds are kept.
    AppProcess app({"--state", state, "--printer", "given,escpos,NET,127.0.0.1,9"});
    ASSERT_GT(app.port(), 0) << app.StartError();
    const CommandResult created =
        Ipptool(app.Uri(""), OurTest("create-printer.test"), "",
                {{"name", "added"}, {"driver", "quintara_zpl"}, {"device", device}});
    ASSERT_EQ(created.exitCode, 0) << created.output << app.Log();
    // A device the SDK cannot print to is refused.
    EXPECT_NE(
        Ipptool(app.Uri(""), OurTest("create-printer.test"), "",
                {{"name", "other"}, {"driver", "quintara_zpl"}, {"device", "socket://127.0.0.1"}})
            .exitCode,
        0);
    EXPECT_EQ(app.Stop(SIGTERM), 0) << app.Log();
  }
  {
    // No --printer is given here, so both printers can come only from the saved state.
    AppProcess app({"--state", state, "--log", dir.File("log")});
    ASSERT_GT(app.port(), 0) << app.StartError();
    EXPECT_EQ(MakeAndModel(app, "added"), "Quintara ZPL label printer");
    EXPECT_EQ(MakeAndModel(app, "given"), "Quintara ESC/POS receipt printer");
    // The first run was ended with SIGTERM, this one with SIGINT; both must count as an orderly
    // end with exit code 0.
    EXPECT_EQ(app.Stop(SIGINT), 0);
    EXPECT_EQ(app.Log(), "") << "standard error";
  }
  {
    AppProcess app({"--state", state, "--printer", "added,tspl," + device.substr(9)});
    ASSERT_GT(app.port(), 0) << app.StartError();
    EXPECT_EQ(MakeAndModel(app, "added"), "Quintara TSPL label printer");
  }
}

// GET `path` over HTTP/1.0; the whole answer, head and body.
std::string HttpGet(int port, const std::string& path) {
  emulator_test::Client client(port);
  // The blank line ends the request. Under HTTP/1.0 the server closes the connection after its
  // answer, so the end of the stream marks the end of the page.
  const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  if (!client.Send(emulator_test::Bytes(request.begin(), request.end()))) return "";
  const emulator_test::Bytes answer = client.Receive(1 << 20, 10s);
  return std::string(answer.begin(), answer.end());
}

// Its web pages: where printers are watched, set up and added.
TEST_F(Service, ServesItsWebPages) {
  TempDir dir;
  AppProcess app({"--state", dir.File("state"), "--printer", "desk,escpos,NET,127.0.0.1,9"});
  ASSERT_GT(app.port(), 0) << app.StartError();
  // Each page is paired with a text it must contain, so an empty page or a wrong one served with
  // status 200 still fails.
  const struct {
    const char* path;
    const char* shows;
  } pages[] = {{"/", "desk"},
               {"/addprinter", "Quintara ZPL label printer"},
               {"/desk/", "Quintara ESC/POS receipt printer"},
               {"/desk/media", "80 x 297mm"},
               {"/desk/printing", "Printing Defaults"}};
  for (const auto& page : pages) {
    const std::string answer = HttpGet(app.port(), page.path);
    // The first line reads like "HTTP/1.1 200 OK". Its first 8 characters are the protocol and
    // version, which may vary, so only " 200 OK" after them is compared.
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")).substr(8), " 200 OK")
        << page.path << "\n"
        << answer.substr(0, 200) << app.Log();
    EXPECT_NE(answer.find(page.shows), std::string::npos) << page.path;
  }
  // Asked over IPP once the pages have been fetched, to show that serving them did not bring the
  // application down.
  EXPECT_EQ(MakeAndModel(app, "desk"), "Quintara ESC/POS receipt printer") << "no longer answering";
}

// The args follow the program's path on the command line; says is a part of the message, not the
// whole of it.
struct BadUsage {
  const char* name;
  std::vector<std::string> args;
  const char* says;
};

// Each row has one mistake. Two are less plain: desk and DESK count as the same name, so case does
// not tell printers apart, and 65536 is one above the highest port, 65535.
const BadUsage kBadUsage[] = {
    {"UnknownLanguage",
     {"--printer", "desk,pcl,NET,10.0.0.5"},
     "the language must be escpos, tspl, zpl or cpcl"},
    {"NoPortString", {"--printer", "desk,zpl"}, "--printer wants NAME,LANGUAGE,PORTSTRING"},
    {"NameWithSpace", {"--printer", "front desk,zpl,NET,10.0.0.5"}, "must be 1-63 letters, digits"},
    {"Bluetooth", {"--printer", "desk,zpl,BT,00:11:22"}, "must start with NET, USB, COM or LPT"},
    {"NetWithoutAddress", {"--printer", "desk,zpl,NET,"}, "NET needs an address"},
    {"ComWithoutBaud", {"--printer", "desk,zpl,COM1"}, "COM needs a baud rate"},
    {"SameNameTwice",
     {"--printer", "desk,zpl,NET,10.0.0.5", "--printer", "DESK,tspl,NET,10.0.0.6"},
     "given twice"},
    {"ListenWithoutPort", {"--listen", "127.0.0.1"}, "--listen wants ADDRESS:PORT"},
    {"ListenPortTooLarge", {"--listen", "127.0.0.1:65536"}, "--listen wants ADDRESS:PORT"},
    {"StatusIntervalZero", {"--status-interval", "0"}, "--status-interval wants seconds 1-3600"},
    {"UnknownOption", {"--frobnicate"}, "unknown option --frobnicate"},
    {"MissingValue", {"--state"}, "--state needs a value"},
};

TEST(CommandLine, BadUsageExitsWithTwoAndSaysWhy) {
  for (const BadUsage& c : kBadUsage) {
    // The path has to come first, as argv[0]; the case's own arguments are appended after it.
    std::vector<std::string> argv{QUINTARA_PRINTER_APP_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandResult run = RunCommand(argv);
    // An exit code of 2 sets wrong usage apart from other ends, and it shows that the application
    // gave up instead of starting to serve with part of its options.
    EXPECT_EQ(run.exitCode, 2) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << "\n" << run.output;
  }
}

TEST(CommandLine, HelpAndQuintaraServeShowTheSameOptions) {
  const CommandResult help = RunCommand({QUINTARA_PRINTER_APP_PATH, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--printer NAME,LANGUAGE,PORTSTRING"), std::string::npos)
      << help.output;
  // An empty path means the tool was not built. The skip stands after the checks of --help, so
  // those run in either case.
  if (std::string(QUINTARA_CLI_PATH).empty()) GTEST_SKIP() << "the command-line tool is not built";
  const CommandResult serve = RunCommand({QUINTARA_CLI_PATH, "serve", "--help"});
  EXPECT_EQ(serve.exitCode, 0);
  // The two texts must be equal to the last character, so an option or a wording changed for one
  // command has to change for the other.
  EXPECT_EQ(serve.output, help.output);
}

TEST_F(Service, QuintaraServeRunsThePrinterApplication) {
  if (std::string(QUINTARA_CLI_PATH).empty()) GTEST_SKIP() << "the command-line tool is not built";
  TempDir dir;
  // The second argument is the command to start in place of the application's own path; the
  // options of the first are passed on to it.
  AppProcess app({"--state", dir.File("state"), "--printer", "desk,escpos,NET,127.0.0.1,9"},
                 {QUINTARA_CLI_PATH, "serve"});
  ASSERT_GT(app.port(), 0) << app.StartError();
  EXPECT_EQ(MakeAndModel(app, "desk"), "Quintara ESC/POS receipt printer");
}

// A fake sysfs mounted over /sys for the application alone (root only).
TEST_F(Service, OffersTheUsbPrintersOfTheListingForAdding) {
  // Tried first with a command that does nothing: where a private mount namespace is not
  // permitted, unshare fails and the test is skipped rather than failed.
  if (RunCommand({"unshare", "--mount", "--", "true"}).exitCode != 0) {
    GTEST_SKIP() << "no private mount namespace here (needs root)";
  }
  // Declared before the application and so destroyed after it: the fake tree stays in place for as
  // long as the process reads it.
  quintara::testing::FakeDeviceTree devices;
  quintara::testing::FakeUsbPrinter usb;
  usb.minor = 0;
  usb.product = "Label Printer 200";
  devices.AddUsbPrinter(usb);
  TempDir dir;
  // In the shell command $0 is the fake sysfs directory and $@ is the application with its
  // options. The bind mount is made inside the new namespace, so the rest of the system keeps its
  // real /sys. With exec the application takes the shell's place, so a signal sent to the process
  // reaches it directly.
  AppProcess app({"--state", dir.File("state")},
                 {"unshare", "--mount", "--", "sh", "-c", "mount --bind \"$0\" /sys && exec \"$@\"",
                  devices.Sysfs(), QUINTARA_PRINTER_APP_PATH});
  ASSERT_GT(app.port(), 0) << app.StartError();
  const CommandResult found = Ipptool(app.Uri(""), OurTest("find-devices.test"), "", {}, true);
  ASSERT_EQ(found.exitCode, 0) << found.output;
  // Spaces are not allowed in a URI, so "Label Printer 200" appears with %20 for each of them. The
  // readable name with its port is looked for separately below.
  const std::string uri = "quintara:USB,Label%20Printer%20200";
  EXPECT_NE(found.output.find(uri), std::string::npos) << found.output;
  EXPECT_NE(found.output.find("Label Printer 200 (USB001)"), std::string::npos) << found.output;
  // The URI from the listing is used unchanged to add the printer, which shows that what is
  // offered is also accepted.
  const CommandResult created =
      Ipptool(app.Uri(""), OurTest("create-printer.test"), "",
              {{"name", "usb-labels"}, {"driver", "quintara_tspl"}, {"device", uri}});
  EXPECT_EQ(created.exitCode, 0) << created.output;
  EXPECT_EQ(MakeAndModel(app, "usb-labels"), "Quintara TSPL label printer");
}

}  // namespace
}  // namespace printer_app_test
