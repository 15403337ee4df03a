// Pages reduced to 1 bit: each raster line the job's document gives (8-bit
// grey, 8-bit black, 24-bit RGB or 1-bit) becomes a row of dots, dark or
// not, by the SDK's threshold (a pixel prints when red + green + blue is at
// most 382, i.e. grey at most 127) or, for photos, by ordered dithering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace printer_app {

// A page of dots: rows top to bottom, Stride() bytes each, the leftmost dot
// in the high bit, 1 = printed.
struct BilevelPage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bits;

  std::size_t Stride() const { return (static_cast<std::size_t>(width) + 7) / 8; }
  std::uint8_t* Row(int y) { return bits.data() + static_cast<std::size_t>(y) * Stride(); }
  const std::uint8_t* Row(int y) const {
    return bits.data() + static_cast<std::size_t>(y) * Stride();
  }
  bool RowIsBlank(int y) const;
};

// How the document's samples read.
enum class SampleKind {
  kLuminance,  // grey: 0 black, 255 white (1-bit: 0 black)
  kInk,        // black: 0 none, 255 full (1-bit: 1 black)
  kRgb,        // 8 bits each of red, green, blue
};

struct LineFormat {
  int bitsPerPixel = 8;  // 1, 8 or 24
  SampleKind kind = SampleKind::kLuminance;
  int width = 0;  // pixels in a line
};

enum class Tone { kThreshold, kDither };

// Whether the document's raster can be read: 1-bit or 8-bit luminance or
// ink, or 24-bit RGB.
bool LineFormatSupported(const LineFormat& format);

// Writes dots [0, outWidth) of row `y` from pixels [cropX, cropX + outWidth)
// of `line`; pixels beyond the line's width are blank. `row` holds
// (outWidth + 7) / 8 bytes.
void ReduceLine(const std::uint8_t* line, const LineFormat& format, int cropX, int outWidth, int y,
                Tone tone, std::uint8_t* row);

// The page without its blank rows at the top and the bottom (receipts are
// cut after their last printed row); an empty page when nothing prints.
BilevelPage TrimBlankRows(const BilevelPage& page);

}  // namespace printer_app
