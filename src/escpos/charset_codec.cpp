#include "escpos/charset_codec.h"

#include <iconv.h>

#include <bit>
#include <cstring>

namespace quintara::escpos {
namespace {

constexpr const char* kUtf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

class Converter {
 public:
  Converter() = default;
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() { Close(); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != kNone; }

  void Reopen(const char* to, const char* from) {
    Close();
    cd_ = iconv_open(to, from);
  }

  // Converts `in` whole from the initial shift state, flushing what a
  // stateful charset holds back; the output's length, or -1 when the input
  // cannot be converted whole or the output does not fit.
  int Run(const void* in, std::size_t inSize, void* out, std::size_t outSize) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* input = static_cast<char*>(const_cast<void*>(in));
    char* output = static_cast<char*>(out);
    std::size_t inLeft = inSize, outLeft = outSize;
    if (iconv(cd_, &input, &inLeft, &output, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0)
      return -1;
    if (iconv(cd_, nullptr, nullptr, &output, &outLeft) == static_cast<std::size_t>(-1)) return -1;
    return static_cast<int>(outSize - outLeft);
  }

 private:
  void Close() {
    if (ok()) iconv_close(cd_);
    cd_ = kNone;
  }
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_ = kNone;
};

// The one code point `byte` decodes to, 0 for none (or more than one).
char32_t DecodeByte(Converter& decode, std::uint8_t byte) {
  char32_t out[2] = {};
  return decode.Run(&byte, 1, out, sizeof out) == sizeof(char32_t) ? out[0] : 0;
}

}  // namespace

std::optional<std::array<char32_t, 128>> ReadUpperHalf(const std::string& charset) {
  Converter decode(kUtf32, charset.c_str());
  if (!decode.ok()) return std::nullopt;
  for (int byte = 0x20; byte < 0x7F; ++byte)
    if (DecodeByte(decode, static_cast<std::uint8_t>(byte)) != static_cast<char32_t>(byte))
      return std::nullopt;
  std::array<char32_t, 128> upper{};
  bool any = false;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    upper[i] = DecodeByte(decode, static_cast<std::uint8_t>(0x80 + i));
    any = any || upper[i] != 0;
  }
  if (!any) return std::nullopt;  // a multi-byte charset reads no byte alone
  return upper;
}

bool CanEncodeInto(const std::string& charset) {
  return Converter(charset.c_str(), kUtf32).ok();
}

std::optional<std::array<std::uint8_t, 2>> EncodeDoubleByte(const std::string& charset,
                                                            char32_t c) {
  // Opening a converter loads its module; one per thread, reused while the
  // charset stays the same, keeps that off the per-character path.
  thread_local Converter encode;
  thread_local std::string open;
  if (!encode.ok() || open != charset) {
    open.clear();
    encode.Reopen(charset.c_str(), kUtf32);
    if (!encode.ok()) return std::nullopt;
    open = charset;
  }
  std::array<std::uint8_t, 2> bytes{};
  std::uint8_t out[8];
  if (encode.Run(&c, sizeof c, out, sizeof out) != 2) return std::nullopt;
  std::memcpy(bytes.data(), out, 2);
  return bytes;
}

}  // namespace quintara::escpos
