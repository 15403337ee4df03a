// quintara info, demo and emulate against the emulator.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/bytes.h"

namespace cli_test {
namespace {

using quintara::testing::Bytes;
using quintara::testing::S;

TEST(Info, ShowsTheTenReportValues) {
  // Three values are overridden, model, firmware and dpi; the other seven expected below are the
  // emulator's own. Comparing the whole object also catches a missing or additional key.
  RecordingEmulator emulator({"--report", "REPDFH=QT-200", "--report", "REPVER=V9.9 TEST",
                              "--report", "REPDPI=300"});
  CliResult json = RunQuintara({"info", emulator.Port(), "--json"});
  ASSERT_EQ(json.exitCode, 0) << Describe(json);
  nlohmann::json doc = ParseJson(json);
  ASSERT_TRUE(doc.is_object());
  const nlohmann::json expected = {
      {"model", "QT-200"},           {"firmware", "V9.9 TEST"},
      {"serial", "QE00000001"},      {"name", "QE-EMULATOR"},
      {"dpi", "300"},                {"label_width", "40"},
      {"label_length", "30"},        {"odometer", "1234"},
      {"ip_address", "192.168.1.100"}, {"mac_address", "02:51:45:00:00:01"}};
  EXPECT_EQ(doc["values"], expected);

  CliResult text = RunQuintara({"info", emulator.Port()});
  ASSERT_EQ(text.exitCode, 0) << Describe(text);
  // The newlines on both sides pin a complete line. Labels fill 19 characters, so "model" is
  // followed by 14 spaces and "resolution (dpi)" by 3.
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
