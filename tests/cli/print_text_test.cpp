// quintara print-text and the demo's line in five scripts, as the printer
// receives them: read back through the code tables the bytes select.
#include <gtest/gtest.h>

#include <string>

#include "cli_runner.h"
#include "escpos/code_table_reader.h"
#include "support/bytes.h"

namespace cli_test {
namespace {

using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::ESC;
using quintara::testing::GS;
using quintara::testing::kCommonTables;
using quintara::testing::ReadText;

struct PrintTextCase {
  const char* name;
  std::vector<std::string> options;
  std::string text;
  Bytes head;           // the justification and size before the text
  std::string readsAs;  // the text as printed, line feed included
  std::map<int, std::string> tables = kCommonTables;
};

TEST(PrintText, TheTextReadsBackThroughTheTablesItSelects) {
  const Bytes left = B({ESC, 'a', 0, 0, GS, '!', 0});
  const std::vector<PrintTextCase> cases = {
      {"the common numbering",
       {},
       "Café – Grüße – Łódź – Привет – €5",
       left,
       "Café – Grüße – Łódź – Привет – €5\n"},
      {"a character in no table", {}, "A你B", left, "A?B\n"},
      {"centred, its own line feed kept",
       {"--align", "center"},
       "Ελλάδα\n",
       B({ESC, 'a', 1, 0, GS, '!', 0}),
       "Ελλάδα\n"},
      {"no line feed", {"--no-feed"}, "Øl", left, "Øl"},
      {"a model's tables",
       {"--tables", "0=CP437,7=CP1251"},
       "Жé€",
       left,
       "Жé€\n",
       {{0, "CP437"}, {7, "CP1251"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingEmulator emulator;
    std::vector<std::string> args = {"print-text", emulator.Port(), c.text};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliResult run = RunQuintara(args);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_NE(run.out.find("text printed on 127.0.0.1:"), std::string::npos) << run.out;
    Bytes job = emulator.Job(1);
    ASSERT_GE(job.size(), c.head.size());
    EXPECT_TRUE(
        quintara::testing::SameBytes(Bytes(job.begin(), job.begin() + c.head.size()), c.head));
    // After the text, a centred one puts the justification back.
    Bytes text(job.begin() + static_cast<long>(c.head.size()), job.end());
    const Bytes reset = B({ESC, 'a', 0, 0});
    if (c.head[2] != 0) {
      ASSERT_GE(text.size(), reset.size());
      EXPECT_TRUE(quintara::testing::SameBytes(Bytes(text.end() - 4, text.end()), reset));
      text.resize(text.size() - reset.size());
    }
    const auto back = ReadText(text, c.tables);
    EXPECT_EQ(back.error, "");
    EXPECT_EQ(back.text, c.readsAs);
  }
}

TEST(Demo, TheReceiptCarriesALineInFiveScripts) {
  RecordingEmulator emulator;
  CliResult run = RunQuintara({"demo", emulator.Port()});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  // The whole job read as text: the line is in it, each script through its
  // own table (Hebrew and Arabic in the order they are seen).
  const auto back = ReadText(emulator.Job(1), kCommonTables);
  EXPECT_EQ(back.error, "");
  EXPECT_NE(back.text.find("Grüße · Ελλάδα · Привет · םולש · راد\n"), std::string::npos)
      << back.text;
}

}  // namespace
}  // namespace cli_test
