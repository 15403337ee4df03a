// ESC t n selects the character code table the receipt's text bytes are
// read in, by the numbering most receipt printers share: each table's
// character is drawn as the same character from another table that holds
// it at another byte, and not as the CP437 character of that byte.
#include <gtest/gtest.h>

#include "render_support.h"

namespace quintara::testing::render {
namespace {

struct TableCase {
  const char* name;
  int table, byte;
  int sameTable, sameByte;  // where another table holds the character; -1: none does
};
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

Bytes Line(int table, int byte) {
  return B({ESC, '@', ESC, 't', table, byte, LF});
}

class CodeTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(CodeTable, ByteIsTheTablesCharacter) {
  const TableCase& c = GetParam();
  const Result drawn = RenderJob(Line(c.table, c.byte), Language::kEscPos);
  ASSERT_EQ(drawn.pages.size(), 1u);
  EXPECT_EQ(drawn.noteCount, 0u);
  EXPECT_GT(drawn.pages[0].PrintedDots(), 20u);
  if (c.sameTable >= 0) {
    const Result same = RenderJob(Line(c.sameTable, c.sameByte), Language::kEscPos);
    ASSERT_EQ(same.pages.size(), 1u);
    EXPECT_EQ(drawn.pages[0].bits, same.pages[0].bits)
        << "not the character of table 0x" << std::hex << c.sameTable;
  }
  const Result cp437 = RenderJob(Line(0, c.byte), Language::kEscPos);
  ASSERT_EQ(cp437.pages.size(), 1u);
  EXPECT_NE(drawn.pages[0].bits, cp437.pages[0].bits) << "drawn as CP437";
}

INSTANTIATE_TEST_SUITE_P(
    EscPos, CodeTable,
    ::testing::Values(
        TableCase{"Cp850OSlash", 2, 0x9D, 16, 0xD8}, TableCase{"Cp860ATilde", 3, 0x8E, 2, 0xC7},
        TableCase{"Cp863EGrave", 4, 0x91, 2, 0xD4}, TableCase{"Cp865OSlash", 5, 0x9B, 16, 0xF8},
        TableCase{"Cp857SCedilla", 13, 0x9F, 18, 0xAD}, TableCase{"Cp737Omega", 14, 0x97, 0, 0xEA},
        TableCase{"Iso8859_7Lambda", 15, 0xEB, 14, 0xA2},
        TableCase{"Cp1252Euro", 16, 0x80, 19, 0xD5}, TableCase{"Cp866Zhe", 17, 0x86, 46, 0xC6},
        TableCase{"Cp852LStroke", 18, 0x9D, 45, 0xA3}, TableCase{"Cp858Euro", 19, 0xD5, 16, 0x80},
        TableCase{"Cp1250ODoubleAcute", 45, 0xF5, 18, 0x8B},
        TableCase{"Cp1251Zhe", 46, 0xC6, 17, 0x86}, TableCase{"Cp1253Omega", 47, 0xD9, 0, 0xEA},
        TableCase{"Cp1254GBreve", 48, 0xD0, 13, 0xA6}, TableCase{"Cp1255Alef", 49, 0xE0, -1, 0},
        TableCase{"Cp1256Ain", 50, 0xDA, -1, 0}, TableCase{"Cp1257AOgonek", 51, 0xC0, 18, 0xA4},
        TableCase{"Cp1258DStroke", 52, 0xD0, 18, 0xD1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodeTable, Cp437AndNumbersOutsideTheNumberingReadAsCp437) {
  const Result e = RenderJob(Line(16, 0xE9), Language::kEscPos);
  ASSERT_EQ(e.pages.size(), 1u);
  for (int table : {0, 1, 6, 12, 20, 44, 53, 255}) {
    const Result r = RenderJob(Line(table, 0x82), Language::kEscPos);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].bits, e.pages[0].bits) << "ESC t " << table << " 0x82 is not é";
  }
}

}  // namespace
}  // namespace quintara::testing::render
