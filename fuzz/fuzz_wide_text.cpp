// Arbitrary UTF-16 (unpaired surrogates, zero units, any length) through
// FormatWide with the formats the library uses and through WideToAnsi in
// several code pages, stateless and stateful.
//
// Input: byte 0 picks the code page, bytes 1-2 the FormatWide capacity
// (1-512 code units), the rest is the text as UTF-16LE.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/text_convert.h"
#include "base/text_format.h"
#include "exact_input.h"
#include "quintara.h"

using namespace quintara;

namespace {

constexpr const char* kCodePages[] = {"UTF-8",     "CP1252",      "GB18030",
                                      "SHIFT_JIS", "ISO-2022-JP", "CP437"};

std::size_t UnitsBefore(const char16_t* text, std::size_t limit) {
  std::size_t n = 0;
  while (n < limit && text[n] != u'\0') ++n;
  return n;
}

// The text with every unpaired surrogate replaced by `mark`.
std::u16string Paired(std::u16string_view text, char16_t mark) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      out.push_back(u);
      out.push_back(text[++i]);
    } else {
      out.push_back(u >= 0xD800 && u <= 0xDFFF ? mark : u);
    }
  }
  return out;
}

// FormatWide into a buffer of exactly `capacity` units: the result is the
// expected text, cut to capacity - 1 units when it does not fit.
void CheckFormat(std::size_t capacity, const char16_t* format, std::u16string_view expected,
                 const char16_t* text) {
  fuzzing::ExactBuffer<char16_t> buffer(capacity);
  const std::int32_t result = FormatWide(buffer.data(), capacity, format, text);
  const std::size_t length = UnitsBefore(buffer.data(), capacity);
  if (length == capacity) std::abort();  // not terminated
  const bool fits = expected.size() < capacity;
  if (result != (fits ? 0 : kFormatTruncated)) std::abort();
  if (std::u16string_view(buffer.data(), length) != expected.substr(0, capacity - 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const char* page = kCodePages[data[0] % std::size(kCodePages)];
  const std::size_t capacity = 1 + (data[1] | data[2] << 8) % 512;
  const std::size_t units = (size - 3) / 2;
  fuzzing::ExactBuffer<char16_t> raw(units);
  if (units) std::memcpy(raw.data(), data + 3, units * 2);
  const auto text = fuzzing::TerminatedCopy<char16_t>(raw.span());
  const std::u16string_view all(raw.data(), units);
  const std::u16string_view upToZero(text.data(), UnitsBefore(text.data(), units));

  CheckFormat(capacity, u"%ws", upToZero, text.data());
  CheckFormat(capacity, u"%.32ws", upToZero.substr(0, 32), text.data());
  CheckFormat(capacity, u"%.18ws", upToZero.substr(0, 18), text.data());
  {
    std::u16string padded = u"[";
    if (upToZero.size() < 40) padded.append(40 - upToZero.size(), u' ');
    padded.append(upToZero);
    padded.append(u"]");
    CheckFormat(capacity, u"[%40s]", padded, text.data());
  }

  if (SetAnsiCodePage(page) != QUINTARA_OK) std::abort();
  const std::string narrow = WideToAnsi(all);
  // The caller's destination sized by the rule of the command builders (two
  // bytes a unit and the terminator) may still be too small for a four-byte
  // character; a smaller one must be refused whole, never cut.
  for (std::size_t room : {2 * upToZero.size() + 1, upToZero.size() + 1}) {
    fuzzing::ExactBuffer<char> dest(room);
    const int n = WideToAnsi(dest.data(), room, text.data());
    const std::string whole = WideToAnsi(upToZero);
    if (n < 0) {
      if (dest.data()[0] != '\0' || whole.size() + 1 <= room) std::abort();
    } else if (static_cast<std::size_t>(n) != whole.size() || dest.data()[n] != '\0' ||
               std::memcmp(dest.data(), whole.data(), whole.size()) != 0) {
      std::abort();
    }
  }
  // UTF-8 holds every character: the text comes back, with '?' for what is
  // not a character (an unpaired surrogate).
  if (std::string_view(page) == "UTF-8") {
    if (narrow != WideToUtf8(Paired(all, u'?')) || AnsiToWide(narrow) != Paired(all, u'?'))
      std::abort();
  }
  return 0;
}
