#include "core/text_block.h"

#include <algorithm>

namespace quintara::render {

std::size_t WrapLines(std::u32string_view text, std::int64_t width,
                      const std::function<int(char32_t)>& advance, std::size_t maxLines,
                      char32_t lineBreak, const std::function<bool(std::u32string_view)>& line,
                      std::int64_t indent) {
  const std::size_t n = text.size();
  const std::int64_t firstWidth = width, laterWidth = std::max<std::int64_t>(1, width - indent);
  auto isBreak = [&](char32_t c) { return c == U'\n' || (lineBreak != 0 && c == lineBreak); };
  std::size_t count = 0;
  bool stopped = false;
  auto emit = [&](std::size_t from, std::size_t to) {
    ++count;
    if (!line(text.substr(from, to - from))) stopped = true;
  };
  auto full = [&] { return stopped || (maxLines != 0 && count >= maxLines); };
  // The line so far is text[start, end), `used` dots wide; empty when
  // start == end (it then starts where the reading is).
  std::size_t start = 0, end = 0, i = 0;
  std::int64_t used = 0;
  while (i <= n && !full()) {
    width = count == 0 ? firstWidth : laterWidth;
    if (i == n || isBreak(text[i])) {
      emit(start, end);
      used = 0;
      if (++i >= n) break;
      start = end = i;
      continue;
    }
    if (text[i] == U'\r') {
      start = end = ++i;
      continue;
    }
    // The next word and the spaces before it, and whether it fits.
    std::size_t stop = i;
    while (stop < n && text[stop] == U' ') ++stop;
    while (stop < n && text[stop] != U' ' && !isBreak(text[stop])) ++stop;
    std::int64_t wordWidth = 0;
    bool fits = true;
    for (std::size_t k = i; k < stop && fits; ++k) {
      wordWidth += advance(text[k]);
      fits = used + wordWidth <= width;
    }
    const bool empty = start == end;
    if (fits) {
      end = stop;
      used += wordWidth;
      i = stop;
      continue;
    }
    if (empty) {
      // A word longer than the line: as many characters as fit.
      std::size_t k = i;
      while (k < stop && text[k] == U' ') ++k;
      const std::size_t from = k;
      std::int64_t partWidth = 0;
      while (k < stop) {
        const int w = advance(text[k]);
        if (k > from && partWidth + w > width) break;
        partWidth += w;
        ++k;
      }
      emit(from, k);
      start = end = i = k;
      continue;
    }
    emit(start, end);
    used = 0;
    while (i < n && text[i] == U' ') ++i;
    start = end = i;
  }
  return count;
}

}  // namespace quintara::render
