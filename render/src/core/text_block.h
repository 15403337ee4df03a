// Text blocks: words wrapped into lines of a given width, as the block
// commands of the label languages lay them out.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quintara::render {

// Splits `text` into lines no wider than `width` by `measure` (a word wider
// than the line is cut where it must be). Line breaks in the text start new
// lines; `lineBreak` is an extra break marker (0 for none). At most
// `maxLines` lines (0: any number).
std::vector<std::u32string> WrapWords(const std::u32string& text, int width,
                                      const std::function<int(const std::u32string&)>& measure,
                                      std::size_t maxLines = 0, char32_t lineBreak = 0);

}  // namespace quintara::render
