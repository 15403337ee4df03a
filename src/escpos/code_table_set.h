// The character code tables a receipt printer model has: the ESC t number
// of each single-byte table with what each of its bytes is in Unicode, and
// optionally a double-byte charset the printer prints in its kanji mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quintara::escpos {

// A set holds at most this many single-byte tables (one bit each in a mask).
inline constexpr std::size_t kMaxCodeTables = 64;

// Which of a set's tables hold a character: bit i for table i.
using TableMask = std::uint64_t;

class CodeTableSet {
 public:
  struct Table {
    int number;           // what ESC t selects it by
    std::string charset;  // its iconv name
    // The table's bytes 0x80-0xFF by code point, sorted, one byte per code point.
    std::vector<std::pair<char32_t, std::uint8_t>> bytes;
  };

  // The set a list "n=charset,...,kanji=charset" declares (spaces around
  // items allowed; names as iconv knows them, case aside); nothing for a
  // malformed list, a number outside 0-255 or given twice, more than
  // kMaxCodeTables tables, or a charset that is not known.
  static std::optional<CodeTableSet> Parse(std::string_view list);
  // The common numbering (languages/code_tables.h), made once.
  static std::shared_ptr<const CodeTableSet> Common();

  const std::vector<Table>& tables() const { return tables_; }
  // The index of the table ESC t `number` selects, -1 for none of the set.
  int IndexOf(int number) const;
  // The tables that hold `c` (a code point of 0x80 or more): 0 for none.
  TableMask Holders(char32_t c) const;
  // The byte of `c` in table `index`, which holds it.
  std::uint8_t ByteIn(std::size_t index, char32_t c) const;
  // The double-byte charset of kanji mode, empty when the printer has none.
  const std::string& doubleByte() const { return doubleByte_; }

 private:
  bool Add(int number, std::string charset, const std::array<char32_t, 128>& upper);
  void Index();

  std::vector<Table> tables_;
  std::vector<std::pair<char32_t, TableMask>> holders_;  // sorted by code point
  std::string doubleByte_;
};

}  // namespace quintara::escpos
