// The SDK's version and notice texts.
#include <array>
#include <cstddef>
#include <string_view>

#include "quintara.h"

namespace {

// Both texts are built at compile time, so the exports just return pointers to static,
// NUL-terminated storage that callers must not free or modify.
constexpr char kSdkVersion[] = "Quintara.Windows.SDK_2.1.0.1";

// Our two-line notice; GetCopyRight gives its bytes in hexadecimal.
constexpr std::string_view kNotice = "Quintara Printer SDK\nCopyright 2026 Quintara developers";
static_assert(kNotice.size() == 55, "the notice is 55 bytes");

// Two digits and a space per byte, less the space the first byte lacks: 4 + 55 * 3 - 1 = 168,
// terminator not counted.
constexpr std::size_t kCopyRightLength =
    4 + kNotice.size() * 3 - 1;  // "MFT:" + "XX" joined by spaces
static_assert(kCopyRightLength == 168);

constexpr std::array<char, kCopyRightLength + 1> MakeCopyRight() {
  std::array<char, kCopyRightLength + 1> out{};
  constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t k = 0;
  for (char c : std::string_view("MFT:")) out[k++] = c;
  for (std::size_t i = 0; i < kNotice.size(); ++i) {
    if (i > 0) out[k++] = ' ';
    // Unsigned, so a byte above 0x7F cannot give a negative index where char is signed; 'Q' (0x51)
    // becomes "51".
    unsigned char b = static_cast<unsigned char>(kNotice[i]);
    out[k++] = kHex[b >> 4];
    out[k++] = kHex[b & 0xF];
  }
  out[k] = '\0';
  return out;
}

constexpr auto kCopyRight = MakeCopyRight();

}  // namespace

extern "C" QUINTARA_API const char* GetSdkVer(void) {
  return kSdkVersion;
}
extern "C" QUINTARA_API const char* GetCopyRight(void) {
  return kCopyRight.data();
}
