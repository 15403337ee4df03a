// BMP and PCX pictures from untrusted bytes. Sizes are checked against the
// page limits before anything is made, and every read against the bytes
// there are; a picture cut short keeps the rows it holds.
#include "core/image_files.h"

#include <quintara/render.h>

#include <array>
#include <cstddef>
#include <vector>

namespace quintara::render {
namespace {

using File = std::span<const std::uint8_t>;

std::uint32_t U16(File f, std::size_t at) {
  return f[at] | (std::uint32_t{f[at + 1]} << 8);
}
std::uint32_t U32(File f, std::size_t at) {
  return U16(f, at) | (U16(f, at + 2) << 16);
}

// Dark enough to print: under half of full brightness.
bool Dark(int red, int green, int blue) {
  return red * 299 + green * 587 + blue * 114 < 128 * 1000;
}

// "" when a picture of width x height dots may be made.
std::string CheckSize(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return "no dots in it";
  if (width > kMaxPageWidth || height > kMaxPageHeight || width * height > kMaxPageDots)
    return std::to_string(width) + " x " + std::to_string(height) + " dots: larger than a page";
  return {};
}

void Print(Bitmap& dots, int x, int y) {
  dots.Row(y)[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
}

// A row of one bit a dot, bit 0 printing as `dark0` and bit 1 as `dark1`,
// copied a byte at a time.
void PackedRow(Bitmap& dots, int y, const std::uint8_t* row, bool dark0, bool dark1) {
  std::uint8_t* out = dots.Row(y);
  const std::size_t bytes = dots.stride();
  for (std::size_t i = 0; i < bytes; ++i)
    out[i] = dark0 ? (dark1 ? 0xFF : static_cast<std::uint8_t>(~row[i])) : (dark1 ? row[i] : 0);
  // Dots past the picture's width stay blank.
  if (const int extra = dots.width() & 7; extra != 0)
    out[bytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - extra));
}

std::string Truncated(int rows, int height) {
  return "truncated: " + std::to_string(rows) + " of " + std::to_string(height) + " rows";
}

}  // namespace

DecodedImage DecodeBmp(File file) {
  DecodedImage out;
  if (file.size() < 26 || file[0] != 'B' || file[1] != 'M') {
    out.error = "not a BMP file";
    return out;
  }
  const std::uint32_t dataAt = U32(file, 10), headerSize = U32(file, 14);
  // The old OS/2 header holds 16-bit sizes and 3-byte palette entries.
  const bool core = headerSize == 12;
  if (!core && (headerSize < 40 || file.size() < 14 + std::size_t{40})) {
    out.error = "unknown BMP header";
    return out;
  }
  // Sizes are signed (a negative height stores the rows top down).
  const auto Signed = [&](std::size_t at) -> std::int64_t {
    return static_cast<std::int32_t>(U32(file, at));
  };
  const std::int64_t width = core ? std::int64_t{U16(file, 18)} : Signed(18);
  const std::int64_t rawHeight = core ? std::int64_t{U16(file, 20)} : Signed(22);
  const int bits = static_cast<int>(U16(file, core ? 24 : 28));
  const std::uint32_t compression = core ? 0 : U32(file, 30);
  const bool topDown = rawHeight < 0;
  const std::int64_t height = topDown ? -rawHeight : rawHeight;
  if (compression != 0) {
    out.error = "compressed BMP (method " + std::to_string(compression) + ") not drawn";
    return out;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    out.error = std::to_string(bits) + "-bit BMP not drawn";
    return out;
  }
  if (std::string error = CheckSize(width, height); !error.empty()) {
    out.error = "BMP of " + error;
    return out;
  }
  // Which palette entries print.
  std::array<bool, 256> darkIndex{};
  if (bits <= 8) {
    const std::size_t entry = core ? 3 : 4;
    const std::size_t paletteAt = 14 + std::size_t{headerSize};
    std::size_t colours = core ? 0 : U32(file, 46);
    if (colours == 0 || colours > (std::size_t{1} << bits)) colours = std::size_t{1} << bits;
    if (paletteAt > file.size() || (file.size() - paletteAt) / entry < colours) {
      out.error = "BMP palette cut short";
      return out;
    }
    for (std::size_t i = 0; i < colours; ++i) {
      const std::size_t at = paletteAt + i * entry;
      darkIndex[i] = Dark(file[at + 2], file[at + 1], file[at]);
    }
  }
  if (dataAt >= file.size()) {
    out.error = "BMP without its dots";
    return out;
  }
  const std::size_t stride = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
  const std::size_t have = (file.size() - dataAt) / stride;
  const int rows =
      static_cast<int>(std::min<std::int64_t>(height, static_cast<std::int64_t>(have)));
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  out.dots = Bitmap(w, h);
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* row = file.data() + dataAt + static_cast<std::size_t>(r) * stride;
    const int y = topDown ? r : h - 1 - r;
    if (bits == 1) {
      PackedRow(out.dots, y, row, darkIndex[0], darkIndex[1]);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      bool dark;
      switch (bits) {
        case 4: dark = darkIndex[(row[x >> 1] >> (x & 1 ? 0 : 4)) & 0x0F]; break;
        case 8: dark = darkIndex[row[x]]; break;
        default: {
          const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
          dark = Dark(p[2], p[1], p[0]);
        }
      }
      if (dark) Print(out.dots, x, y);
    }
  }
  CountWork(std::int64_t{rows} * w);
  if (rows < h) out.error = Truncated(rows, h);
  return out;
}

