// quintara render told the wrong language: the job draws nothing, and the
// message says which language its bytes are in.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "support/bytes.h"

namespace cli_test {
namespace {

using quintara::testing::S;
using quintara::testing::TempDir;
using quintara::testing::WriteFileBytes;

TEST(Render, AWrongLanguageNamesTheOneTheBytesAreIn) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("label.tspl"),
                             S("SIZE 40 mm,30 mm\r\nCLS\r\nBAR 1,2,3,4\r\nPRINT 1\r\n")));
  CliResult wrong = RunQuintara({"render", dir.File("label.tspl"), "-o", dir.File("x.png"),
                                 "--lang", "zpl"});
  EXPECT_EQ(wrong.exitCode, 1) << Describe(wrong);
  EXPECT_NE(wrong.err.find("prints nothing (zpl, 0 pages); its bytes look like tspl"),
            std::string::npos)
      << wrong.err;

  // An empty job looks like nothing in particular: no guess is offered.
  ASSERT_TRUE(WriteFileBytes(dir.File("empty.bin"), {}));
  CliResult empty = RunQuintara({"render", dir.File("empty.bin"), "-o", dir.File("y.png"),
                                 "--lang", "zpl"});
  EXPECT_EQ(empty.exitCode, 1) << Describe(empty);
  EXPECT_NE(empty.err.find("prints nothing (zpl, 0 pages)\n"), std::string::npos) << empty.err;
}

}  // namespace
}  // namespace cli_test
