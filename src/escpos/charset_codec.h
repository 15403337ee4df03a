// The iconv side of receipt text: reading a single-byte charset's bytes as
// Unicode when the built-in tables do not carry it, and encoding characters
// into a double-byte charset.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quintara::escpos {

// Bytes 0x80-0xFF of `charset` as code points (0 for a byte it maps to
// nothing); nothing when iconv does not know the charset, or it is not a
// single-byte charset that keeps ASCII below 0x80.
std::optional<std::array<char32_t, 128>> ReadUpperHalf(const std::string& charset);

// Whether iconv can encode into `charset`.
bool CanEncodeInto(const std::string& charset);

// The two bytes of `c` in double-byte `charset`, nothing when the charset
// lacks it or gives it another length. Keeps one converter per thread for
// the charset it last used.
std::optional<std::array<std::uint8_t, 2>> EncodeDoubleByte(const std::string& charset, char32_t c);

}  // namespace quintara::escpos
