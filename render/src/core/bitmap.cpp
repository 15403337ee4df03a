/*
 * Draws on packed 1-bit rows, the leftmost dot in the high bit of its byte. Shapes are cut into
 * horizontal runs, one or two per row, which Span writes with byte masks; Line gets there by way
 * of FillQuad. Pictures go through DrawRows instead, which merges them a destination byte at a
 * time. Both paths clip to the bitmap before writing. Rotate, Mirror and Scale build new bitmaps,
 * and DrawTurned joins rotation and drawing around an anchor point.
 */
#include "core/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quintara::render {
namespace {

using Wide = std::int64_t;

// The cast loses nothing as long as both bounds fit an int, as 0 and the bitmap's own width or
// height do.
int ClampInt(Wide value, Wide low, Wide high) {
  return static_cast<int>(std::clamp(value, low, high));
}

// The 8 source bits from bit `pos` on (bits before 0 or past the row read 0).
std::uint8_t Fetch8(const std::uint8_t* row, std::size_t stride, Wide pos) {
  // Besides answering for bits wholly before the row, this keeps the shift on the next line
  // between 1 and 7.
  if (pos <= -8) return 0;
  if (pos < 0) return static_cast<std::uint8_t>(row[0] >> (-pos));
  const auto byte = static_cast<std::size_t>(pos >> 3);
  const int shift = static_cast<int>(pos & 7);
  if (byte >= stride) return 0;
  unsigned value = static_cast<unsigned>(row[byte]) << shift;
  // Bits that straddle two bytes: pos 13 takes the low 3 bits of byte 1 and the top 5 of byte 2.
  // The stride check keeps the last byte from reading into the next row.
  if (shift != 0 && byte + 1 < stride) value |= row[byte + 1] >> (8 - shift);
  return static_cast<std::uint8_t>(value);
}

void Combine(std::uint8_t& dot, std::uint8_t value, std::uint8_t mask, Put put) {
  // Dots outside the mask must survive in every mode, so the value is cut to the mask first.
  value &= mask;
  switch (put) {
    case Put::kOr: dot |= value; break;
    case Put::kXor: dot ^= value; break;
    case Put::kReplace: dot = static_cast<std::uint8_t>((dot & ~mask) | value); break;
    case Put::kClear: dot &= static_cast<std::uint8_t>(~value); break;
  }
}

}  // namespace

// A negative size gives an empty bitmap. Members initialise in the order the class declares them,
// and each one here is computed from those before it, so that order must stay width_, height_,
// stride_, data_.
Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_((static_cast<std::size_t>(width_) + 7) / 8),
      data_(stride_ * static_cast<std::size_t>(height_), 0) {}

bool Bitmap::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  // Column 10 is in byte 1, shifted right by 5.
  return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

void Bitmap::Set(int x, int y, Ink ink) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t& byte = Row(y)[x >> 3];
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
  switch (ink) {
    case Ink::kBlack: byte |= bit; break;
    case Ink::kWhite: byte &= static_cast<std::uint8_t>(~bit); break;
    case Ink::kInvert: byte ^= bit; break;
  }
}

// The width and stride stay, so kept rows hold their place; growing adds blank rows at the bottom
// and shrinking drops rows there. Growing may move the storage, so row pointers taken earlier must
// not be used afterwards.
void Bitmap::Resize(int height) {
  height_ = std::max(height, 0);
  data_.resize(stride_ * static_cast<std::size_t>(height_), 0);
}

// Covers columns x0 up to but not including x1; an empty or reversed range draws nothing.
void Bitmap::Span(int y, int x0, int x1, Ink ink) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 >= x1 || y < 0 || y >= height_) return;
  std::uint8_t* row = Row(y);
  int first = x0 >> 3, last = (x1 - 1) >> 3;
  auto apply = [&](std::uint8_t& byte, std::uint8_t mask) {
    switch (ink) {
      case Ink::kBlack: byte |= mask; break;
      case Ink::kWhite: byte &= static_cast<std::uint8_t>(~mask); break;
      case Ink::kInvert: byte ^= mask; break;
    }
  };
  // For columns 3 to 12 (x0 = 3, x1 = 13) the head mask is 0x1F in byte 0 and the tail mask 0xF8
  // in byte 1.
  const auto headMask = static_cast<std::uint8_t>(0xFF >> (x0 & 7));
  const auto tailMask = static_cast<std::uint8_t>(0xFF << (7 - ((x1 - 1) & 7)));
  // A run within one byte needs both masks at once; applying them in turn would paint past its
  // ends, and kInvert would flip the shared dots back.
  if (first == last) {
    apply(row[first], headMask & tailMask);
    return;
  }
  apply(row[first], headMask);
  for (int b = first + 1; b < last; ++b) apply(row[b], 0xFF);
  apply(row[last], tailMask);
}

