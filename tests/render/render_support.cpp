/*
 * Renders jobs for the tests, measures the printed dots of a page and has symbols read back by
 * ZXingReader. Both decoding functions take the same path: WriteArea crops the area into a PNG
 * file with a white margin, the shell runs the reader on it, and the output is returned as raw
 * bytes or parsed into text and position. The margin the crop adds is taken off again when
 * positions are parsed, so both must use the same value. MissingDecoder tells a test beforehand
 * whether the reader is installed.
 */
#include "render_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace quintara::testing::render {
Result RenderJob(const Bytes& job, Language language, const quintara::render::Media& media) {
  Result result = quintara::render::Render(job, language, media);
  // An expectation, not an assertion: the test fails but the result still comes back, so callers
  // check pages.size() before indexing.
  EXPECT_EQ(result.error, "");
  return result;
}

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

bool SamePages(const Result& a, const Result& b) {
  // Equal counts come first, so that the loop can index both with i.
  if (a.pages.size() != b.pages.size()) return false;
  for (std::size_t i = 0; i < a.pages.size(); ++i)
    if (a.pages[i].width != b.pages[i].width || a.pages[i].height != b.pages[i].height ||
        a.pages[i].bits != b.pages[i].bits)
      return false;
  return true;
}

Box InkBox(const Page& page, std::optional<Box> area) {
  const Box a = area.value_or(Box{0, 0, page.width - 1, page.height - 1});
  // Starts inside out, so the first dot found sets all four sides; x1 still at -1 afterwards means
  // no dot was found.
  Box box{page.width, page.height, -1, -1};
  for (int y = std::max(0, a.y0); y <= std::min(a.y1, page.height - 1); ++y)
    for (int x = std::max(0, a.x0); x <= std::min(a.x1, page.width - 1); ++x)
      if (page.Dot(x, y)) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
      }
  if (box.x1 < 0) return Box{};
  return box;
}

std::size_t DotsIn(const Page& page, int x, int y, int width, int height) {
  std::size_t n = 0;
  for (int yy = y; yy < y + height; ++yy)
    for (int xx = x; xx < x + width; ++xx) n += page.Dot(xx, yy) ? 1 : 0;
  return n;
}

std::string MissingDecoder() {
  if (Shell("command -v ZXingReader >/dev/null 2>&1").status != 0)
    return "ZXingReader is not installed (Debian package zxing-cpp-tools, scripts/setup.sh)";
  return {};
}

namespace {

// The area written to a PNG file of its own in `dir`, with a white margin
// so that the symbol has its quiet zone; empty when it cannot be written.
std::string WriteArea(const Page& page, const std::string& format, Box area, const std::string& dir,
                      int margin) {
  Page crop;
  crop.width = area.width() + 2 * margin;
  crop.height = area.height() + 2 * margin;
  crop.bits.assign(crop.Stride() * static_cast<std::size_t>(crop.height), 0);
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x)
      if (page.Dot(area.x0 + x, area.y0 + y)) {
        // Rows are packed eight dots a byte, leftmost in the top bit: x = 3 with margin 16 gives
        // cx = 19, so byte 2 and mask 0x80 >> 3 = 0x10.
        const int cx = x + margin, cy = y + margin;
        crop.bits[static_cast<std::size_t>(cy) * crop.Stride() +
                  static_cast<std::size_t>(cx / 8)] |= static_cast<std::uint8_t>(0x80 >> (cx % 8));
      }
  const std::string path =
      dir + "/" + format + "-" + std::to_string(area.x0) + "-" + std::to_string(area.y0) + ".png";
  if (!quintara::render::WritePng(crop, path, 203).empty()) return {};
  return path;
}

constexpr int kMargin = 16;

}  // namespace

std::optional<std::string> DecodeBytes(const Page& page, const std::string& format, Box area,
                                       const std::string& dir) {
  const std::string path = WriteArea(page, format, area, dir, kMargin);
  if (path.empty()) return std::nullopt;
  // Error output is thrown away here so that it cannot mix with the symbol's bytes, which are
  // returned untrimmed.
  const ShellRun run =
      Shell("ZXingReader -bytes -format " + format + " '" + path + "' 2>/dev/null");
  if (run.status != 0 || run.out.empty()) return std::nullopt;
  return run.out;
}

std::optional<Decoded> DecodeArea(const Page& page, const std::string& format, Box area,
                                  const std::string& dir) {
  const std::string path = WriteArea(page, format, area, dir, kMargin);
  if (path.empty()) return std::nullopt;
  const ShellRun run = Shell("ZXingReader -format " + format + " '" + path + "' 2>&1");
  // The lines the reader prints: Text:  "..." and Position:  AxB CxD ...
  auto field = [&](const std::string& name) -> std::optional<std::string> {
    // Only the first match is taken, so with several symbols in the area the first one printed
    // counts.
    const std::size_t at = run.out.find(name + ":");
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = run.out.find_first_not_of(' ', at + name.size() + 1);
    const std::size_t end = run.out.find('\n', start);
    return run.out.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  const auto text = field("Text");
  // A lone quote would be both front and back, so two characters are needed before the quotes are
  // cut off.
  if (!text || text->size() < 2 || text->front() != '"' || text->back() != '"') return std::nullopt;
  Decoded decoded;
  decoded.text = text->substr(1, text->size() - 2);
  if (const auto points = field("Position")) {
    // Starts inside out: the first point replaces all four sides, and with no point read the box
    // stays empty().
    Box box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    std::istringstream in(*points);
    std::string point;
    while (in >> point) {
      const std::size_t cross = point.find('x');
      if (cross == std::string::npos) continue;
      // Back from crop to page: with area.x0 = 40, a reported 16 becomes 16 - 16 + 40 = 40.
      const int x = std::stoi(point.substr(0, cross)) - kMargin + area.x0;
      const int y = std::stoi(point.substr(cross + 1)) - kMargin + area.y0;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
    decoded.position = box;
  }
  return decoded;
}

}  // namespace quintara::testing::render
