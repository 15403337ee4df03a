// quintara render and quintara explain, run as a user runs them.
#include <gtest/gtest.h>
#include <filesystem>

#include "render_support.h"
#include "support/files.h"

#ifdef QUINTARA_CLI_PATH
namespace quintara::testing::render {
namespace {

// Runs the built program through a shell and checks its exit status and the text it prints. Each
// test writes a small job into a temporary directory, passes its path on the command line and
// searches the captured output for a phrase. Standard error is folded into that output, so a match
// does not depend on the stream a message went to. Arguments reach the shell as they stand, so
// callers put the single quotes round their own paths.
ShellRun Quintara(const std::string& args) {
  return Shell(std::string("'") + QUINTARA_CLI_PATH + "' " + args + " 2>&1");
}

TEST(RenderCommand, WritesOnePngPerPageNamedAfterTheOutput) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("two.zpl"),
                             Text("^XA^FO10,10^GB50,50,50^FS^XZ^XA^FO20,20^GB50,50,50^FS^QQ^XZ")));
  const ShellRun run =
      Quintara("render '" + dir.File("two.zpl") + "' -o '" + dir.File("out.png") + "' --dpi 300");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(std::filesystem::exists(dir.File("out.png")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("out-2.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("out-3.png")));
  // 4 x 6 inches at 300 dpi, and the skipped command named.
  EXPECT_NE(run.out.find("zpl, 2 pages 1200 x 1800, 1200 x 1800"), std::string::npos) << run.out;
  // The offset counts from zero over the whole job: the first label takes 28 bytes, and 25 more of
  // the second come before ^QQ.
  EXPECT_NE(run.out.find("skipped at byte 53: ^QQ: unknown command"), std::string::npos) << run.out;
}

TEST(RenderCommand, LanguageAndWidthAsGiven) {
  TempDir dir;
  // The text opens with a TSPL keyword, so the output has to name the language given by --lang.
  ASSERT_TRUE(WriteFileBytes(dir.File("r.bin"), Text("SIZE is not a command here\n")));
  const ShellRun run = Quintara("render '" + dir.File("r.bin") + "' -o '" + dir.File("r.png") +
                                "' --lang escpos --width 384");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("escpos, 1 page 384 x "), std::string::npos) << run.out;
}

TEST(RenderCommand, FailuresHaveTheirExitStatus) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("empty.zpl"), Text("^XA^XZ")));
  EXPECT_EQ(
      Quintara("render '" + dir.File("empty.zpl") + "' -o '" + dir.File("x.png") + "'").status, 1);
  EXPECT_EQ(
      Quintara("render '" + dir.File("missing.bin") + "' -o '" + dir.File("x.png") + "'").status,
      2);
  // This job ends with 1 when its options are good, so a 2 here comes from the option.
  EXPECT_EQ(Quintara("render '" + dir.File("empty.zpl") + "' -o x.png --lang pcl").status, 2);
  EXPECT_EQ(Quintara("render '" + dir.File("empty.zpl") + "' -o x.png --dpi 250").status, 2);
  EXPECT_EQ(Quintara("render '" + dir.File("empty.zpl") + "' -o /nonexistent/dir/x.png --lang zpl")
                .status,
            1);
}

TEST(RenderCommand, PointsOutUtf8TextTheJobDidNotSelect) {
  TempDir dir;
  // The two bytes C3 A9 are one é in UTF-8, and no ^CI command precedes them.
  ASSERT_TRUE(WriteFileBytes(dir.File("cafe.zpl"), Text("^XA^FO10,10^A0N,30^FDCaf\xC3\xA9^FS^XZ")));
  const ShellRun run =
      Quintara("render '" + dir.File("cafe.zpl") + "' -o '" + dir.File("cafe.png") + "'");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("UTF-8 text read in CP850"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("^CI28"), std::string::npos) << run.out;
}

TEST(ExplainCommand, ListsTheCommands) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("l.tspl"),
                             Text("SIZE 40 mm,30 mm\r\nCLS\r\nBAR 1,2,3,4\r\nPRINT 1\r\n")));
  const ShellRun run = Quintara("explain '" + dir.File("l.tspl") + "'");
  EXPECT_EQ(run.status, 0);
  // BAR starts at byte 23, after 18 bytes of SIZE line and 5 of CLS, line ends included.
  EXPECT_NE(run.out.find("      23  tspl    BAR             \"1,2,3,4\""), std::string::npos)
      << run.out;
  // At 8 dots a millimetre, 40 x 30 mm gives 320 x 240.
  EXPECT_NE(run.out.find("tspl, 1 page 320 x 240"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quintara::testing::render
#endif
