// Bounded printf-style formatting for command texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quintara {

// Formats into `buffer` of `size` bytes. Returns the text length, or -1 with
// an empty buffer when the text and its terminator do not fit (nothing is
// ever cut) or the format is missing.
int FormatText(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Formats into a string of whatever length the text needs: for commands
// whose caller-supplied text may be longer than any fixed buffer.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Results of FormatWide, as the Windows string-safe functions give them.
inline constexpr std::int32_t kFormatInvalidArgument = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t kFormatTruncated = static_cast<std::int32_t>(0x8007007Au);

// Formats UTF-16 text into `buffer` of `capacity` code units. 0 when the
// whole text fitted; kFormatTruncated when it was cut to capacity - 1 units
// (and terminated); kFormatInvalidArgument for a capacity of 0 or above
// 2147483647. Conversions: %d %i %u %x %X with flags, width and precision,
// %c, %s / %ws / %ls (UTF-16), %S / %hs (narrow, one unit per byte), %%.
std::int32_t FormatWide(char16_t* buffer, std::size_t capacity, const char16_t* format, ...);

}  // namespace quintara
