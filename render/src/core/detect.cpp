// Which language a job is written in, judged from its first bytes.
#include <quintara/render.h>

#include <array>
#include <cctype>
#include <string_view>

namespace quintara::render {
namespace {

// A marker beyond this many bytes, or cut by the limit, is not seen.
constexpr std::size_t kLooked = 4096;

// Words that begin a TSPL line.
constexpr std::array<std::string_view, 24> kTsplWords = {
    "SIZE",  "CLS",     "GAP",      "BLINE",     "TEXT",      "BARCODE", "QRCODE",  "BITMAP",
    "PRINT", "BOX",     "BAR",      "DIRECTION", "REFERENCE", "SPEED",   "DENSITY", "CODEPAGE",
    "BLOCK", "REVERSE", "DIAGONAL", "DMATRIX",   "PDF417",    "OFFSET",  "SET",     "FORMFEED"};

// The word must end where it matches: "BAR 10,10" starts with BAR, "BARCODE 10,10" does not.
bool StartsWord(std::string_view line, std::string_view word) {
  if (line.substr(0, word.size()) != word) return false;
  return line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\r' ||
         line[word.size()] == '\n';
}

bool IsCpclHeader(std::string_view line) {
  // "! offset hres vres height quantity", or a line-mode "! U1".
  if (line.size() < 3 || line[0] != '!' || line[1] != ' ') return false;
  if (line.substr(2, 2) == "U1" || line.substr(2, 3) == "UTI") return true;
  // Counts the numbers up to the first thing that is not one: "! 0 200 200 210 1" has five and
  // passes, "! 0 200 200" has three and does not.
  int numbers = 0;
  std::size_t i = 2;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    // No digit was consumed, so going on would loop here for good.
    if (i == start) break;
    ++numbers;
  }
  return numbers >= 4;
}

}  // namespace

Language DetectLanguage(std::span<const std::uint8_t> job) {
  const std::string_view text(reinterpret_cast<const char*>(job.data()),
                              std::min(job.size(), kLooked));
  // This marker counts anywhere in the text looked at and is tried first, so it outranks words of
  // the other languages before it.
  if (text.find("^XA") != std::string_view::npos || text.find("^xa") != std::string_view::npos)
    return Language::kZpl;
  std::size_t start = 0;
  bool sawTspl = false;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\r')) line.remove_prefix(1);
    // A CPCL header decides at once, while a TSPL word is only remembered: a header on a later
    // line still wins.
    if (IsCpclHeader(line)) return Language::kCpcl;
    for (std::string_view word : kTsplWords) sawTspl = sawTspl || StartsWord(line, word);
    // A ZPL control command (~DG, ~HS, ~JC ...) that starts a job.
    if (start == 0 && line.size() >= 3 && line[0] == '~' &&
        std::isupper(static_cast<unsigned char>(line[1])))
      return Language::kZpl;
    start = end + 1;
  }
  // ESC/POS has no marker tested here; it is the answer when nothing else matched, an empty job
  // included.
  return sawTspl ? Language::kTspl : Language::kEscPos;
}

}  // namespace quintara::render
