// quintara render told the wrong language: the job draws nothing, and the
// message says which language its bytes are in; every command takes the
// language's name in any letter case.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/bytes.h"
#include "support/image_files.h"

namespace cli_test {
namespace {

using quintara::testing::S;
using quintara::testing::TempDir;
using quintara::testing::WriteFileBytes;

TEST(Render, AWrongLanguageNamesTheOneTheBytesAreIn) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("label.tspl"),
                             S("SIZE 40 mm,30 mm\r\nCLS\r\nBAR 1,2,3,4\r\nPRINT 1\r\n")));
  CliResult wrong =
      RunQuintara({"render", dir.File("label.tspl"), "-o", dir.File("x.png"), "--lang", "zpl"});
  EXPECT_EQ(wrong.exitCode, 1) << Describe(wrong);
  EXPECT_NE(wrong.err.find("prints nothing (zpl, 0 pages); its bytes look like tspl"),
            std::string::npos)
      << wrong.err;

  // An empty job looks like nothing in particular: no guess is offered.
  ASSERT_TRUE(WriteFileBytes(dir.File("empty.bin"), {}));
  CliResult empty =
      RunQuintara({"render", dir.File("empty.bin"), "-o", dir.File("y.png"), "--lang", "zpl"});
  EXPECT_EQ(empty.exitCode, 1) << Describe(empty);
  EXPECT_NE(empty.err.find("prints nothing (zpl, 0 pages)\n"), std::string::npos) << empty.err;
}

TEST(Render, EveryCommandTakesTheLanguageInAnyLetterCase) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("label.zpl"), S("^XA^FO10,10^GB50,50,50^FS^XZ")));
  // One dark pixel: 8 dots wide as sent.
  ASSERT_TRUE(quintara::testing::WritePng(dir.File("dot.png"), 1, 1, {0xFF000000u}));
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  const Case cases[] = {
      {{"render", dir.File("label.zpl"), "-o", dir.File("l.png"), "--lang", "ZPL"},
       "zpl, 1 page 812 x 1218\n"},
      {{"render", dir.File("label.zpl"), "-o", dir.File("l.png"), "--lang", "Auto"},
       "zpl, 1 page 812 x 1218\n"},
      {{"explain", dir.File("label.zpl"), "--lang", "Zpl"}, "  zpl     ^GB"},
      {{"preview", dir.File("dot.png"), "-o", dir.File("p.png"), "--lang", "TSPL"},
       ": 8 x 1 dots as TSPL sends them, 1 of them print\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " --lang " + c.args.back());
    CliResult run = RunQuintara(c.args);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace cli_test
