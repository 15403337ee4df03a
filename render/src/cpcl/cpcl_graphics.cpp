// CPCL graphics (rows by count, as bytes or hex digits) and shapes (boxes,
// lines and inverse lines).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/text_args.h"
#include "cpcl/cpcl_label.h"

namespace quintara::render::cpcl {

// Reads the head and the rows straight from the job's text, starting at keywordEnd, because binary
// rows may hold line ends and cannot be taken as a line. The line reader is moved past the data
// only at the end. After the head "CG 2 3 10 20 " come 6 bytes; the hex form has 12 digits there.
void Label::Graphics(bool vertical, bool hex, std::size_t keywordEnd, std::size_t start) {
  // CG width-in-bytes height x y data: four numbers, one space, the rows.
  const std::string_view text = lines.text();
  std::size_t p = keywordEnd;
  int numbers[4] = {0, 0, 0, 0};
  for (int& n : numbers) {
    while (p < text.size() && text[p] == ' ') ++p;
    const std::size_t s = p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9' && p - s < 9) ++p;
    if (p == s) {
      session.Note(start, "COMPRESSED-GRAPHICS", "malformed head");
      lines.Next();
      return;
    }
    n = Number(text.substr(s, p - s), 0);
  }
  // Just one space is skipped, as the first data byte may itself be 0x20.
  if (p < text.size() && text[p] == ' ') ++p;
  const int bytesPerRow = std::clamp(numbers[0], 0, kMaxPageWidth / 8 * 2);
  const int rows = std::clamp(numbers[1], 0, kMaxPageHeight);
  const std::size_t size = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(rows);
  std::vector<std::uint8_t> raster;
  std::size_t used;
  if (hex) {
    // The reserve is bounded by the digits left in the job, so a head claiming a huge picture
    // takes no more memory than its data could fill.
    raster.reserve(std::min(size, (text.size() - std::min(p, text.size())) / 2));
    std::size_t q = p;
    auto value = [](char c) {
      return c >= '0' && c <= '9'   ? c - '0'
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                    : -1;
    };
    while (raster.size() < size && q + 1 < text.size() && value(text[q]) >= 0 &&
           value(text[q + 1]) >= 0) {
      raster.push_back(static_cast<std::uint8_t>(value(text[q]) * 16 + value(text[q + 1])));
      q += 2;
    }
    used = q - p;
  } else {
    const std::size_t n = std::min(size, text.size() - std::min(p, text.size()));
    raster.assign(text.begin() + static_cast<std::ptrdiff_t>(p),
                  text.begin() + static_cast<std::ptrdiff_t>(p + n));
    used = n;
  }
  const std::string name =
      std::string(vertical ? "V" : "") + (hex ? "EXPANDED-GRAPHICS" : "COMPRESSED-GRAPHICS");
  if (raster.size() < size) {
    session.Note(start, name, "graphics data shorter than its size");
    // Binary rows run short only when the job ends, hex rows also at the first character that is
    // no hex digit, so only the binary form marks the label as cut short.
    cutShort = !hex;
  }
  // Only whole rows are kept: 5 bytes at 2 per row give 2 rows. A row width of 0 gives none and
  // skips the division.
  const int whole =
      bytesPerRow > 0 ? static_cast<int>(raster.size() / static_cast<std::size_t>(bytesPerRow)) : 0;
  session.AddImage(start, Units(numbers[2]), Units(numbers[3]), raster.data(),
                   static_cast<std::size_t>(bytesPerRow), bytesPerRow * 8, whole);
  if (whole > 0 && inLabel && session.MayDraw(start, name)) {
    Bitmap image(bytesPerRow * 8, whole);
    image.DrawRows(raster.data(), static_cast<std::size_t>(bytesPerRow), bytesPerRow * 8, whole, 0,
                   0, Put::kReplace);
    PlaceUpright(image, vertical, Units(numbers[2]), Units(numbers[3]), start);
  }
  session.Trace(start, name, [&] {
    return std::to_string(bytesPerRow * 8) + " x " + std::to_string(rows) + " at " +
           std::to_string(numbers[2]) + "," + std::to_string(numbers[3]);
  });
  lines.MoveTo(std::min(text.size(), p + used));
  // The rest of the line (its CR LF) ends the command.
  lines.Next();
}

void Label::Shape(const Tokens& t, bool box, Ink ink) {
  if (t.size() < 6) return session.Note(lines.at(), std::string(t[0]), "malformed");
  Bitmap& canvas = page.DrawOn(0);
  const int x0 = U(t[1]) + offset + leftMargin, y0 = U(t[2]), x1 = U(t[3]) + offset + leftMargin,
            y1 = U(t[4]);
  // The thickness is at least one unit. In the lengths below both end points belong to the shape,
  // hence the + 1: x from 10 to 109 is 100 dots. The corners of a box may come in any order, as
  // min picks the left and the top one.
  const int w = std::clamp(Number(t[5], 1), 1, kMaxPageHeight) * unit;
  if (box) {
    canvas.Frame(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1,
                 w, 0, ink);
  } else if (y0 == y1) {
    // A horizontal line is `w` dots thick downwards from its y, a vertical
    // one rightwards from its x.
    canvas.FillRect(std::min(x0, x1), y0, std::abs(x1 - x0) + 1, w, ink);
  } else if (x0 == x1) {
    canvas.FillRect(x0, std::min(y0, y1), w, std::abs(y1 - y0) + 1, ink);
  } else {
    canvas.Line(x0, y0, x1, y1, w, ink);
  }
}

}  // namespace quintara::render::cpcl
