/*
 * Formats printf-style text into fixed buffers, growing strings and UTF-16 buffers. The two narrow
 * functions leave the work to vsnprintf and differ in how they deal with length: one refuses text
 * that does not fit, the other measures first and then allocates. FormatWide parses its format
 * itself, sends every unit through a WideSink that enforces the capacity, and hands integer
 * conversions to PutNumber, which uses the narrow snprintf. No state is kept between calls.
 */
#include "base/text_format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace quintara {

int FormatText(char* buffer, std::size_t size, const char* format, ...) {
  if (buffer == nullptr || size == 0) return -1;
  buffer[0] = '\0';
  if (format == nullptr) return -1;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  // vsnprintf returns the length the full text would have, without the terminator. With size 4,
  // "abc" gives 3 and fits, while "abcd" gives 4 and is refused.
  if (n < 0 || static_cast<std::size_t>(n) >= size) {
    buffer[0] = '\0';  // overflow leaves an empty text: nothing is cut
    return -1;
  }
  return n;
}

std::string FormatString(const char* format, ...) {
  std::string out;
  if (format == nullptr) return out;
  va_list args;
  va_start(args, format);
  // The measuring pass uses up args, so the second pass needs its own copy, taken before the first
  // one runs.
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    // One extra byte gives vsnprintf room for its terminator; the second resize takes it off the
    // string again.
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(again);
  return out;
}

namespace {

// Appends UTF-16 output, counting what would not fit.
struct WideSink {
  char16_t* buffer;
  std::size_t limit;  // units that may be stored (capacity - 1)
  std::size_t used = 0;
  bool truncated = false;

  void Put(char16_t c) {
    if (used < limit)
      buffer[used++] = c;
    else
      truncated = true;
  }
  void Pad(std::size_t n, char16_t c) {
    while (n-- > 0) Put(c);
  }
};

// args is taken by reference so that the caller's position moves on past the number read here. The
// argument type must match the conversion: l reads a long, otherwise an int or unsigned.
void PutNumber(WideSink& out, std::string_view flags, va_list& args, char conv, bool isLong) {
  // Rebuild a narrow format for the one conversion and let snprintf do it.
  char format[32];
  char text[80];
  // Flags "-5" with isLong and 'd' build "%-5ld".
  std::snprintf(format, sizeof format, "%%%.*s%s%c", static_cast<int>(flags.size()), flags.data(),
                isLong ? "l" : "", conv);
  int n;
  if (conv == 'd' || conv == 'i')
    n = isLong ? std::snprintf(text, sizeof text, format, va_arg(args, long))
               : std::snprintf(text, sizeof text, format, va_arg(args, int));
  else
    n = isLong ? std::snprintf(text, sizeof text, format, va_arg(args, unsigned long))
               : std::snprintf(text, sizeof text, format, va_arg(args, unsigned));
  for (int k = 0; k < n && k < static_cast<int>(sizeof text) - 1; ++k)
    out.Put(static_cast<unsigned char>(text[k]));
}

}  // namespace

