// Text blocks: words wrapped into lines of a given width, as the block
// commands of the label languages lay them out. Lines are handed on one at
// a time, as views into the text, so a block of any length is laid out in
// the memory of its text alone, and its reader stops it where its lines can
// no longer be seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace quintara::render {

// Splits `text` into lines no wider than `width`, the width of a piece of
// text being the sum of `advance` over its characters (a word wider than the
// line is cut where it must be). Line breaks in the text start new lines;
// `lineBreak` is an extra break marker (0 for none). Each line goes to
// `line` in turn until it returns false or `maxLines` lines (0: any number)
// have gone; returns how many went. Every line but the first is `indent`
// dots narrower (a hanging indent; at least a dot is left).
std::size_t WrapLines(std::u32string_view text, std::int64_t width,
                      const std::function<int(char32_t)>& advance, std::size_t maxLines,
                      char32_t lineBreak, const std::function<bool(std::u32string_view)>& line,
                      std::int64_t indent = 0);

}  // namespace quintara::render
