/*
 * Converts text between UTF-8, UTF-16 and a narrow code page. The UTF-8 pair is coded by hand and
 * shares no state; the narrow pair opens an iconv converter for each call and runs it through
 * Convert. Both narrow directions take the page name from AnsiCodePage: the choice stored by
 * SetAnsiCodePage under a mutex, or else the locale's character set. If no converter opens for
 * that name, they use the UTF-8 routines. Input that cannot be converted yields a substitute
 * character, not an error.
 */
#include "base/text_convert.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "base/guard.h"

namespace quintara {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
// The byte order is spelled out because plain "UTF-16" lets iconv add or expect a byte-order mark.
// Native order lets the converted bytes be used directly as char16_t.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

std::mutex& CodePageMutex() {
  static std::mutex m;
  return m;
}
// Empty means that no page is chosen. The reference is to the shared string itself, so hold
// CodePageMutex for as long as it is used.
std::string& ChosenCodePage() {
  static std::string name;
  return name;
}

// The locale's character set, read without touching the process locale.
std::string LocaleCodePage() {
  // Worked out once, on the first call; later changes to the environment are not seen. UTF-8
  // stands when the locale cannot be loaded.
  static const std::string name = [] {
    std::string result = "UTF-8";
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return result;
    const char* set = nl_langinfo_l(CODESET, loc);
    if (set != nullptr && *set != '\0' && std::strcmp(set, "ANSI_X3.4-1968") != 0 &&
        std::strcmp(set, "ASCII") != 0)
      result = set;
    // The name has been copied into result by now; set may not be used once loc is freed.
    freelocale(loc);
    return result;
  }();
  return name;
}

// Owns one iconv descriptor. A failed iconv_open gives -1, so check ok() before using get().
// Copying is barred because two owners would close the same descriptor.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Runs iconv over the whole input; on a sequence it cannot convert it calls
// `substitute(out)` and skips `skip(in, left)` input bytes. Before a
// substitute the converter is brought back to its initial shift state, and
// it is brought back again at the end, so that with a stateful code page
// (ISO-2022-JP) the '?' is read as itself and the text ends unshifted.
template <class Out, class Substitute, class Skip>
void Convert(iconv_t cd, const char* in, std::size_t inLeft, Out& out, Substitute substitute,
             Skip skip) {
  using Unit = typename Out::value_type;
  // Aligned for Unit because drain reads the bytes back as whole units.
  alignas(Unit) char buffer[512];
  const auto drain = [&](const char* end) {
    out.append(reinterpret_cast<const Unit*>(buffer),
               static_cast<std::size_t>(end - buffer) / sizeof(Unit));
  };
  const auto reset = [&] {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    drain(outPtr);
  };
  char* input = const_cast<char*>(in);
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t rc = iconv(cd, &input, &inLeft, &outPtr, &outLeft);
    // Saved at once: the append in drain may allocate and change errno.
    int err = errno;
    drain(outPtr);
    // E2BIG only means that the buffer filled up. It has been drained, and iconv has moved input
    // and inLeft past what it converted, so the next round carries on from there.
    if (rc != static_cast<std::size_t>(-1) || err == E2BIG) continue;
    // EILSEQ or EINVAL: a character that cannot be converted, or a cut sequence.
    reset();
    substitute(out);
    std::size_t n = skip(input, inLeft);
    // A skip of 0 would loop forever and one beyond the end would wrap inLeft, so either drops the
    // rest of the input.
    if (n == 0 || n > inLeft) n = inLeft;
    input += n;
    inLeft -= n;
  }
  reset();
}

}  // namespace

std::string AnsiCodePage() {
  {
    // The copy is made under the lock, so a concurrent SetAnsiCodePage cannot alter the name a
    // caller is working with.
    std::lock_guard lock(CodePageMutex());
    if (!ChosenCodePage().empty()) return ChosenCodePage();
  }
  return LocaleCodePage();
}