std::int32_t FormatWide(char16_t* buffer, std::size_t capacity, const char16_t* format, ...) {
  if (capacity == 0 || capacity > 2147483647u || buffer == nullptr) {
    // Even an oversized capacity leaves an empty, terminated text when there is a buffer to write
    // to.
    if (capacity != 0 && buffer != nullptr) buffer[0] = u'\0';
    return kFormatInvalidArgument;
  }
  buffer[0] = u'\0';
  if (format == nullptr) return kFormatInvalidArgument;
  // One unit is held back for the terminator, so used never passes capacity - 1 and the final
  // store stays in bounds.
  WideSink out{buffer, capacity - 1};
  va_list args;
  va_start(args, format);
  for (const char16_t* p = format; *p != u'\0'; ++p) {
    if (*p != u'%') {
      out.Put(*p);
      continue;
    }
    ++p;
    if (*p == u'%') {
      out.Put(u'%');
      continue;
    }
    // flags, width, precision (narrow copy for the number formatter)
    char flags[24];
    std::size_t flagsLen = 0;
    bool leftAlign = false;
    int width = 0, precision = -1;
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') {
      if (*p == u'-') leftAlign = true;
      if (flagsLen < sizeof flags - 1) flags[flagsLen++] = static_cast<char>(*p);
      ++p;
    }
    // A width or precision: digits, or '*' taking the next int argument.
    // Kept within kMaxField so that no format can overflow the count.
    constexpr int kMaxField = 4096;
    // The cap applies at every digit: 99999 goes 9, 99, 999, 4096, 4096. The clamp serves '*'
    // arguments, where negating the lowest int in the width code below would overflow.
    const auto readField = [&](int& value) {
      if (*p == u'*') {
        value = va_arg(args, int);
        ++p;
      } else {
        value = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p) value = std::min(value * 10 + (*p - u'0'), kMaxField);
      }
      value = std::clamp(value, -kMaxField, kMaxField);
    };
    // Puts the value actually read into the narrow copy instead of the '*', because PutNumber
    // passes snprintf just the number and no width or precision argument.
    const auto append = [&](const char* prefix, int value) {
      char text[24];
      int n = std::snprintf(text, sizeof text, "%s%d", prefix, value);
      for (int k = 0; k < n && flagsLen < sizeof flags - 1; ++k) flags[flagsLen++] = text[k];
    };
    if ((*p >= u'0' && *p <= u'9') || *p == u'*') {
      readField(width);
      if (width < 0) {  // a negative '*' width means left alignment
        leftAlign = true;
        width = -width;
        append("-", width);
      } else {
        append("", width);
      }
    }
    if (*p == u'.') {
      ++p;
      // A '.' with no digits after it reads as precision 0, which for a string prints nothing.
      readField(precision);
      if (precision < 0) {
        precision = -1;  // a negative '*' precision is taken as none
      } else {
        append(".", precision);
      }
    }
    bool isLong = false, isWide = false, isShort = false;
    if (*p == u'l') {
      isLong = true;
      ++p;
    } else if (*p == u'w') {
      isWide = true;
      ++p;
    } else if (*p == u'h') {
      isShort = true;
      ++p;
    }
    char16_t conv = *p;
    // The format ended inside a conversion. Leaving the loop here keeps its ++p from stepping over
    // the terminator; the unfinished conversion prints nothing.
    if (conv == u'\0') break;
    switch (conv) {
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
        PutNumber(out, std::string_view(flags, flagsLen), args, static_cast<char>(conv), isLong);
        break;
      case u'c': out.Put(static_cast<char16_t>(va_arg(args, int))); break;
      case u's':
      case u'S': {
        // As in the wide printf family: %s, %ls and %ws take UTF-16 text;
        // %S and %hs take narrow text, one unit per byte.
        bool wide = isWide || isLong || (conv == u's' && !isShort);
        std::size_t len = 0;
        const char16_t* w = nullptr;
        const char* n = nullptr;
        if (wide) {
          w = va_arg(args, const char16_t*);
          if (w == nullptr) w = u"(null)";
          while (w[len] != u'\0' && (precision < 0 || len < static_cast<std::size_t>(precision)))
            ++len;
        } else {
          n = va_arg(args, const char*);
          if (n == nullptr) n = "(null)";
          while (n[len] != '\0' && (precision < 0 || len < static_cast<std::size_t>(precision)))
            ++len;
        }
        // Padding is counted from the length after precision is applied: "%6.2s" with "abc" takes
        // 2 units and pads 4. The test against len keeps the subtraction from wrapping.
        std::size_t pad = width > 0 && static_cast<std::size_t>(width) > len ? width - len : 0;
        if (!leftAlign) out.Pad(pad, u' ');
        // Narrow bytes go through unsigned char so that E9 becomes 00E9 and is not sign-extended
        // to FFE9.
        for (std::size_t k = 0; k < len; ++k)
          out.Put(wide ? w[k] : static_cast<char16_t>(static_cast<unsigned char>(n[k])));
        if (leftAlign) out.Pad(pad, u' ');
        break;
      }
      default:
        // Unknown conversion: copy it as it stands.
        out.Put(u'%');
        out.Put(conv);
        break;
    }
  }
  va_end(args);
  buffer[out.used] = u'\0';
  return out.truncated ? kFormatTruncated : 0;
}

}  // namespace quintara
