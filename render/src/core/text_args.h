// Reading the arguments of the text command languages (TSPL, CPCL, ZPL):
// numbers that never overflow, and argument lists split at their separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quintara::render {

// Coordinates and sizes are kept within this, so sums of a few of them
// never overflow an int.
inline constexpr long kMaxNumber = 10'000'000;

std::string_view Trim(std::string_view text);
// The leading number of `text` (spaces, a sign, digits, an optional
// fraction), rounded and clamped to +-kMaxNumber; `fallback` when there is
// none.
int Number(std::string_view text, int fallback);
double Real(std::string_view text, double fallback);
bool IsNumber(std::string_view text);

// Splits at `separator` (outside double quotes when `quotes`), trimming
// each part. "a, b,\"c,d\"" gives a, b, "c,d".
std::vector<std::string_view> SplitArgs(std::string_view text, char separator, bool quotes);
// The text between the double quotes that begin and end `arg` (unchanged
// when it is not quoted).
std::string_view Unquote(std::string_view arg);
// The label printers' status requests, ESC ! or ~! and a letter (or a
// lower-case word, "ESC !exit"): their length at the start of `text`, 0 when
// none starts there.
std::size_t StatusRequestLength(std::string_view text);

// Upper-case copy of ASCII letters.
std::string Upper(std::string_view text);

}  // namespace quintara::render
