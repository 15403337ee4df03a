/*
 * Turns the bytes of a job's text into UTF-32 characters, UTF-8 by a decoder written out here and
 * the other code pages through iconv. Decode settles on a name, hands UTF-8 to DecodeUtf8 and
 * otherwise asks Converter for a descriptor. Converter keeps each descriptor it opens in
 * converters_, and each failure too, until the destructor closes them. Bytes that form no
 * character become '?' and decoding goes on behind them.
 */
#include "core/code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace quintara::render {

std::u32string DecodeUtf8(std::string_view bytes, bool* valid) {
  std::u32string out;
  out.reserve(bytes.size());
  bool allValid = true;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The lead byte's high bits give the number of bytes that follow: 0xE2 >> 4 is 14, so two. A
    // continuation byte (0x80 to 0xBF) in this place matches nothing and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t code = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < bytes.size();
    if (ok) {
      for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        if ((c >> 6) != 2) {
          ok = false;
          break;
        }
        // Each following byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
        code = (code << 6) | (c & 0x3F);
      }
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      ok = false;
    if (!ok) {
      out.push_back(U'?');
      allValid = false;
      // Only one byte is skipped, so a good character right behind a broken one survives: E2 41
      // gives "?A".
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  if (valid != nullptr) *valid = allValid;
  return out;
}

bool LooksUtf8(std::string_view bytes) {
  bool wide = false;
  for (char c : bytes) wide = wide || static_cast<unsigned char>(c) >= 0x80;
  if (!wide) return false;
  bool valid = false;
  DecodeUtf8(bytes, &valid);
  return valid;
}

CodePages::~CodePages() {
  for (auto& [name, converter] : converters_)
    if (converter != nullptr) iconv_close(static_cast<iconv_t>(converter));
}

void* CodePages::Converter(const std::string& name) {
  auto found = converters_.find(name);
  if (found != converters_.end()) return found->second;
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  // A failed open is kept as nullptr, so an unknown name is not tried again for every text.
  void* converter = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : static_cast<void*>(cd);
  converters_.emplace(name, converter);
  return converter;
}

std::u32string CodePages::Decode(std::string_view bytes, std::string_view name,
                                 std::string_view fallback) {
  const std::string chosen(name.empty() ? fallback : name);
  if (chosen == "UTF-8" || chosen == "UTF8") return DecodeUtf8(bytes);
  void* converter = Converter(chosen);
  if (converter == nullptr && chosen != fallback) converter = Converter(std::string(fallback));
  std::u32string out;
  if (converter == nullptr) {
    for (char c : bytes) out.push_back(static_cast<unsigned char>(c));  // Latin-1
    return out;
  }
  auto cd = static_cast<iconv_t>(converter);
  // The descriptor is shared by successive texts; this clears any shift state the last one left.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // errno is read at once, before push_back can allocate and change it.
    const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
    // Characters converted before an error are kept. A full buffer (E2BIG, 256 characters) just
    // goes round again.
    for (char* p = buffer; p + 4 <= outPtr; p += 4) {
      const auto* u = reinterpret_cast<const unsigned char*>(p);
      out.push_back(static_cast<char32_t>(u[0] | (u[1] << 8) | (u[2] << 16) |
                                          (static_cast<std::uint32_t>(u[3]) << 24)));
    }
    if (error == EILSEQ || error == EINVAL) {
      // A byte the code page does not map (or a cut multi-byte sequence).
      out.push_back(U'?');
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else if (error != 0 && error != E2BIG) {
      break;
    }
  }
  return out;
}

}  // namespace quintara::render