DecodedImage DecodePcx(File file) {
  DecodedImage out;
  constexpr std::size_t kHeader = 128;
  if (file.size() < kHeader || file[0] != 0x0A || file[2] > 1) {
    out.error = "not a PCX file";
    return out;
  }
  const bool runs = file[2] == 1;
  const int bits = file[3], planes = file[65];
  const std::int64_t width = std::int64_t{U16(file, 8)} - U16(file, 4) + 1;
  const std::int64_t height = std::int64_t{U16(file, 10)} - U16(file, 6) + 1;
  const std::size_t lineBytes = U16(file, 66);
  if (!((bits == 1 && planes == 1) || (bits == 8 && (planes == 1 || planes == 3)))) {
    out.error = "PCX of " + std::to_string(planes) + " planes of " + std::to_string(bits) +
                " bits not drawn";
    return out;
  }
  if (std::string error = CheckSize(width, height); !error.empty()) {
    out.error = "PCX of " + error;
    return out;
  }
  if (lineBytes * 8 < static_cast<std::size_t>(width * bits)) {
    out.error = "PCX lines shorter than the picture";
    return out;
  }
  std::size_t end = file.size();
  std::array<bool, 256> darkIndex{};
  if (bits == 1) {
    // The two colours of the header's palette; a blank palette is black
    // on white.
    const bool blank = U32(file, 16) == 0 && U16(file, 20) == 0;
    darkIndex[0] = blank || Dark(file[16], file[17], file[18]);
    darkIndex[1] = !blank && Dark(file[19], file[20], file[21]);
  } else if (planes == 1) {
    // A 256-colour palette follows the picture after a 12; without one the
    // values are grey levels.
    constexpr std::size_t kPalette = 1 + 256 * 3;
    const bool palette = file.size() >= kHeader + kPalette && file[file.size() - kPalette] == 12;
    if (palette) end = file.size() - kPalette;
    for (int i = 0; i < 256; ++i) {
      const std::size_t at = file.size() - kPalette + 1 + static_cast<std::size_t>(i) * 3;
      darkIndex[static_cast<std::size_t>(i)] =
          palette ? Dark(file[at], file[at + 1], file[at + 2]) : Dark(i, i, i);
    }
  }
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  out.dots = Bitmap(w, h);
  // A line holds each plane in turn; a run may go on into the next line.
  std::vector<std::uint8_t> line(lineBytes * static_cast<std::size_t>(planes));
  std::size_t at = kHeader, run = 0;
  std::uint8_t value = 0;
  int rows = 0;
  for (; rows < h; ++rows) {
    std::size_t filled = 0;
    while (filled < line.size()) {
      if (run == 0) {
        if (at >= end) break;
        value = file[at++];
        run = 1;
        if (runs && (value & 0xC0) == 0xC0) {
          if (at >= end) break;
          run = value & 0x3F;
          value = file[at++];
        }
      }
      const std::size_t n = std::min(run, line.size() - filled);
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), n, value);
      filled += n;
      run -= n;
    }
    if (filled < line.size()) break;
    if (bits == 1) {
      PackedRow(out.dots, rows, line.data(), darkIndex[0], darkIndex[1]);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      bool dark;
      if (planes == 1) {
        dark = darkIndex[line[static_cast<std::size_t>(x)]];
      } else {
        const auto i = static_cast<std::size_t>(x);
        dark = Dark(line[i], line[lineBytes + i], line[2 * lineBytes + i]);
      }
      if (dark) Print(out.dots, x, rows);
    }
  }
  CountWork(std::int64_t{rows} * w);
  if (rows < h) out.error = Truncated(rows, h);
  return out;
}

}  // namespace quintara::render