void Bitmap::FillRect(int x, int y, int width, int height, Ink ink) {
  if (width <= 0 || height <= 0) return;
  // The far edges are added in 64 bits because x + width can exceed an int.
  const int x0 = ClampInt(x, 0, width_), x1 = ClampInt(Wide{x} + width, 0, width_);
  const int y0 = ClampInt(y, 0, height_), y1 = ClampInt(Wide{y} + height, 0, height_);
  for (int row = y0; row < y1; ++row) Span(row, x0, x1, ink);
}

namespace {

// The span [left, right) of a rounded rectangle's row `dy` rows from its top
// (0 <= dy < height), corners of radius r.
void RoundedSpan(Wide width, Wide height, Wide r, Wide dy, Wide& left, Wide& right) {
  left = 0;
  right = width;
  if (r <= 0) return;
  double off = 0;
  // The circle is sampled at the middle of the row. With r = 4 the top row has d = 3.5, so off = 4
  // - sqrt(16 - 12.25) = 2.06 and the row is inset by 2 dots on each side.
  const double centreY = dy + 0.5;
  if (centreY < r) {
    const double d = r - centreY;
    off = r - std::sqrt(std::max(0.0, double(r) * r - d * d));
  } else if (centreY > height - r) {
    const double d = centreY - (height - r);
    off = r - std::sqrt(std::max(0.0, double(r) * r - d * d));
  }
  const auto inset = static_cast<Wide>(std::lround(off));
  left = inset;
  right = width - inset;
}

}  // namespace

void Bitmap::Frame(int x, int y, int width, int height, int thickness, int radius, Ink ink) {
  if (width <= 0 || height <= 0) return;
  thickness = std::max(thickness, 1);
  const Wide w = width, h = height;
  // Half the shorter side is the largest radius at which opposite corners do not overlap.
  const Wide r = std::clamp<Wide>(radius, 0, std::min(w, h) / 2);
  // Edges that meet leave no hole: a 10 x 6 frame of thickness 3 is solid. Past this test the
  // inner rectangle is at least one dot wide and high.
  const bool filled = Wide{thickness} * 2 >= std::min(w, h);
  // Only visible rows are walked, so a huge frame costs no more than the bitmap's height.
  const Wide y0 = std::max<Wide>(0, -Wide{y}), y1 = std::min<Wide>(h, Wide{height_} - y);
  for (Wide dy = y0; dy < y1; ++dy) {
    Wide left, right;
    RoundedSpan(w, h, r, dy, left, right);
    const int row = static_cast<int>(y + dy);
    if (filled || dy < thickness || dy >= h - thickness) {
      Span(row, ClampInt(x + left, 0, width_), ClampInt(x + right, 0, width_), ink);
      continue;
    }
    Wide innerLeft, innerRight;
    const Wide t = thickness;
    // The hole is a rounded rectangle smaller by t on each side, its radius also less t so that
    // the corners keep the border's thickness. Its span is relative to its own left edge, hence
    // the shift by t below.
    RoundedSpan(w - 2 * t, h - 2 * t, std::max<Wide>(0, r - t), dy - t, innerLeft, innerRight);
    innerLeft += t;
    innerRight += t;
    Span(row, ClampInt(x + left, 0, width_), ClampInt(x + std::max(left, innerLeft), 0, width_), ink);
    Span(row, ClampInt(x + std::min(right, innerRight), 0, width_), ClampInt(x + right, 0, width_),
         ink);
  }
}

void Bitmap::Ellipse(int x, int y, int width, int height, int thickness, Ink ink) {
  if (width <= 0 || height <= 0) return;
  thickness = std::max(thickness, 1);
  const double rx = width / 2.0, ry = height / 2.0;
  const double cx = x + rx, cy = y + ry;
  const double irx = rx - thickness, iry = ry - thickness;
  // Without a positive inner radius in both directions there is no hole, and half must not be
  // called with a zero radius, which it divides by.
  const bool hollow = irx > 0 && iry > 0;
  const Wide y0 = std::max<Wide>(0, y), y1 = std::min<Wide>(height_, Wide{y} + height);
  auto half = [](double radiusX, double radiusY, double dy) {
    const double t = dy / radiusY;
    return t >= 1 ? -1.0 : radiusX * std::sqrt(1 - t * t);
  };
  for (Wide row = y0; row < y1; ++row) {
    // Rows are measured at their middle. A 10 x 10 ellipse at 0,0 has dy = 4.5 on row 0 and a half
    // width of 5 x sqrt(0.19) = 2.18, so columns 3 to 6 print.
    const double dy = std::abs(row + 0.5 - cy);
    const double outer = half(rx, ry, dy);
    if (outer < 0) continue;
    const auto ol = static_cast<Wide>(std::lround(cx - outer));
    const auto orr = static_cast<Wide>(std::lround(cx + outer));
    const double inner = hollow ? half(irx, iry, dy) : -1.0;
    const int r = static_cast<int>(row);
    // Rows above and below the hole, and those of a solid ellipse, are one unbroken run.
    if (inner < 0) {
      Span(r, ClampInt(ol, 0, width_), ClampInt(orr, 0, width_), ink);
      continue;
    }
    const auto il = static_cast<Wide>(std::lround(cx - inner));
    const auto ir = static_cast<Wide>(std::lround(cx + inner));
    Span(r, ClampInt(ol, 0, width_), ClampInt(std::max(ol, il), 0, width_), ink);
    Span(r, ClampInt(std::min(orr, ir), 0, width_), ClampInt(orr, 0, width_), ink);
  }
}

