// Character-set conversions between UTF-8, UTF-16 and the narrow ("ANSI")
// code page in which narrow texts travel to the printer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quintara {

// UTF-8 to UTF-16; every invalid byte sequence becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view utf8);
// UTF-16 to UTF-8 (file paths); an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view wide);

// UTF-16 to the narrow code page; a character the code page lacks becomes '?'.
std::string WideToAnsi(std::u16string_view wide);
// Writes the converted text and a zero byte into dest (capacity bytes) and
// returns the byte count without the terminator; -1 (dest empty) when it
// does not fit.
int WideToAnsi(char* dest, std::size_t capacity, const char16_t* source);
// Narrow code page to UTF-16; a byte sequence the code page does not define
// becomes U+FFFD.
std::u16string AnsiToWide(std::string_view narrow);

// The iconv name of the narrow code page in use: the one chosen with
// SetAnsiCodePage, else the character set of the environment's locale
// (plain ASCII taken as UTF-8).
std::string AnsiCodePage();

}  // namespace quintara
