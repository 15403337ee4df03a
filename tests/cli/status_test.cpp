// quintara status in each language against the emulator, its JSON form,
// its failures, and the library's own lines kept out of standard output.
#include <gtest/gtest.h>

#include <future>

#include "cli_runner.h"
#include "scripted_printer.h"

namespace cli_test {
namespace {

using quintara::testing::B;
using quintara::testing::S;

// The emulator holds one byte for the status queries, and each kind reads the same bits its own
// way: bit 3 means off line in kind 1, the feed button in kind 2 and paper near its end in kind 4.
TEST(Status, ReceiptStatusBytesAreDecoded) {
  // 0x1A: bits 1 and 4 (always set), bit 3 off line.
  RecordingEmulator emulator({"--status", "0x1A"});
  CliResult text = RunQuintara({"status", emulator.Port()});
  ASSERT_EQ(text.exitCode, 0) << Describe(text);
  EXPECT_NE(text.out.find("printer status  0x1A  off line, drawer kick-out pin 3 low"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("paper sensor    0x1A  paper near its end, paper present"),
            std::string::npos)
      << text.out;

  CliResult json = RunQuintara({"status", emulator.Port(), "--json"});
  ASSERT_EQ(json.exitCode, 0) << Describe(json);
  nlohmann::json doc = ParseJson(json);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["ok"], true);
  ASSERT_EQ(doc["status"].size(), 4u);
  for (int kind = 1; kind <= 4; ++kind) {
    // Kinds count from 1, as the DLE EOT argument does, while the array counts from 0.
    const auto& entry = doc["status"][kind - 1];
    EXPECT_EQ(entry["kind"], kind);
    EXPECT_EQ(entry["byte"], 0x1A);
    EXPECT_EQ(entry["valid"], true);
  }
  // Index 1 is kind 2. Comparing the whole array also proves that no second word is given for
  // 0x1A.
  EXPECT_EQ(doc["status"][1]["words"],
            nlohmann::json::array({"paper being fed by the feed button"}));
  EXPECT_EQ(doc["diagnostics"], nlohmann::json::array());
}

// A real-time status byte has bits 1 and 4 set, and 0x00 has neither. The entry is still in the
// report, marked with valid false; the exit code is not checked here.
TEST(Status, AByteThatIsNoStatusReplyIsSaidToBeOne) {
  RecordingEmulator emulator({"--status", "0x00"});
  nlohmann::json doc = ParseJson(RunQuintara({"status", emulator.Port(), "--json"}));
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["status"][0]["valid"], false);
}

TEST(Status, TsplGivesStatusSerialAndRibbon) {
  RecordingEmulator emulator({"--label-status", "0x05", "--serial", "QE0042", "--ribbon", "1"});
  CliResult run = RunQuintara({"status", emulator.Port(), "--lang", "tspl", "--json"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  nlohmann::json doc = ParseJson(run);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["status"]["byte"], 5);
  // 0x05 is 1 + 4: bit 0 gives the open head and bit 2 the missing paper. Arrays compare in order,
  // so the lower bit's word has to come first.
  EXPECT_EQ(doc["status"]["words"], nlohmann::json::array({"print head open", "out of paper"}));
  EXPECT_EQ(doc["serial"], "QE0042");
  EXPECT_EQ(doc["ribbon"], true);

  CliResult text = RunQuintara({"status", emulator.Port(), "--lang", "tspl"});
  EXPECT_NE(text.out.find("serial number   QE0042"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("ribbon          in use"), std::string::npos) << text.out;
}

// These two languages are checked for the raw byte in hexadecimal, not for words. One emulator
// serves both runs, so it also has to answer a second connection.
TEST(Status, LabelStatusIsTheByteAsItCame) {
  RecordingEmulator emulator({"--label-status", "0x42"});
  for (const char* lang : {"label", "cpcl"}) {
    CliResult run = RunQuintara({"status", emulator.Port(), "--lang", lang});
    ASSERT_EQ(run.exitCode, 0) << lang << "\n" << Describe(run);
    EXPECT_NE(run.out.find("status byte     0x42"), std::string::npos) << run.out;
  }
}

// Each case turns emulator settings into the words and counts expected in the JSON form. A count
// that a case leaves unset is expected at its default: label length 1218, formats 0 and labels
// remaining 0. The words are compared as an ordered array, so "paper out" has to precede "print
// head open".
TEST(Status, ZplHostStatusIsSaidInWordsWithItsCounts) {
  struct Case {
    const char* name;
    std::vector<std::string> hostStatus;  // --host-status settings
    nlohmann::json words;
    int labelLength, formats, labelsRemaining;
  };
  const Case cases[] = {
      {"Defaults", {}, {"ready"}, 1218, 0, 0},
      {"PaperOutHeadOpen",
       {"paper-out=1", "head-up=1"},
       {"paper out", "print head open"},
       1218,
       0,
       0},
      {"PausedNoRibbonWithCounts",
       {"paused=1", "ribbon-out=1", "label-length=800", "formats=3", "labels-remaining=25"},
       {"paused", "ribbon out"},
       800,
       3,
       25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> options;
    // The option is repeated for each setting: the five settings of the last case become ten
    // arguments.
    for (const std::string& setting : c.hostStatus) {
      options.insert(options.end(), {"--host-status", setting});
    }
    // The settings go in when the emulator is constructed, so each case needs an emulator of its
    // own.
    RecordingEmulator emulator(options);
    CliResult run = RunQuintara({"status", emulator.Port(), "--lang", "zpl", "--json"});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    nlohmann::json doc = ParseJson(run);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["status"], c.words);
    EXPECT_EQ(doc["label_length"], c.labelLength);
    EXPECT_EQ(doc["formats"], c.formats);
    EXPECT_EQ(doc["labels_remaining"], c.labelsRemaining);
  }
  RecordingEmulator emulator({"--host-status", "paper-out=1"});
  CliResult text = RunQuintara({"status", emulator.Port(), "--lang", "zpl"});
  ASSERT_EQ(text.exitCode, 0) << Describe(text);
  // The two lines are searched for as one string, which also fixes their order and that nothing
  // stands between them.
  EXPECT_NE(text.out.find("host status      paper out\nlabel length     1218 dots\n"),
            std::string::npos)
      << text.out;
}

// A printer that does not speak ZPL stays silent or answers something else.
TEST(Status, NoWholeHostStatusIsNoReplyWithAHint) {
  struct Case {
    quintara::testing::Bytes reply;
    const char* why;
  };
  // The replies are silence, one framed string where a whole ~HS answer has three, and a lone byte
  // in the form of a receipt printer's status. The second literal is split after \x02 because a
  // hex escape takes in every hex digit that follows: "\x02030" would be read as a single
  // character.
  const Case cases[] = {{{}, "the printer did not answer the status query"},
                        {S("\x02"
                           "030,1,0\x03\r\n"),
                         "the printer's answer is not a whole host status"},
                        {B({0x12}), "the printer's answer is not a whole host status"}};
  for (const Case& c : cases) {
    ScriptedPrinter printer(c.reply);
    CliResult run = RunQuintara({"status", printer.Port(), "--lang", "zpl"});
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_NE(run.err.find("no host status (~HS)"), std::string::npos) << run.err;
    // This matches only the beginning of the hint; the silent printer test below compares the full
    // line, with the other languages it suggests.
    EXPECT_NE(
        run.err.find(std::string(": ") + c.why + " (-11); not a ZPL printer? try --lang label"),
        std::string::npos)
        << run.err;
  }
}

TEST(Status, ARefusedConnectionNamesTheAddressAndTheCode) {
  int port;
  {
    // The emulator is there only to learn a port number. Its lifetime ends with this block, before
    // the tool connects, so nothing should be listening on that port; port is declared outside to
    // outlive it.
    emulator_test::EmulatorProcess stopped;  // a port that was free a moment ago
    port = stopped.port();
  }
  const std::string address = "127.0.0.1:" + std::to_string(port);
  CliResult text = RunQuintara({"status", address});
  EXPECT_EQ(text.exitCode, 1) << Describe(text);
  EXPECT_NE(text.err.find("could not connect to " + address + " within 5 s"), std::string::npos)
      << text.err;
  // The message names the 5 s limit even for a refusal, so these words are what tells a refusal
  // from a timeout.
  EXPECT_NE(text.err.find("refused at once"), std::string::npos) << text.err;
  EXPECT_NE(text.err.find("(-8)"), std::string::npos) << text.err;
  EXPECT_EQ(text.out, "");

  // The same device is now given in the NET form, where the first run used ADDRESS:PORT. Both have
  // to end in code -8.
  CliResult json = RunQuintara({"status", "NET,127.0.0.1," + std::to_string(port), "--json"});
  EXPECT_EQ(json.exitCode, 1);
  nlohmann::json doc = ParseJson(json);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["ok"], false);
  EXPECT_EQ(doc["error"]["code"], -8);
}

// Each language's first query waits in vain; the message says so in its own
// words (the result text of -11 would also name missing files). The runs go
// at once: each waits several seconds.
TEST(Status, ASilentPrinterIsReportedWithAHint) {
  struct Case {
    const char* lang;
    const char* what;
    const char* hint;
  };
  const Case cases[] = {
      {"escpos", "no printer status (DLE EOT 1)",
       "a label printer? try --lang label or --lang tspl"},
      {"label", "no label status", "a receipt printer? try --lang escpos"},
      {"tspl", "no TSPL status", "a receipt printer? try --lang escpos"},
      {"zpl", "no host status (~HS)",
       "not a ZPL printer? try --lang label, --lang tspl or --lang escpos"},
  };
  ScriptedPrinter silent(quintara::testing::Bytes{});
  const std::string port = silent.Port();
  // Declared after silent and port on purpose: a future from std::async waits for its run when it
  // is destroyed, and locals are destroyed in reverse order. The runs therefore end before the
  // printer and the string they refer to are gone, even if an assertion leaves the test early.
  std::vector<std::future<CliResult>> runs;
  for (const Case& c : cases) {
    // port is shared by reference because it stays unchanged while the runs last; lang is copied,
    // as c names another case in the next round.
    runs.push_back(std::async(std::launch::async, [&port, lang = c.lang] {
      return RunQuintara({"status", port, "--lang", lang});
    }));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.lang);
    CliResult run = runs[i].get();
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err, std::string("quintara: ") + c.what +
                           " on 127.0.0.1:" + port.substr(port.rfind(',') + 1) +
                           ": the printer did not answer the status query (-11); " + c.hint + "\n");
    EXPECT_EQ(run.out, "");
  }
}

