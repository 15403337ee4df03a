/*
 * Turns UTF-8 text into the bytes a receipt printer needs. The text is decoded first, then each
 * character gets a bit mask of the tables that hold it, and only then does one walk over the
 * characters write the bytes, adding a table selection or a double-byte bracket where the next
 * character calls for it. The masks come first because choosing a table looks ahead over the
 * characters that follow. Nothing is kept between calls: the caller passes in the printer's
 * current table and gets the resulting one back with the bytes.
 */
#include "escpos/text_encoder.h"

#include <cstring>

#include "escpos/charset_codec.h"
#include "escpos/escpos_commands.h"

namespace quintara::escpos {
namespace {

inline constexpr std::uint8_t kFs = 0x1C;
// Characters below U+0080 are in every table.
inline constexpr TableMask kEveryTable = ~TableMask{0};

// How many characters from `from` on table `index` can print without a
// switch: those it holds, and those no table holds (they need none).
std::size_t RunLength(const std::vector<TableMask>& holders, std::size_t from, std::size_t index) {
  std::size_t end = from;
  while (end < holders.size() && (holders[end] == 0 || (holders[end] >> index & 1) != 0)) ++end;
  return end - from;
}

// The character at `from` must be held by some table; with an empty mask the result would be 0 for
// want of a candidate. A candidate's run is at least 1, and the strict comparison keeps the first
// of equal runs.
std::size_t BestTable(const std::vector<TableMask>& holders, std::size_t from) {
  std::size_t best = 0, bestRun = 0;
  for (std::size_t index = 0; index < kMaxCodeTables; ++index) {
    if ((holders[from] >> index & 1) == 0) continue;
    const std::size_t run = RunLength(holders, from, index);
    if (run > bestRun) best = index, bestRun = run;
  }
  return best;
}

}  // namespace

bool IsAscii(std::string_view text) {
  // Eight bytes at a time: this is the whole cost of an ASCII text.
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    // Copied with memcpy because the text may start at any address; the mask tests the top bit of
    // each byte, so byte order does not matter.
    std::memcpy(&word, text.data() + i, 8);
    if ((word & 0x8080808080808080ull) != 0) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

std::optional<std::u32string> DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    std::size_t need;
    char32_t c;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2, c = lead & 0x0F;
      if (lead == 0xE0) lo = 0xA0;  // no overlong forms
      if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3, c = lead & 0x07;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
      return std::nullopt;
    }
    if (s.size() - i - 1 < need) return std::nullopt;
    for (std::size_t k = 1; k <= need; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if (next < (k == 1 ? lo : 0x80) || next > (k == 1 ? hi : 0xBF)) return std::nullopt;
      // For E2 82 AC, c goes from 0x02 to 0x82, then to 0x20AC, the euro sign.
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(c);
    i += need + 1;
  }
  return out;
}

std::optional<EncodedText> EncodeText(std::string_view utf8, const CodeTableSet& set, int current) {
  const std::optional<std::u32string> text = DecodeUtf8(utf8);
  if (!text) return std::nullopt;

  std::vector<TableMask> holders(text->size());
  for (std::size_t i = 0; i < text->size(); ++i)
    holders[i] = (*text)[i] < 0x80 ? kEveryTable : set.Holders((*text)[i]);

  EncodedText out{{}, current};
  out.bytes.reserve(utf8.size() + 8);
  // A position in the set, not a table number; while it is negative, the first character that
  // needs a table selects one.
  int index = current == kUnknownTable ? -1 : set.IndexOf(current);
  bool doubleByte = false;  // inside FS & ... FS .
  for (std::size_t i = 0; i < text->size(); ++i) {
    const char32_t c = (*text)[i];
    std::optional<std::array<std::uint8_t, 2>> pair;
    if (holders[i] == 0 && !set.doubleByte().empty()) pair = EncodeDoubleByte(set.doubleByte(), c);
    // The bracket closes before any single byte, ASCII included, so that byte is not taken as half
    // of a pair.
    if (doubleByte && !pair) {
      out.bytes.insert(out.bytes.end(), {kFs, '.'});
      doubleByte = false;
    }
    if (pair) {
      if (!doubleByte) out.bytes.insert(out.bytes.end(), {kFs, '&'});
      doubleByte = true;
      out.bytes.insert(out.bytes.end(), pair->begin(), pair->end());
    } else if (c < 0x80) {
      out.bytes.push_back(static_cast<std::uint8_t>(c));
    } else if (holders[i] == 0) {
      out.bytes.push_back('?');
    } else {
      if (index < 0 || (holders[i] >> index & 1) == 0) {
        index = static_cast<int>(BestTable(holders, i));
        out.table = set.tables()[static_cast<std::size_t>(index)].number;
        const auto select = CodeTable(out.table);
        out.bytes.insert(out.bytes.end(), select.begin(), select.end());
      }
      out.bytes.push_back(set.ByteIn(static_cast<std::size_t>(index), c));
    }
  }
  if (doubleByte) out.bytes.insert(out.bytes.end(), {kFs, '.'});
  return out;
}

}  // namespace quintara::escpos
