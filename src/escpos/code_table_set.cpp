#include "escpos/code_table_set.h"

#include <algorithm>
#include <charconv>

#include "escpos/charset_codec.h"
#include "languages/code_tables.h"

namespace quintara::escpos {
namespace {

namespace tables = quintara::languages::code_tables;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A table number: decimal digits only, 0-255.
std::optional<int> TableNumber(std::string_view s) {
  int number = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), number);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || s.front() == '-' ||
      number > 255)
    return std::nullopt;
  return number;
}

// The upper half of a charset: the built-in table, else what iconv reads.
std::optional<std::array<char32_t, 128>> UpperHalf(const std::string& charset) {
  if (const tables::Charset* known = tables::FindCharset(charset)) return *known->upper;
  return ReadUpperHalf(charset);
}

}  // namespace

bool CodeTableSet::Add(int number, std::string charset, const std::array<char32_t, 128>& upper) {
  if (IndexOf(number) >= 0 || tables_.size() == kMaxCodeTables) return false;
  Table table{number, std::move(charset), {}};
  for (std::size_t i = 0; i < upper.size(); ++i)
    if (upper[i] >= 0x80) table.bytes.emplace_back(upper[i], static_cast<std::uint8_t>(0x80 + i));
  // A code point at two bytes is sent as the first of them.
  std::stable_sort(table.bytes.begin(), table.bytes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  table.bytes.erase(std::unique(table.bytes.begin(), table.bytes.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    table.bytes.end());
  tables_.push_back(std::move(table));
  return true;
}

void CodeTableSet::Index() {
  holders_.clear();
  for (std::size_t i = 0; i < tables_.size(); ++i)
    for (const auto& [c, byte] : tables_[i].bytes) holders_.emplace_back(c, TableMask{1} << i);
  std::sort(holders_.begin(), holders_.end());
  // One entry per code point, its tables' bits together.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < holders_.size(); ++i) {
    if (kept > 0 && holders_[kept - 1].first == holders_[i].first)
      holders_[kept - 1].second |= holders_[i].second;
    else
      holders_[kept++] = holders_[i];
  }
  holders_.resize(kept);
}

std::optional<CodeTableSet> CodeTableSet::Parse(std::string_view list) {
  CodeTableSet set;
  bool any = false;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trim(item.substr(0, equals));
    const std::string charset(Trim(item.substr(equals + 1)));
    if (charset.empty()) return std::nullopt;
    if (tables::SameName(key, "kanji")) {
      if (!set.doubleByte_.empty() || !CanEncodeInto(charset)) return std::nullopt;
      set.doubleByte_ = charset;
    } else {
      const std::optional<int> number = TableNumber(key);
      if (!number) return std::nullopt;
      const std::optional<std::array<char32_t, 128>> upper = UpperHalf(charset);
      if (!upper || !set.Add(*number, charset, *upper)) return std::nullopt;
    }
    any = true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  if (!any) return std::nullopt;
  set.Index();
  return set;
}

std::shared_ptr<const CodeTableSet> CodeTableSet::Common() {
  static const std::shared_ptr<const CodeTableSet> common = [] {
    auto set = std::make_shared<CodeTableSet>();
    for (const tables::CodeTable& table : tables::kCommonNumbering)
      set->Add(table.number, table.charset, *tables::FindCharset(table.charset)->upper);
    set->Index();
    return set;
  }();
  return common;
}

int CodeTableSet::IndexOf(int number) const {
  for (std::size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].number == number) return static_cast<int>(i);
  return -1;
}

TableMask CodeTableSet::Holders(char32_t c) const {
  const auto it =
      std::lower_bound(holders_.begin(), holders_.end(), c,
                       [](const auto& entry, char32_t key) { return entry.first < key; });
  return it != holders_.end() && it->first == c ? it->second : 0;
}

std::uint8_t CodeTableSet::ByteIn(std::size_t index, char32_t c) const {
  const auto& bytes = tables_[index].bytes;
  const auto it =
      std::lower_bound(bytes.begin(), bytes.end(), c,
                       [](const auto& entry, char32_t key) { return entry.first < key; });
  return it->second;
}

}  // namespace quintara::escpos