// A two-byte status reply makes the library print a line of the bytes.
TEST(Status, TheLibrarysLinesNeverReachStandardOutput) {
  // 0x12 has bits 1 and 4 set, so the first byte is a valid status and the command succeeds; the
  // extra 0x00 is what brings out the library's line.
  ScriptedPrinter printer(B({0x12, 0x00}));
  const std::string line = "0x12,0x 0,0x 0,0x 0,0x 0";

  // Shown on standard error only when asked for.
  CliResult text = RunQuintara({"status", printer.Port()});
  ASSERT_EQ(text.exitCode, 0) << Describe(text);
  // "0x 0" with its space is how the library's line writes a zero byte, so finding it here would
  // mean the line had leaked.
  EXPECT_EQ(text.out.find("0x 0"), std::string::npos) << text.out;
  EXPECT_EQ(text.err, "");
  CliResult verbose = RunQuintara({"status", printer.Port(), "--verbose"});
  ASSERT_EQ(verbose.exitCode, 0) << Describe(verbose);
  EXPECT_EQ(verbose.out, text.out);
  EXPECT_NE(verbose.err.find("printer: " + line + "\n"), std::string::npos) << verbose.err;

  CliResult json = RunQuintara({"status", printer.Port(), "--json"});
  ASSERT_EQ(json.exitCode, 0) << Describe(json);
  nlohmann::json doc = ParseJson(json);
  ASSERT_TRUE(doc.is_object());
  // The line comes once for each of the four status queries, and the JSON form keeps the repeats.
  EXPECT_EQ(doc["diagnostics"], nlohmann::json::array({line, line, line, line}));
  EXPECT_EQ(json.err, "");
}

}  // namespace
}  // namespace cli_test
