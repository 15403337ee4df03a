/*
 * Reduces raster lines to rows of printed dots and trims finished pages. ReduceLine asks
 * ThresholdDark for each pixel's grey value and threshold decision, and for dithered output
 * replaces that decision with a comparison against the Bayer cell. No state is kept between lines;
 * the row number alone places a line in the dither pattern.
 */
#include "bilevel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace printer_app {
namespace {

// The 8 x 8 Bayer matrix: a grey value prints where it is below the cell's
// threshold, so a grey of 128 prints half the dots, 0 all and 255 none.
constexpr std::array<std::array<std::uint8_t, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// The threshold of a cell: (2k + 1) * 2 for k = 0 .. 63, from 2 to 254.
int DitherThreshold(int x, int y) {
  return (kBayer[y & 7][x & 7] * 2 + 1) * 2;
}

// Whether pixel x of the line prints; `grey` gets its grey value 0-255.
bool ThresholdDark(const std::uint8_t* line, const LineFormat& f, int x, int& grey) {
  switch (f.bitsPerPixel) {
    case 1: {
      // The leftmost pixel is the high bit: pixel 10 is in byte 1, shifted right by 5.
      const bool bit = (line[x >> 3] >> (7 - (x & 7))) & 1;
      const bool dark = f.kind == SampleKind::kInk ? bit : !bit;
      grey = dark ? 0 : 255;
      return dark;
    }
    case 8: {
      grey = f.kind == SampleKind::kInk ? 255 - line[x] : line[x];
      return grey * 3 <= 382;
    }
    default: {
      const std::uint8_t* p = line + 3 * static_cast<std::size_t>(x);
      const int sum = p[0] + p[1] + p[2];
      grey = sum / 3;
      // Decides on the sum, not on the truncated grey: a sum of 383 gives grey 127 and yet does
      // not print.
      return sum <= 382;
    }
  }
}

}  // namespace

bool BilevelPage::RowIsBlank(int y) const {
  const std::uint8_t* row = Row(y);
  return std::all_of(row, row + Stride(), [](std::uint8_t b) { return b == 0; });
}

bool LineFormatSupported(const LineFormat& f) {
  if (f.width < 1) return false;
  if (f.bitsPerPixel == 24) return f.kind == SampleKind::kRgb;
  return (f.bitsPerPixel == 1 || f.bitsPerPixel == 8) && f.kind != SampleKind::kRgb;
}

void ReduceLine(const std::uint8_t* line, const LineFormat& format, int cropX, int outWidth, int y,
                Tone tone, std::uint8_t* row) {
  // Clears the padding bits after the last dot too; RowIsBlank compares whole bytes and relies on
  // that.
  std::memset(row, 0, (static_cast<std::size_t>(outWidth) + 7) / 8);
  const int end = std::min(outWidth, format.width - cropX);
  // With a negative cropX the first -cropX dots stay blank, so no pixel left of the line is read.
  for (int x = std::max(0, -cropX); x < end; ++x) {
    int grey = 255;
    bool dark = ThresholdDark(line, format, x + cropX, grey);
    if (tone == Tone::kDither) dark = grey < DitherThreshold(x, y);
    if (dark) row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
  }
}

BilevelPage TrimBlankRows(const BilevelPage& page) {
  // With 10 rows of which 3 to 6 print, first ends at 3 and last at 7, giving 4 rows. On a blank
  // page both meet at the height.
  int first = 0, last = page.height;
  while (first < last && page.RowIsBlank(first)) ++first;
  while (last > first && page.RowIsBlank(last - 1)) --last;
  BilevelPage out;
  out.width = page.width;
  out.height = last - first;
  out.bits.assign(page.bits.begin() + static_cast<std::ptrdiff_t>(first * page.Stride()),
                  page.bits.begin() + static_cast<std::ptrdiff_t>(last * page.Stride()));
  return out;
}

}  // namespace printer_app
