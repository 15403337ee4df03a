// quintara info, demo and emulate against the emulator.
#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>

#include "cli_runner.h"
#include "scripted_printer.h"
#include "support/bytes.h"
#include "support/files.h"

namespace cli_test {
namespace {

using quintara::testing::Bytes;
using quintara::testing::S;
using quintara::testing::TempDir;
using quintara::testing::WriteFileBytes;

// "127.0.0.1:PORT", as messages name the device, for "NET,127.0.0.1,PORT".
std::string DeviceOf(const std::string& port) {
  return "127.0.0.1:" + port.substr(port.rfind(',') + 1);
}

TEST(Info, ShowsTheTenReportValues) {
  RecordingEmulator emulator(
      {"--report", "REPDFH=QT-200", "--report", "REPVER=V9.9 TEST", "--report", "REPDPI=300"});
  CliResult json = RunQuintara({"info", emulator.Port(), "--json"});
  ASSERT_EQ(json.exitCode, 0) << Describe(json);
  nlohmann::json doc = ParseJson(json);
  ASSERT_TRUE(doc.is_object());
  const nlohmann::json expected = {{"model", "QT-200"},
                                   {"firmware", "V9.9 TEST"},
                                   {"serial", "QE00000001"},
                                   {"name", "QE-EMULATOR"},
                                   {"dpi", "300"},
                                   {"label_width", "40"},
                                   {"label_length", "30"},
                                   {"odometer", "1234"},
                                   {"ip_address", "192.168.1.100"},
                                   {"mac_address", "02:51:45:00:00:01"}};
  EXPECT_EQ(doc["values"], expected);

  CliResult text = RunQuintara({"info", emulator.Port()});
  ASSERT_EQ(text.exitCode, 0) << Describe(text);
  EXPECT_NE(text.out.find("\nmodel              QT-200\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\nresolution (dpi)   300\n"), std::string::npos) << text.out;
}

// The loopback port reads nothing: the report query gives up at once and
// the library prints what it held.
TEST(Info, NoReplyFailsWithTheLibrarysLineInTheDiagnostics) {
  CliResult run = RunQuintara({"info", "VP", "--json"});
  EXPECT_EQ(run.exitCode, 1) << Describe(run);
  nlohmann::json doc = ParseJson(run);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["ok"], false);
  EXPECT_EQ(doc["error"]["code"], -11);
  // An array of exactly one string is expected, so any further diagnostic line fails the test.
  EXPECT_EQ(doc["diagnostics"], nlohmann::json::array({"ReadAndParse9: "}));
  // The readable message still goes to standard error with --json, which keeps standard output one
  // parseable document.
  EXPECT_NE(run.err.find("no model in the diagnostic report of the loopback port"),
            std::string::npos)
      << run.err;
}

// A printer that takes the connection and never answers keeps the first
// report query waiting for all of its ten reads (about 35 s on a network
// port). The three runs go at once, so the test waits that long once.
TEST(Info, ASilentPrinterEndsInOneMessageWithTheLibrarysLineOnlyWhenVerbose) {
  ScriptedPrinter silent(Bytes{});
  auto onPipe = std::async(std::launch::async, [&] {
    return RunQuintara({"info", silent.Port()});
  });
  auto verbose = std::async(std::launch::async, [&] {
    return RunQuintara({"info", silent.Port(), "--verbose"});
  });
  auto onTerminal = std::async(std::launch::async, [&] {
    return RunQuintaraOnTerminal({"info", silent.Port()});
  });
  const std::string waiting = "quintara: waiting for the printer's report (up to 35 s)...";
  const std::string message = "quintara: no model in the diagnostic report of " +
                              DeviceOf(silent.Port()) +
                              ": the printer did not send a complete report (-11); label "
                              "printers of the TSPL dialect answer it";

  // A script sees the one message and nothing else.
  CliResult pipe = onPipe.get();
  EXPECT_EQ(pipe.exitCode, 1) << Describe(pipe);
  EXPECT_EQ(pipe.err, message + "\n");
  EXPECT_EQ(pipe.out, "");

  CliResult shown = verbose.get();
  EXPECT_EQ(shown.exitCode, 1) << Describe(shown);
  EXPECT_EQ(shown.err, waiting + "\nprinter: ReadAndParse9: \n" + message + "\n");

  // Someone at a terminal is told what the tool waits for (the terminal ends lines in CR LF).
  CliResult terminal = onTerminal.get();
  EXPECT_EQ(terminal.exitCode, 1) << Describe(terminal);
  EXPECT_EQ(terminal.err, waiting + "\r\n" + message + "\r\n");
}

TEST(Demo, EachLanguagePrintsOneWholeJob) {
  using namespace std::string_literals;
  struct Case {
    const char* lang;
    std::string begins, ends;
  };
  // The s suffix keeps the trailing zero byte, making this ending four bytes long. A plain literal
  // converted to std::string would stop before the zero and give three.
  const Case cases[] = {{"escpos", "\x1B@", "\x1DVB\x00"s},
                        {"tspl", "SIZE 100 mm,75 mm\r\n", "PRINT 1,1\r\n"},
                        {"zpl", "^XA\r\n", "^XZ\r\n"},
                        {"cpcl", "! 0 200 200 600 1\r\n", "PRINT\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // A fresh emulator for each language, so that job 1 is the one this pass sent.
    RecordingEmulator emulator;
    CliResult run = RunQuintara({"demo", emulator.Port(), "--lang", c.lang});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_NE(run.out.find("printed on 127.0.0.1:"), std::string::npos) << run.out;
    const Bytes job = emulator.Job(1);
    const std::string text(job.begin(), job.end());
    EXPECT_EQ(text.rfind(c.begins, 0), 0u) << text;
    // Must stop the test when the job is too short: a 3-byte job with a 4-byte ending would wrap
    // the unsigned subtraction below, and substr would throw.
    ASSERT_GE(text.size(), c.ends.size());
    EXPECT_EQ(text.substr(text.size() - c.ends.size()), c.ends) << text;
    EXPECT_NE(text.find("QA-000123"), std::string::npos) << "the barcode's content";
  }
}

// The page `quintara render` draws for a job: its size from the summary line
// ("escpos, 1 page 576 x 656"); {0, 0} when it drew not exactly one page.
struct PageSize {
  int width = 0, height = 0;
};
PageSize RenderedPage(const std::string& job, std::vector<std::string> options = {}) {
  TempDir out;
  std::vector<std::string> args = {"render", job, "-o", out.File("page.png")};
  args.insert(args.end(), options.begin(), options.end());
  CliResult run = RunQuintara(args);
  EXPECT_EQ(run.exitCode, 0) << Describe(run);
  // Read without std::regex: GCC 12 warns inside it under the sanitizers.
  PageSize page;
  const std::size_t at = run.out.rfind(", 1 page ");
  if (at == std::string::npos ||
      std::sscanf(run.out.c_str() + at, ", 1 page %d x %d", &page.width, &page.height) != 2) {
    ADD_FAILURE() << "not one page:\n" << run.out;
    return {};
  }
  return page;
}

// Each demo names its paper, and the preview of the job it sends is that paper.
TEST(Demo, ThePreviewDrawsThePaperTheDemoStates) {
  struct Case {
    const char* lang;
    const char* states;  // in the demo's last line
    int width, height;   // of the rendered page; height 0: a receipt, as long as it prints
  };
  const Case cases[] = {
      {"escpos", "80 mm paper: 48 columns of font A, 576 dots at 203 dpi", 576, 0},
      {"tspl", "100 x 75 mm label: 800 x 600 dots at 203 dpi", 800, 600},
      {"zpl", "100 x 75 mm label: 800 x 600 dots at 203 dpi", 800, 600},
      {"cpcl", "100 x 75 mm label: 800 x 600 dots at 203 dpi", 800, 600},
  };
  CliResult help = RunQuintara({"demo", "--help"});
  EXPECT_NE(help.out.find("576 dots"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("800 x 600 dots"), std::string::npos) << help.out;
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    RecordingEmulator emulator;
    CliResult run = RunQuintara({"demo", emulator.Port(), "--lang", c.lang});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_NE(run.out.find(std::string(c.states) + ")\n"), std::string::npos) << run.out;
    const std::string job = dir.File(std::string(c.lang) + ".bin");
    ASSERT_TRUE(WriteFileBytes(job, emulator.Job(1)));
    const PageSize page = RenderedPage(job);
    EXPECT_EQ(page.width, c.width);
    if (c.height != 0) {
      EXPECT_EQ(page.height, c.height);
      continue;
    }
    // A line too long for the paper goes on over a line of its own, and the
    // receipt grows: on wider paper it keeps its length, on paper one column
    // (12 dots) narrower it grows, since its lines fill all 48 columns.
    EXPECT_EQ(RenderedPage(job, {"--width", "1000"}).height, page.height) << "a line wraps";
    EXPECT_GT(RenderedPage(job, {"--width", "564"}).height, page.height)
        << "no line reaches the last column";
  }
}

TEST(Emulate, HandsEveryArgumentToTheEmulator) {
  CliResult version = RunQuintara({"emulate", "--version"});
  EXPECT_EQ(version.exitCode, 0) << Describe(version);
  // The emulator's own name in the reply shows that the option reached it and was not answered by
  // quintara itself.
  EXPECT_EQ(version.out, std::string("quintara-emulator ") + QUINTARA_PACKAGE_VERSION + "\n");

  CliResult help = RunQuintara({"emulate", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--listen ADDRESS:PORT"), std::string::npos) << help.out;

  CliResult bad = RunQuintara({"emulate", "--no-such-option"});
  // The exit status 2 for an unknown option has to come through unchanged, apart from the 1 used
  // for failed commands in the tests above.
  EXPECT_EQ(bad.exitCode, 2) << Describe(bad);
}

}  // namespace
}  // namespace cli_test
