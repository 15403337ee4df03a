#include "log_text.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace emulator {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned char c) {
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          AppendHex(out, c);
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// Appended piece by piece, not `"\"" + Escaped(text) + "\""`: GCC 12 at -O3
// gives a false -Wrestrict inside libstdc++ for that form (GCC bug 105329).
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out += Escaped(text);
  out += '"';
  return out;
}

void LogLine(const std::string& line) {
  LogLines({line});
}

void LogLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    for (char ch : line) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x20 || c == 0x7F) {
        AppendHex(text, c);
      } else {
        text += ch;
      }
    }
    text += '\n';
  }
  if (text.empty()) return;
  std::lock_guard lock(LogMutex());
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace emulator