// Fills between the leftmost and rightmost edge crossing of each row, which is right only for a
// convex shape whose corners are given in order around it.
void Bitmap::FillQuad(const double (&px)[4], const double (&py)[4], Ink ink) {
  double minY = py[0], maxY = py[0];
  for (double v : py) {
    minY = std::min(minY, v);
    maxY = std::max(maxY, v);
  }
  // Limits are applied while the values are still doubles, since converting one too large for the
  // integer type is undefined.
  const Wide y0 = std::max<Wide>(0, static_cast<Wide>(std::floor(std::max(minY, -1.0))));
  const Wide y1 = std::min<Wide>(height_, static_cast<Wide>(std::ceil(std::min(maxY, 1e9))));
  for (Wide row = y0; row < y1; ++row) {
    const double sy = row + 0.5;
    double left = 1e18, right = -1e18;
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      const double ay = py[i], by = py[j];
      // A level edge would divide by zero; its two neighbours supply the same end points.
      if ((sy < std::min(ay, by)) || (sy > std::max(ay, by)) || ay == by) continue;
      const double t = (sy - ay) / (by - ay);
      const double sx = px[i] + t * (px[j] - px[i]);
      left = std::min(left, sx);
      right = std::max(right, sx);
    }
    if (left > right) continue;
    const auto l = static_cast<Wide>(std::lround(std::clamp(left, -1.0, 1e9)));
    const auto r = static_cast<Wide>(std::lround(std::clamp(right, -1.0, 1e9)));
    // At least one dot per crossed row, so that a thin slanted line has no gaps.
    Span(static_cast<int>(row), ClampInt(l, 0, width_), ClampInt(std::max(r, l + 1), 0, width_),
         ink);
  }
}

void Bitmap::Line(int x0, int y0, int x1, int y1, int thickness, Ink ink) {
  thickness = std::max(thickness, 1);
  const double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
  double dx = bx - ax, dy = by - ay;
  const double length = std::hypot(dx, dy);
  // A segment of no length has no direction to build a quad from, so it prints as a square of the
  // line's thickness.
  if (length < 1e-9) {
    FillRect(x0 - thickness / 2, y0 - thickness / 2, thickness, thickness, ink);
    return;
  }
  // The segment grows by half a dot at each end so that its end dots print.
  dx /= length;
  dy /= length;
  // The offset across the line is half the thickness to either side. A line from 2,5 to 11,5 of
  // thickness 1 becomes the quad from 2 to 12 and from 5 to 6, which prints columns 2 to 11 of row
  // 5.
  const double nx = -dy * thickness / 2.0, ny = dx * thickness / 2.0;
  const double ex = dx * 0.5, ey = dy * 0.5;
  const double px[4] = {ax - ex + nx, bx + ex + nx, bx + ex - nx, ax - ex - nx};
  const double py[4] = {ay - ey + ny, by + ey + ny, by + ey - ny, ay - ey - ny};
  FillQuad(px, py, ink);
}

