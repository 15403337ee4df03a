// The code tables' data against the system's iconv, which generated it: a
// table edited by hand, or generated on a system that reads a charset
// otherwise, shows here byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "code_table_reader.h"
#include "languages/code_tables.h"

namespace quintara::testing {
namespace {

namespace tables = quintara::languages::code_tables;

TEST(CodeTables, EveryUpperByteIsWhatIconvReadsIt) {
  for (const tables::Charset& charset : tables::kCharsets) {
    SCOPED_TRACE(charset.name);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char32_t c = tables::Decode(*charset.upper, static_cast<std::uint8_t>(byte));
      const std::string read = ToUtf8(charset.name, std::string(1, static_cast<char>(byte)));
      // A byte iconv reads as nothing, or as more than one character, is 0.
      std::string expected = "<?>";
      if (c != 0) {
        const std::string utf32(reinterpret_cast<const char*>(&c), 4);
        expected = ToUtf8("UTF-32LE", utf32);
      }
      EXPECT_EQ(read, expected) << "byte " << byte;
    }
  }
}

TEST(CodeTables, TheCommonNumberingNamesItsCharsets) {
  for (const auto& [number, charset] : kCommonTables) {
    SCOPED_TRACE(number);
    const tables::CodeTable* table = tables::FindTable(number);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->charset, charset.c_str());
  }
  EXPECT_EQ(tables::kCommonNumbering.size(), kCommonTables.size());
  for (int unused : {1, 6, 12, 20, 44, 53, 255, -1}) EXPECT_EQ(tables::FindTable(unused), nullptr);
  EXPECT_NE(tables::FindCharset("iso-8859-7"), nullptr);
  EXPECT_EQ(tables::FindCharset("CP43"), nullptr);
}

}  // namespace
}  // namespace quintara::testing
