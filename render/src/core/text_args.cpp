/*
 * Turns the text of command arguments into trimmed views, clamped numbers and lists. Number and
 * Real share ReadReal, which reports whether a digit came, so both can tell a written 0 from no
 * number and use the fallback only for the latter. Trim, SplitArgs and Unquote return views into
 * the caller's text, which has to outlive them.
 */
#include "core/text_args.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quintara::render {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                           text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

namespace {

// Reads [sign] digits [. digits]; false when no digit came.
bool ReadReal(std::string_view text, double& value) {
  text = Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double v = 0;
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    // Past 1e12 further digits are dropped, so a long run of them cannot grow v without end; what
    // is left is still far above kMaxNumber and is clamped by the callers.
    if (v < 1e12) v = v * 10 + (text[i] - '0');
    digits = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      v += (text[i] - '0') * scale;
      scale /= 10;
      digits = true;
      ++i;
    }
  }
  if (!digits) return false;
  value = negative ? -v : v;
  return true;
}

}  // namespace

double Real(std::string_view text, double fallback) {
  double v;
  if (!ReadReal(text, v)) return fallback;
  return std::clamp(v, -double(kMaxNumber), double(kMaxNumber));
}

int Number(std::string_view text, int fallback) {
  double v;
  if (!ReadReal(text, v)) return fallback;
  // The clamp comes before the rounding, so the result fits an int. Halves round away from zero:
  // "12.5" gives 13 and "-2.5" gives -3.
  return static_cast<int>(std::lround(std::clamp(v, -double(kMaxNumber), double(kMaxNumber))));
}

bool IsNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i])) && text[i] != '.') return false;
  return true;
}

std::vector<std::string_view> SplitArgs(std::string_view text, char separator, bool quotes) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  bool quoted = false;
  // i runs one past the last character so that the end of the text closes the last part. Runs of
  // spaces count as one separator, but "a,,b" split at commas keeps its empty middle part.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && quotes && text[i] == '"') quoted = !quoted;
    if (i == text.size() || (!quoted && text[i] == separator)) {
      std::string_view part = Trim(text.substr(start, i - start));
      if (separator != ' ' || !part.empty()) parts.push_back(part);
      start = i + 1;
    }
  }
  return parts;
}

std::string_view Unquote(std::string_view arg) {
  arg = Trim(arg);
  if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
    return arg.substr(1, arg.size() - 2);
  if (!arg.empty() && arg.front() == '"') return arg.substr(1);
  return arg;
}

std::size_t StatusRequestLength(std::string_view text) {
  if (text.size() < 2 || (text[0] != 0x1B && text[0] != '~') || text[1] != '!') return 0;
  std::size_t length = std::min<std::size_t>(3, text.size());
  auto lower = [&](std::size_t i) { return text[i] >= 'a' && text[i] <= 'z'; };
  // A lower-case letter takes the rest of its word along, so ESC !exit measures 6.
  if (length == 3 && lower(2))
    while (length < text.size() && lower(length)) ++length;
  return length;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace quintara::render
