/*
 * Breaks text into lines greedily: words are added to the current line while the caller's measure
 * says it fits, and a word that does not fit starts the next. Each pass closes a line or moves
 * forward in the text, until the text ends or maxLines is reached.
 */
#include "core/text_block.h"

namespace quintara::render {

std::vector<std::u32string> WrapWords(const std::u32string& text, int width,
                                      const std::function<int(const std::u32string&)>& measure,
                                      std::size_t maxLines, char32_t lineBreak) {
  std::vector<std::u32string> lines;
  auto full = [&] { return maxLines != 0 && lines.size() >= maxLines; };
  std::u32string line;
  std::size_t i = 0;
  while (i <= text.size() && !full()) {
    if (i == text.size() || text[i] == U'\n' || (lineBreak != 0 && text[i] == lineBreak)) {
      lines.push_back(line);
      line.clear();
      ++i;
      // A break at the very end of the text adds no empty line after it.
      if (i > text.size() || (i == text.size() && !lines.empty())) break;
      continue;
    }
    if (text[i] == U'\r') {
      ++i;
      continue;
    }
    // The next word and the spaces before it.
    std::size_t end = i;
    while (end < text.size() && text[end] == U' ') ++end;
    while (end < text.size() && text[end] != U' ' && text[end] != U'\n' &&
           !(lineBreak != 0 && text[end] == lineBreak))
      ++end;
    std::u32string candidate = line + text.substr(i, end - i);
    if (measure(candidate) <= width || line.empty()) {
      if (line.empty() && measure(candidate) > width) {
        // A word longer than the line: as many characters as fit.
        std::u32string part;
        // Leading spaces are dropped, and one character is taken even when it is too wide;
        // otherwise the loop would never advance.
        std::size_t k = i;
        while (k < end && text[k] == U' ') ++k;
        while (k < end && (part.empty() || measure(part + text[k]) <= width)) part += text[k++];
        lines.push_back(part);
        i = k;
        continue;
      }
      line = std::move(candidate);
      i = end;
      continue;
    }
    // The word stays unread and is tried again on the new line, without its leading spaces.
    lines.push_back(line);
    line.clear();
    while (i < text.size() && text[i] == U' ') ++i;
  }
  return lines;
}

}  // namespace quintara::render
