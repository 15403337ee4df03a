// Reads receipt text back as a printer would: bytes in the table the last
// ESC t selected, double-byte characters between FS & and FS ., each
// decoded with the system's iconv (not with the library's tables).
#pragma once

#include <iconv.h>

#include <map>
#include <string>

#include "support/bytes.h"

namespace quintara::testing {

// The common numbering, written out here on its own so that the tests do
// not read it from the tables they check.
inline const std::map<int, std::string> kCommonTables = {
    {0, "CP437"},   {2, "CP850"},   {3, "CP860"},       {4, "CP863"},   {5, "CP865"},
    {13, "CP857"},  {14, "CP737"},  {15, "ISO-8859-7"}, {16, "CP1252"}, {17, "CP866"},
    {18, "CP852"},  {19, "CP858"},  {45, "CP1250"},     {46, "CP1251"}, {47, "CP1253"},
    {48, "CP1254"}, {49, "CP1255"}, {50, "CP1256"},     {51, "CP1257"}, {52, "CP1258"},
};

// `bytes` in `charset` as UTF-8; "<?>" in place of what does not decode.
inline std::string ToUtf8(const std::string& charset, const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no " + charset + ">";
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  char* o = out.data();
  std::size_t inLeft = bytes.size(), outLeft = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1) &&
                  iconv(cd, nullptr, nullptr, &o, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return "<?>";
  out.resize(out.size() - outLeft);
  return out;
}

struct ReadBack {
  std::string text;    // UTF-8
  int selections = 0;  // ESC t commands met
  std::string error;   // what could not be read, empty when all was
};

// `sent` read from table `table` on, with the tables `tables` and the
// double-byte charset `kanji` (empty for none).
inline ReadBack ReadText(const Bytes& sent, const std::map<int, std::string>& tables, int table = 0,
                         const std::string& kanji = "") {
  ReadBack out;
  bool doubleByte = false;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const std::uint8_t b = sent[i];
    if (b == ESC && i + 2 < sent.size() && sent[i + 1] == 't') {
      table = sent[i + 2];
      ++out.selections;
      i += 2;
    } else if (b == FS && i + 1 < sent.size() && sent[i + 1] == '&') {
      doubleByte = true;
      ++i;
    } else if (b == FS && i + 1 < sent.size() && sent[i + 1] == '.') {
      doubleByte = false;
      ++i;
    } else if (doubleByte) {
      if (i + 1 >= sent.size() || kanji.empty()) return out.error = "cut double-byte", out;
      out.text += ToUtf8(kanji, std::string{static_cast<char>(b), static_cast<char>(sent[i + 1])});
      ++i;
    } else if (b < 0x80) {
      out.text += static_cast<char>(b);
    } else {
      const auto it = tables.find(table);
      if (it == tables.end()) return out.error = "byte in table " + std::to_string(table), out;
      out.text += ToUtf8(it->second, std::string(1, static_cast<char>(b)));
    }
  }
  if (doubleByte) out.error = "double-byte mode left on";
  return out;
}

}  // namespace quintara::testing
