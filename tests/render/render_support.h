// What the renderer's tests share: jobs rendered from bytes, the box of a
// page's printed dots, and symbols read back by an independent decoder.
#pragma once

#include <quintara/render.h>

#include <optional>
#include <string>

#include "support/bytes.h"
#include "support/shell.h"

namespace quintara::testing::render {

using quintara::render::Language;
using quintara::render::Page;
using quintara::render::Result;

// The job rendered with the default media; fails the test on an error.
Result RenderJob(const Bytes& job, Language language = Language::kAuto,
                 const quintara::render::Media& media = {});
Bytes Text(std::string_view text);
// Two renders gave the same pages, dot for dot.
bool SamePages(const Result& a, const Result& b);

struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  bool empty() const { return x1 < x0; }
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};
// The smallest box around the printed dots inside `area` (all of the page
// when not given).
Box InkBox(const Page& page, std::optional<Box> area = std::nullopt);
// Printed dots inside a rectangle.
std::size_t DotsIn(const Page& page, int x, int y, int width, int height);

// What the decoder read: its text and where it found the symbol.
struct Decoded {
  std::string text;
  Box position;  // around the corner points it reports, in page dots
};
// Why the decoder cannot run here, or empty when it can.
std::string MissingDecoder();
// The symbols of `format` (ZXing's name: Code128, QRCode, ...) found in the
// area of the page; the area is written to a PNG file of its own in `dir`.
std::optional<Decoded> DecodeArea(const Page& page, const std::string& format, Box area,
                                  const std::string& dir);
// The bytes of the symbol of `format` in the area, exactly as it holds them
// (NUL and all); nothing when none is read.
std::optional<std::string> DecodeBytes(const Page& page, const std::string& format, Box area,
                                       const std::string& dir);

}  // namespace quintara::testing::render
