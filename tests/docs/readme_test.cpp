// The README's table of result codes is the library's own table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/result_codes.h"

namespace {

// A file that cannot be opened gives an empty string, which the test checks for first.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Readme, ResultCodeTableMatchesTheLibrary) {
  const std::string readme = ReadFile(std::string(QUINTARA_SOURCE_DIR) + "/README.md");
  ASSERT_FALSE(readme.empty());
  for (const auto& r : quintara::AllResults()) {
    // The row has to match exactly, with one space on either side of each inner bar, so realigning
    // the README's columns breaks the test.
    std::string row = "| " + std::to_string(r.code) + " | " + r.name + " | " + r.text + " |";
    EXPECT_NE(readme.find(row), std::string::npos) << "README lacks the row:\n" << row;
    EXPECT_STREQ(GetResultText(r.code), r.text);
  }
}

}  // namespace