std::u16string Utf8ToWide(std::string_view s) {
  std::u16string out;
  // Enough for any input: no sequence yields more units than it has bytes, and four bytes yield
  // two units.
  out.reserve(s.size());
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < s.size()) {
    unsigned char b = byte(i);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int need;
    char32_t cp;
    // The lead byte narrows it: E0 and F0 shut out overlong forms, ED surrogates, and F4 values
    // above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Take continuation bytes while they are valid; a broken sequence is
    // replaced once, as a whole (its maximal valid prefix).
    std::size_t j = i + 1;
    int got = 0;
    while (got < need && j < s.size()) {
      unsigned char c = byte(j);
      unsigned char l = got == 0 ? lo : 0x80, h = got == 0 ? hi : 0xBF;
      if (c < l || c > h) break;
      cp = (cp << 6) | (c & 0x3F);
      ++j;
      ++got;
    }
    // E2 82 AC completes as 0x20AC. E2 82 41 stops at 41 with got at 1, gives one U+FFFD, and 41
    // is then read afresh as 'A'.
    if (got < need) {
      out.push_back(kReplacement);
      i = j;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i = j;
  }
  return out;
}

std::string WideToUtf8(std::u16string_view w) {
  std::string out;
  out.reserve(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    char32_t cp = w[i];
    // A high surrogate at the very end fails the length test, so nothing is read past the view,
    // and it becomes a replacement below.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 &&
        w[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::string WideToAnsi(std::u16string_view wide) {
  std::string out;
  if (wide.empty()) return out;
  const std::string page = AnsiCodePage();
  Iconv cd(page.c_str(), kUtf16);
  if (!cd.ok()) {
    // The chosen code page was checked when set; the locale's should open.
    // Fall back to UTF-8 rather than losing the text.
    return WideToUtf8(wide);
  }
  // Convert counts bytes, hence twice the number of units.
  Convert(
      cd.get(), reinterpret_cast<const char*>(wide.data()), wide.size() * 2, out,
      [](std::string& o) { o.push_back('?'); },
      [](const char* in, std::size_t left) -> std::size_t {
        // Skip one character: a surrogate pair counts as one.
        if (left >= 4) {
          char16_t hi, lo;
          std::memcpy(&hi, in, 2);
          std::memcpy(&lo, in + 2, 2);
          if (hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF) return 4;
        }
        return left >= 2 ? 2 : left;
      });
  return out;
}

int WideToAnsi(char* dest, std::size_t capacity, const char16_t* source) {
  if (dest == nullptr || source == nullptr || capacity == 0) return -1;
  std::string text = WideToAnsi(std::u16string_view(source));
  // The terminator counts too: two bytes of text need a capacity of 3.
  if (text.size() + 1 > capacity) {
    dest[0] = '\0';
    return -1;
  }
  std::memcpy(dest, text.data(), text.size());
  dest[text.size()] = '\0';
  return static_cast<int>(text.size());
}

std::u16string AnsiToWide(std::string_view narrow) {
  std::u16string out;
  if (narrow.empty()) return out;
  const std::string page = AnsiCodePage();
  Iconv cd(kUtf16, page.c_str());
  if (!cd.ok()) return Utf8ToWide(narrow);
  // Only one byte is skipped after a failure, so the following byte gets its own chance to start a
  // character.
  Convert(
      cd.get(), narrow.data(), narrow.size(), out,
      [](std::u16string& o) { o.push_back(kReplacement); },
      [](const char*, std::size_t) -> std::size_t { return 1; });
  return out;
}

}  // namespace quintara

extern "C" QUINTARA_API int SetAnsiCodePage(const char* name) {
  return quintara::Guarded([&] {
    using namespace quintara;
    std::string chosen = name ? name : "";
    if (!chosen.empty()) {
      // Both directions must open, since WideToAnsi and AnsiToWide each need one. A refused name
      // returns before the store and leaves the earlier choice in force.
      Iconv to(chosen.c_str(), kUtf16), from(kUtf16, chosen.c_str());
      if (!to.ok() || !from.ok()) return QUINTARA_ERROR_ARGUMENT;
    }
    std::lock_guard lock(CodePageMutex());
    ChosenCodePage() = chosen;
    return QUINTARA_OK;
  });
}
