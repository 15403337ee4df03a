// Help, version and bad usage: what a person sees before any printer is
// involved, and the exit status scripts rely on (2 for bad usage).
#include <gtest/gtest.h>

#include "cli_runner.h"

namespace cli_test {
namespace {

// Runs the quintara command line through RunQuintara and checks only what a caller can see: the
// exit status, standard output and standard error. The help tests walk one shared list of command
// names, so a name added here is checked both in the main help and, emulate aside, in its own
// --help. The bad usage cases are rows of a table that one parameterized test body runs, so a new
// case needs a row and no new code. The tests share no mutable state and can run in any order.
const char* const kCommands[] = {"list", "discover",    "set-address", "status",  "info",
                                 "send", "print-image", "print-text",  "preview", "firmware",
                                 "font", "demo",        "emulate"};

TEST(Usage, HelpNamesEveryCommandAndShowsExamples) {
  CliResult help = RunQuintara({"--help"});
  // Ends the test at once, since the searches below would only repeat the same failure for each
  // command when no help was printed.
  ASSERT_EQ(help.exitCode, 0) << Describe(help);
  for (const char* command : kCommands) {
    // The line break, two spaces and trailing space tie the match to an entry in the command list:
    // "\n  info " is not satisfied by the word "info" inside a sentence, nor by a longer name that
    // begins with it.
    EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
  }
  EXPECT_NE(help.out.find("Examples:"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

TEST(Usage, EveryCommandHasHelpWithExamples) {
  for (const char* command : kCommands) {
    // The conversion to std::string makes this compare the characters; two const char pointers
    // would be compared by address.
    if (std::string(command) == "emulate") continue;  // its --help is the emulator's
    CliResult help = RunQuintara({command, "--help"});
    // A failure here does not leave the loop, so one run reports all the commands whose help is
    // broken.
    EXPECT_EQ(help.exitCode, 0) << command << "\n" << Describe(help);
    // The first example has to follow its heading directly and call the command itself: for status
    // the text must hold "Examples:\n  quintara status".
    EXPECT_NE(help.out.find("Examples:\n  quintara " + std::string(command)), std::string::npos)
        << command << "\n"
        << help.out;
  }
}

TEST(Usage, VersionNamesThePackage) {
  CliResult version = RunQuintara({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // With a start position of 0, rfind can match only at the very beginning, so this is a "starts
  // with" check; whatever follows the version, such as a line break, is accepted.
  EXPECT_EQ(version.out.rfind(std::string("quintara ") + QUINTARA_PACKAGE_VERSION, 0), 0u)
      << version.out;
}

struct BadUsage {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> args;
  // Matched as a substring, so a row chooses how strict it is: "pcl" only asks that the bad value
  // is mentioned, while a text from "quintara: " to "\n" also fixes the end of the line.
  const char* says;  // part of the message on standard error
};

class BadUsageTest : public ::testing::TestWithParam<BadUsage> {};

TEST_P(BadUsageTest, ExitsWithStatusTwoAndSaysWhy) {
  CliResult run = RunQuintara(GetParam().args);
  EXPECT_EQ(run.exitCode, 2) << Describe(run);
  EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << Describe(run);
  // The complaint belongs on standard error alone, so a script that captures the output does not
  // take an error for data.
  EXPECT_EQ(run.out, "");
}

// Rows that need a readable file pass /proc/self/exe, which exists on Linux, so the complaint is
// about the other argument; paths under /nonexistent are meant to be missing. In
// MissingPreviewImage both paths are, and the message must name the input. "caf\xE9" is invalid
// because E9 opens a three-byte UTF-8 sequence and nothing follows it.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadUsageTest,
    ::testing::Values(
        BadUsage{"NoCommand", {}, "A subcommand is required"},
        BadUsage{"UnknownCommand", {"print"}, "there is no command \"print\""},
        BadUsage{"MissingPort", {"status"}, "PORT is required"},
        BadUsage{"UnknownLanguage", {"status", "VP", "--lang", "pcl"}, "pcl"},
        BadUsage{"PortStringNotKnown", {"status", "printer-one"}, "is not a port string"},
        BadUsage{"NetPortAfterAColon", {"status", "NET,127.0.0.1:9100"}, "NET,127.0.0.1,9100"},
        BadUsage{"NetHostName", {"status", "NET,localhost,9100"}, "host names are not looked up"},
        BadUsage{"ShorthandHostName", {"status", "localhost:9100"}, "host names are not looked up"},
        // The library would keep the low 16 bits and connect to port 34463.
        BadUsage{"NetPortOutOfRange", {"status", "NET,127.0.0.1,99999"}, "1-65535"},
        BadUsage{"NetPortNotANumber", {"status", "NET,127.0.0.1,91O0"}, "\"91O0\""},
        // The library would only say that it knows no such port string.
        BadUsage{"ShorthandNotAnAddress",
                 {"status", "999.1.1.1"},
                 "quintara: 999.1.1.1 is not an IPv4 address"},
        BadUsage{"ShorthandPortOutOfRange",
                 {"status", "127.0.0.1:99999"},
                 "quintara: port 99999 is out of range (1-65535)\n"},
        BadUsage{"NetNotAnAddress",
                 {"status", "NET,10.0.0.256,9100"},
                 "quintara: 10.0.0.256 is not an IPv4 address"},
        // Each file a command reads, said in the tool's own words.
        BadUsage{"MissingFile",
                 {"send", "VP", "/proc/self/exe", "/nonexistent/job.bin"},
                 "quintara: /nonexistent/job.bin: no such file\n"},
        // The text and the tables, refused before anything is sent.
        BadUsage{"TextNotUtf8", {"print-text", "VP", "caf\xE9"}, "TEXT is not valid UTF-8"},
        BadUsage{"TablesNotAList",
                 {"print-text", "VP", "x", "--tables", "0=NO-SUCH-CHARSET"},
                 "--tables: not a list of n=charset"},
        BadUsage{"TextAlignment", {"print-text", "VP", "x", "--align", "middle"}, "middle"},
        BadUsage{"MissingImage",
                 {"print-image", "VP", "/nonexistent/logo.png"},
                 "quintara: /nonexistent/logo.png: no such file\n"},
        BadUsage{"MissingPreviewImage",
                 {"preview", "/nonexistent/logo.png", "-o", "/nonexistent/out.png"},
                 "quintara: /nonexistent/logo.png: no such file\n"},
        BadUsage{"MissingFirmware",
                 {"firmware", "VP", "/nonexistent/fw.bin", "--receipt"},
                 "quintara: /nonexistent/fw.bin: no such file\n"},
        BadUsage{"MissingFont",
                 {"font", "VP", "/nonexistent/A.TTF"},
                 "quintara: /nonexistent/A.TTF: no such file\n"},
        BadUsage{"MissingRenderInput",
                 {"render", "/nonexistent/job.bin", "-o", "/nonexistent/job.png"},
                 "quintara: /nonexistent/job.bin: no such file\n"},
        BadUsage{"MissingExplainInput",
                 {"explain", "/nonexistent/job.bin"},
                 "quintara: /nonexistent/job.bin: no such file\n"},
        BadUsage{"DirectoryForAFile",
                 {"render", "/", "-o", "/nonexistent/job.png"},
                 "quintara: /: a directory, not a file\n"},
        BadUsage{"FirmwareKindNotSaid", {"firmware", "VP", "/proc/self/exe"}, "say --receipt"},
        BadUsage{"FirmwareBothKinds",
                 {"firmware", "VP", "/proc/self/exe", "--receipt", "--label"},
                 "excludes"},
        BadUsage{"PositionOnReceipt", {"print-image", "VP", "/proc/self/exe", "--x", "5"}, "--x"},
        BadUsage{"ModeOutOfRange",
                 {"print-image", "VP", "/proc/self/exe", "--lang", "tspl", "--mode", "3"},
                 "--mode"},
        BadUsage{"BadMac",
                 {"set-address", "--mac", "02:51:45", "--ip", "10.0.0.2", "--mask", "255.0.0.0",
                  "--gateway", "10.0.0.1"},
                 "--mac"},
        BadUsage{"BadAddress",
                 {"set-address", "--mac", "02:51:45:00:00:01", "--ip", "10.0.0.300", "--mask",
                  "255.0.0.0", "--gateway", "10.0.0.1"},
                 "--ip"},
        BadUsage{"TimeoutOutOfRange", {"discover", "--timeout", "-1"}, "--timeout"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cli_test