void Bitmap::DrawRows(const std::uint8_t* rows, std::size_t rowStride, int width, int height, int x,
                      int y, Put put) {
  if (width <= 0 || height <= 0 || rows == nullptr) return;
  // The part of the source that falls on the bitmap, in source columns and rows; a negative x or y
  // skips that many.
  const Wide sx0 = std::max<Wide>(0, -Wide{x});
  const Wide sx1 = std::min<Wide>(width, Wide{width_} - x);
  const Wide sy0 = std::max<Wide>(0, -Wide{y});
  const Wide sy1 = std::min<Wide>(height, Wide{height_} - y);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  const Wide dx0 = x + sx0, dx1 = x + sx1;  // destination columns [dx0, dx1)
  const Wide firstByte = dx0 >> 3, lastByte = (dx1 - 1) >> 3;
  for (Wide sy = sy0; sy < sy1; ++sy) {
    const std::uint8_t* src = rows + static_cast<std::size_t>(sy) * rowStride;
    std::uint8_t* dst = Row(static_cast<int>(y + sy));
    for (Wide b = firstByte; b <= lastByte; ++b) {
      const Wide start = b * 8;
      std::uint8_t mask = 0xFF;
      // The masks protect the dots beside the picture, which kReplace would otherwise blank. A
      // picture 10 wide at x = 3 fills columns 3 to 12: byte 0 has mask 0x1F and fetches from
      // source bit -3, byte 1 has mask 0xF8 and fetches from bit 5.
      if (start < dx0) mask &= static_cast<std::uint8_t>(0xFF >> (dx0 - start));
      if (start + 8 > dx1) mask &= static_cast<std::uint8_t>(0xFF << (start + 8 - dx1));
      Combine(dst[b], Fetch8(src, rowStride, start - x), mask, put);
    }
  }
}

void Bitmap::Draw(const Bitmap& source, int x, int y, Put put) {
  if (source.empty()) return;
  DrawRows(source.data_.data(), source.stride_, source.width_, source.height_, x, y, put);
}

void RotatedPoint(int width, int height, int quarterTurns, int x, int y, int& outX, int& outY) {
  // Turns are clockwise, and width and height are those of the unturned picture. The remainder of
  // a negative number is negative in C++, so 4 is added: -1 becomes 3. One turn takes 0,0 of a 3 x
  // 2 picture to 1,0.
  switch (((quarterTurns % 4) + 4) % 4) {
    case 0: outX = x; outY = y; break;
    case 1: outX = height - 1 - y; outY = x; break;
    case 2: outX = width - 1 - x; outY = height - 1 - y; break;
    default: outX = y; outY = width - 1 - x; break;
  }
}

Bitmap Rotate(const Bitmap& source, int quarterTurns) {
  const int turns = ((quarterTurns % 4) + 4) % 4;
  if (turns == 0) return source;
  const int w = source.width(), h = source.height();
  Bitmap out = turns == 2 ? Bitmap(w, h) : Bitmap(h, w);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = source.Row(y);
    for (int x = 0; x < w; ++x) {
      // The new bitmap starts blank, so only printed dots need moving.
      if (((row[x >> 3] >> (7 - (x & 7))) & 1) == 0) continue;
      int ox, oy;
      RotatedPoint(w, h, turns, x, y, ox, oy);
      out.Set(ox, oy);
    }
  }
  return out;
}

Bitmap Mirror(const Bitmap& source) {
  Bitmap out(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x)
      if (source.Get(x, y)) out.Set(source.width() - 1 - x, y);
  return out;
}

Bitmap Scale(const Bitmap& source, int xFactor, int yFactor) {
  xFactor = std::max(xFactor, 1);
  yFactor = std::max(yFactor, 1);
  if (xFactor == 1 && yFactor == 1) return source;
  Bitmap out(source.width() * xFactor, source.height() * yFactor);
  for (int y = 0; y < source.height(); ++y) {
    // Only the first row of each block is drawn, each dot widened to a run: at xFactor 3, column 2
    // fills 6 to 8. The loop below copies that row to the rest of the block.
    for (int x = 0; x < source.width(); ++x)
      if (source.Get(x, y)) out.Span(y * yFactor, x * xFactor, (x + 1) * xFactor, Ink::kBlack);
    for (int k = 1; k < yFactor; ++k)
      std::copy_n(out.Row(y * yFactor), out.stride(), out.Row(y * yFactor + k));
  }
  return out;
}

void DrawTurned(Bitmap& target, const Bitmap& source, int quarterTurns, int anchorX, int anchorY,
                int x, int y, Put put) {
  int ax, ay;
  // The anchor is given in the unturned source and must land on x,y, so its turned position is
  // subtracted. For a 3 x 2 source turned once about 0,0 that position is 1,0, and drawing starts
  // at x - 1.
  RotatedPoint(source.width(), source.height(), quarterTurns, anchorX, anchorY, ax, ay);
  const Bitmap turned = Rotate(source, quarterTurns);
  // The difference is taken in 64 bits and held to half the int range, so the cast cannot
  // overflow.
  target.Draw(turned, static_cast<int>(std::clamp<Wide>(Wide{x} - ax, INT32_MIN / 2, INT32_MAX / 2)),
              static_cast<int>(std::clamp<Wide>(Wide{y} - ay, INT32_MIN / 2, INT32_MAX / 2)), put);
}

}  // namespace quintara::render
