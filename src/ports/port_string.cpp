/*
 * Cuts port strings into fields and interprets them. The fields are views into the caller's text,
 * which must outlive them. DecimalField and LocalDevicePath give nullopt for text they cannot use,
 * and what a port number stands for is left to the callback.
 */
#include "ports/port_string.h"

#include <cstdint>
#include <limits>

#include "base/text_convert.h"

namespace quintara {
namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

std::vector<std::u16string_view> SplitPortString(std::u16string_view text) {
  std::vector<std::u16string_view> fields;
  std::size_t start = 0;
  // A comma in last place moves start to the end, so no empty field follows it: ",," gives two
  // empty fields, not three.
  while (start < text.size()) {
    std::size_t comma = text.find(u',', start);
    if (comma == std::u16string_view::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  // An empty text, or one ending in a comma: nothing more to add, except that
  // a text that is only separators still yields its empty leading fields.
  if (text.empty()) fields.push_back(text);
  return fields;
}

std::optional<int> DecimalField(std::u16string_view field) {
  std::size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == u'+' || field[i] == u'-')) {
    negative = field[i] == u'-';
    ++i;
  }
  if (i == field.size() || !IsDigit(field[i])) return std::nullopt;
  // One above the largest int, the magnitude of the smallest: "-2147483648" passes, while
  // "2147483648" gets through the loop and fails the check after it.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i) {
    value = value * 10 + (field[i] - u'0');
    if (value > kLimit) return std::nullopt;  // stop before a long digit run can overflow
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<std::string> LocalDevicePath(
    std::u16string_view name, const std::function<std::optional<std::string>(int)>& numbered) {
  // The first three units are skipped without being compared, so matching the prefix is up to the
  // caller.
  const std::u16string_view tail = name.size() > 3 ? name.substr(3) : u"";
  if (!tail.empty() && tail[0] == u'/') return WideToUtf8(tail);
  // Refusing a leading zero also rules out 0 itself, so the callback gets 1 or more; nine digits
  // fit an int.
  if (tail.empty() || tail.size() > 9 || tail[0] == u'0') return std::nullopt;
  int number = 0;
  for (char16_t c : tail) {
    if (!IsDigit(c)) return std::nullopt;
    number = number * 10 + (c - u'0');
  }
  return numbered(number);
}

}  // namespace quintara
