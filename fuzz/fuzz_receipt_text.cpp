// Arbitrary bytes as UTF-8 receipt text, encoded into a set of code tables
// from a printer state, and the bytes read back as the printer reads them:
// valid UTF-8 always encodes, invalid never does, and what comes back is the
// input with '?' exactly where no table (or the double-byte charset) holds
// a character.
//
// Input: byte 0 picks the table set (low bits) and the printer's table
// (high bits), the rest is the text.
// fuzz-link: quintara_languages
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "escpos/code_table_set.h"
#include "escpos/text_encoder.h"
#include "exact_input.h"
#include "languages/code_tables.h"

using namespace quintara::escpos;
namespace tables = quintara::languages::code_tables;

namespace {

const CodeTableSet& Set(unsigned pick) {
  static const CodeTableSet common = *CodeTableSet::Common();
  static const CodeTableSet model = *CodeTableSet::Parse("0=CP437,7=CP1251,9=CP1253");
  static const CodeTableSet kanji = *CodeTableSet::Parse("0=CP437,16=CP1252,kanji=GB18030");
  switch (pick % 3) {
    case 0: return common;
    case 1: return model;
    default: return kanji;
  }
}

void Require(bool condition) {
  if (!condition) std::abort();
}

// The code point a byte of table `number` of `set` stands for.
char32_t FromTable(const CodeTableSet& set, int number, std::uint8_t byte) {
  const int index = set.IndexOf(number);
  Require(index >= 0);
  const auto* charset = tables::FindCharset(set.tables()[static_cast<std::size_t>(index)].charset);
  Require(charset != nullptr);
  return tables::Decode(*charset->upper, byte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const CodeTableSet& set = Set(data[0]);
  const int current = data[0] >> 7 ? kUnknownTable : 0;
  const quintara::fuzzing::ExactBuffer<char> text(
      std::span(reinterpret_cast<const char*>(data + 1), size - 1));
  const std::string_view input(text.data(), text.size());

  const auto points = DecodeUtf8(input);
  const auto encoded = EncodeText(input, set, current);
  Require(points.has_value() == encoded.has_value());
  if (!encoded) return 0;
  // A text's own ESC and FS bytes go out as they are and would read as commands.
  if (input.find_first_of("\x1B\x1C") != std::string_view::npos) return 0;

  // Read back, one character per input character.
  const auto& bytes = encoded->bytes;
  int table = current;
  bool doubleByte = false;
  std::size_t next = 0;  // the input character the next byte stands for
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (b == 0x1B && i + 2 < bytes.size() && bytes[i + 1] == 't') {
      table = bytes[i + 2];
      i += 2;
      continue;
    }
    if (b == 0x1C && i + 1 < bytes.size() && (bytes[i + 1] == '&' || bytes[i + 1] == '.')) {
      doubleByte = bytes[i + 1] == '&';
      ++i;
      continue;
    }
    Require(next < points->size());
    const char32_t expected = (*points)[next++];
    if (doubleByte) {
      Require(i + 1 < bytes.size() && !set.doubleByte().empty());
      ++i;  // a pair the charset gave for this character
    } else if (b < 0x80) {
      Require(b == expected || (b == '?' && set.Holders(expected) == 0 && expected >= 0x80));
    } else {
      Require(FromTable(set, table, b) == expected);
    }
  }
  Require(next == points->size() && !doubleByte);
  Require(encoded->table == table);
  return 0;
}
