/*
 * Draws on packed 1-bit bitmaps, eight dots to a byte with the leftmost in the high bit. Shapes
 * are cut into row spans that end in Span, while copies go through Blit, which clips first and
 * then combines whole bytes where it can. Turned fields take a longer way: SeenPart finds what
 * lands on the target, Crop and Rotate handle just that part, and DrawPart places it. Clipping is
 * computed in 64 bits, so sums of int positions do not wrap before ClampInt narrows them. The work
 * done is added to a per-thread counter that DotsTouched reports.
 */
#include "core/bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quintara::render {
namespace {

using Wide = std::int64_t;

// A running total per thread, so parallel renders do not charge each other. It is not reset here,
// so the work of one step is the difference of two DotsTouched readings.
thread_local Wide touched = 0;
void Count(Wide dots) {
  touched += dots;
}

int ClampInt(Wide value, Wide low, Wide high) {
  return static_cast<int>(std::clamp(value, low, high));
}

// The 8 source bits from bit `pos` on (bits before 0 or past the row read 0).
std::uint8_t Fetch8(const std::uint8_t* row, std::size_t stride, Wide pos) {
  if (pos <= -8) return 0;
  // A start of -3 gives row[0] >> 3: three blank bits, then the row's first five.
  if (pos < 0) return static_cast<std::uint8_t>(row[0] >> (-pos));
  const auto byte = static_cast<std::size_t>(pos >> 3);
  const int shift = static_cast<int>(pos & 7);
  if (byte >= stride) return 0;
  unsigned value = static_cast<unsigned>(row[byte]) << shift;
  // For pos 13 the byte is 1 and the shift 5, so the last 3 bits of row[1] are followed by the
  // first 5 of row[2]; past the row's last byte the gap stays 0.
  if (shift != 0 && byte + 1 < stride) value |= row[byte + 1] >> (8 - shift);
  return static_cast<std::uint8_t>(value);
}

void Combine(std::uint8_t& dot, std::uint8_t value, std::uint8_t mask, Put put) {
  // Masking first leaves the neighbouring dots alone in kOr, kXor and kClear; kReplace has to
  // blank the masked dots as well before it writes.
  value &= mask;
  switch (put) {
    case Put::kOr: dot |= value; break;
    case Put::kXor: dot ^= value; break;
    case Put::kReplace: dot = static_cast<std::uint8_t>((dot & ~mask) | value); break;
    case Put::kClear: dot &= static_cast<std::uint8_t>(~value); break;
  }
}

// The whole destination bytes [first, last) of a row, each from the source
// bits 8 * byte + delta on; every source byte read lies inside the row.
template <Put P>
void CombineBytes(std::uint8_t* dst, const std::uint8_t* src, Wide first, Wide last, Wide delta) {
  const int shift = static_cast<int>(delta & 7);
  // Rounding down pairs with the non-negative shift for negative deltas too: -3 gives shift 5 and
  // offset -1, and -8 + 5 is -3.
  const Wide offset = delta >> 3;  // floor
  // Aligned rows need their own branch: the general loop reads s[1], which here could lie one byte
  // past the row.
  if (shift == 0) {
    const std::uint8_t* s = src + first + offset;
    std::uint8_t* d = dst + first;
    const auto n = static_cast<std::size_t>(last - first);
    if constexpr (P == Put::kReplace) {
      std::memcpy(d, s, n);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        if constexpr (P == Put::kOr)
          d[i] |= s[i];
        else if constexpr (P == Put::kXor)
          d[i] ^= s[i];
        else
          d[i] &= static_cast<std::uint8_t>(~s[i]);
      }
    }
    return;
  }
  for (Wide b = first; b < last; ++b) {
    const std::uint8_t* s = src + b + offset;
    const auto v = static_cast<std::uint8_t>((s[0] << shift) | (s[1] >> (8 - shift)));
    if constexpr (P == Put::kOr)
      dst[b] |= v;
    else if constexpr (P == Put::kXor)
      dst[b] ^= v;
    else if constexpr (P == Put::kReplace)
      dst[b] = v;
    else
      dst[b] &= static_cast<std::uint8_t>(~v);
  }
}

constexpr std::array<std::uint8_t, 256> kReversed = [] {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    int r = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (i & (1 << bit)) r |= 0x80 >> bit;
    table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(r);
  }
  return table;
}();

// `dst` is the row `src` of `width` dots read right to left.
void MirrorRow(std::uint8_t* dst, const std::uint8_t* src, std::size_t stride, int width) {
  // Reversing the bytes moves the unused bits at the row's end to its front, so everything shifts
  // left by their number: a width of 10 in 2 bytes has pad 6, and dot 0 goes from place 15 to 9.
  // Zeros come in at the end. src must be another row, as it is read from its end while dst fills
  // from its start.
  const int pad = static_cast<int>(stride * 8 - static_cast<std::size_t>(width));
  auto reversed = [&](std::size_t i) -> unsigned {
    return i < stride ? kReversed[src[stride - 1 - i]] : 0;
  };
  for (std::size_t i = 0; i < stride; ++i) {
    unsigned v = reversed(i) << pad;
    if (pad != 0) v |= reversed(i + 1) >> (8 - pad);
    dst[i] = static_cast<std::uint8_t>(v);
  }
}

// The 8 x 8 block of rows r[0..7] (r[0] the top, the high bit the left
// column) as its 8 columns, each a byte with the top row in its high bit.
std::uint64_t Transpose8(std::uint64_t x) {
  // Three exchanges by exclusive or: single bits within 2 x 2 blocks, then 2 x 2 blocks within 4 x
  // 4, then the two 4 x 4 quarters off the diagonal. Row 0, column 1 is bit 62 and its partner,
  // row 1, column 0, is bit 55, hence the first distance of 7.
  std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
  x = x ^ t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
  x = x ^ t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
  return x ^ t ^ (t << 28);
}

// out(a, b) = source(b, a): height x width.
Bitmap Transposed(const Bitmap& source) {
  const int w = source.width(), h = source.height();
  Bitmap out(h, w);
  for (int y0 = 0; y0 < h; y0 += 8) {
    const std::size_t column = static_cast<std::size_t>(y0 >> 3);
    for (std::size_t bx = 0; bx < source.stride(); ++bx) {
      std::uint64_t block = 0;
      // Rows below the source's last count as blank, so a height that is not a multiple of 8 still
      // fills whole blocks.
      for (int k = 0; k < 8; ++k) block = (block << 8) | (y0 + k < h ? source.Row(y0 + k)[bx] : 0u);
      if (block == 0) continue;
      block = Transpose8(block);
      for (int j = 0; j < 8; ++j) {
        const Wide b = static_cast<Wide>(bx) * 8 + j;
        if (b >= w) break;
        out.Row(static_cast<int>(b))[column] = static_cast<std::uint8_t>(block >> (56 - 8 * j));
      }
    }
  }
  return out;
}

// Where dot (x, y) of a width x height field lands after clockwise quarter turns. In a 10 x 4
// field, dot (2, 1) goes to (2, 2), (7, 2) and (1, 7) for one, two and three turns; -1 counts as
// three.
void RotatedPoint64(Wide width, Wide height, int quarterTurns, Wide x, Wide y, Wide& outX,
                    Wide& outY) {
  switch (((quarterTurns % 4) + 4) % 4) {
    case 0:
      outX = x;
      outY = y;
      break;
    case 1:
      outX = height - 1 - y;
      outY = x;
      break;
    case 2:
      outX = width - 1 - x;
      outY = height - 1 - y;
      break;
    default:
      outX = y;
      outY = width - 1 - x;
      break;
  }
}

Rect Intersect(const Rect& a, const Rect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

std::int64_t DotsTouched() {
  return touched;
}

void CountWork(std::int64_t dots) {
  Count(std::max<Wide>(dots, 0));
}

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_((static_cast<std::size_t>(width_) + 7) / 8),
      data_(stride_ * static_cast<std::size_t>(height_), 0) {
  Count(Wide{width_} * height_);
}

bool Bitmap::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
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

void Bitmap::Resize(int height) {
  height = std::max(height, 0);
  if (height > height_) Count(Wide{width_} * (height - height_));
  // The stride stays, so the rows already drawn keep their places and added rows start blank.
  height_ = height;
  data_.resize(stride_ * static_cast<std::size_t>(height_), 0);
}

// Paints dots [x0, x1) of a row and touches no dot twice, which kInvert depends on.
void Bitmap::Span(int y, int x0, int x1, Ink ink) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x0 >= x1 || y < 0 || y >= height_) return;
  Count(x1 - x0);
  std::uint8_t* row = Row(y);
  const int first = x0 >> 3, last = (x1 - 1) >> 3;
  auto apply = [&](std::uint8_t& byte, std::uint8_t mask) {
    switch (ink) {
      case Ink::kBlack: byte |= mask; break;
      case Ink::kWhite: byte &= static_cast<std::uint8_t>(~mask); break;
      case Ink::kInvert: byte ^= mask; break;
    }
  };
  // For x0 = 3, x1 = 21 the head mask is 0x1F in byte 0 and the tail mask 0xF8 in byte 2, with
  // byte 1 painted whole. Within one byte both masks apply, so x0 = 2, x1 = 5 gives 0x38.
  const auto headMask = static_cast<std::uint8_t>(0xFF >> (x0 & 7));
  const auto tailMask = static_cast<std::uint8_t>(0xFF << (7 - ((x1 - 1) & 7)));
  if (first == last) {
    apply(row[first], headMask & tailMask);
    return;
  }
  apply(row[first], headMask);
  std::uint8_t* middle = row + first + 1;
  const auto n = static_cast<std::size_t>(last - first - 1);
  switch (ink) {
    case Ink::kBlack: std::memset(middle, 0xFF, n); break;
    case Ink::kWhite: std::memset(middle, 0, n); break;
    case Ink::kInvert:
      for (std::size_t i = 0; i < n; ++i) middle[i] = static_cast<std::uint8_t>(~middle[i]);
      break;
  }
  apply(row[last], tailMask);
}

void Bitmap::FillRect(int x, int y, int width, int height, Ink ink) {
  if (width <= 0 || height <= 0) return;
  // The far edge is summed in 64 bits, so a huge width reaches the bitmap's edge instead of
  // wrapping.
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
  // Rows are sampled at their centres: with r = 4, row 0 has d = 3.5 and is inset by 4 -
  // sqrt(3.75), about 2.06, so 2 dots.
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
  const Wide r = std::clamp<Wide>(radius, 0, std::min(w, h) / 2);
  const bool filled = Wide{thickness} * 2 >= std::min(w, h);
  // Rows outside the bitmap are left out before the loop, so a tall frame costs only the rows that
  // show.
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
    // The hole is a rounded rectangle of its own, smaller by t on each side and with a radius
    // smaller by t, so the border keeps its thickness round the corners. A square-cornered frame
    // 20 wide with thickness 2 gets [0, 2) and [18, 20) in its middle rows.
    RoundedSpan(w - 2 * t, h - 2 * t, std::max<Wide>(0, r - t), dy - t, innerLeft, innerRight);
    innerLeft += t;
    innerRight += t;
    Span(row, ClampInt(x + left, 0, width_), ClampInt(x + std::max(left, innerLeft), 0, width_),
         ink);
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
  const bool hollow = irx > 0 && iry > 0;
  const Wide y0 = std::max<Wide>(0, y), y1 = std::min<Wide>(height_, Wide{y} + height);
  auto half = [](double radiusX, double radiusY, double dy) {
    const double t = dy / radiusY;
    return t >= 1 ? -1.0 : radiusX * std::sqrt(1 - t * t);
  };
  for (Wide row = y0; row < y1; ++row) {
    const double dy = std::abs(row + 0.5 - cy);
    const double outer = half(rx, ry, dy);
    if (outer < 0) continue;
    const auto ol = static_cast<Wide>(std::lround(cx - outer));
    const auto orr = static_cast<Wide>(std::lround(cx + outer));
    const double inner = hollow ? half(irx, iry, dy) : -1.0;
    const int r = static_cast<int>(row);
    // Rows above and below the hole are solid, as is an ellipse too thick to have one. In a 10 x
    // 10 ellipse of thickness 2, row 0 has dy 4.5, past the hole's radius of 3, and paints dots 3
    // to 6.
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

// Fills row by row between the leftmost and rightmost crossing of the four edges with the row's
// centre. This is right for convex shapes whose corners are given in order around them.
void Bitmap::FillQuad(const double (&px)[4], const double (&py)[4], Ink ink) {
  double minY = py[0], maxY = py[0];
  for (double v : py) {
    minY = std::min(minY, v);
    maxY = std::max(maxY, v);
  }
  const Wide y0 = std::max<Wide>(0, static_cast<Wide>(std::floor(std::max(minY, -1.0))));
  const Wide y1 = std::min<Wide>(height_, static_cast<Wide>(std::ceil(std::min(maxY, 1e9))));
  for (Wide row = y0; row < y1; ++row) {
    const double sy = row + 0.5;
    double left = 1e18, right = -1e18;
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      const double ay = py[i], by = py[j];
      // Level edges are skipped, as t would divide by zero; the edges that meet their ends supply
      // the crossings.
      if ((sy < std::min(ay, by)) || (sy > std::max(ay, by)) || ay == by) continue;
      const double t = (sy - ay) / (by - ay);
      const double sx = px[i] + t * (px[j] - px[i]);
      left = std::min(left, sx);
      right = std::max(right, sx);
    }
    if (left > right) continue;
    // A quad left of the bitmap becomes -1 here, so the one-dot minimum below ends at column 0 and
    // paints nothing, while a thin stroke inside still prints.
    const auto l = static_cast<Wide>(std::lround(std::clamp(left, -1.0, 1e9)));
    const auto r = static_cast<Wide>(std::lround(std::clamp(right, -1.0, 1e9)));
    Span(static_cast<int>(row), ClampInt(l, 0, width_), ClampInt(std::max(r, l + 1), 0, width_),
         ink);
  }
}

void Bitmap::Line(int x0, int y0, int x1, int y1, int thickness, Ink ink) {
  thickness = std::max(thickness, 1);
  const double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
  double dx = bx - ax, dy = by - ay;
  const double length = std::hypot(dx, dy);
  if (length < 1e-9) {
    FillRect(x0 - thickness / 2, y0 - thickness / 2, thickness, thickness, ink);
    return;
  }
  // The segment grows by half a dot at each end so that its end dots print.
  dx /= length;
  dy /= length;
  // n is half the thickness across the line and e half a dot along it. From (0, 0) to (9, 0) at
  // thickness 1 the quad covers x 0 to 10 and y 0 to 1: ten dots in one row.
  const double nx = -dy * thickness / 2.0, ny = dx * thickness / 2.0;
  const double ex = dx * 0.5, ey = dy * 0.5;
  const double px[4] = {ax - ex + nx, bx + ex + nx, bx + ex - nx, ax - ex - nx};
  const double py[4] = {ay - ey + ny, by + ey + ny, by + ey - ny, ay - ey - ny};
  FillQuad(px, py, ink);
}

// Combines a source area into this bitmap, cut to `clip`, which must lie inside the bitmap because
// rows and bytes are written unchecked.
void Bitmap::Blit(const std::uint8_t* rows, std::size_t rowStride, Wide sourceX, Wide sourceY,
                  Wide width, Wide height, Wide x, Wide y, Put put, Rect clip) {
  const Rect area = Intersect({x, y, x + width, y + height}, clip);
  if (area.empty()) return;
  Count(area.width() * area.height());
  const Wide delta = sourceX - x;  // the source bit of destination column c is c + delta
  const Wide firstByte = area.x0 >> 3, lastByte = (area.x1 - 1) >> 3;
  // The bytes wholly inside the area are combined in bulk; the one or two
  // at its edges bit by bit under a mask.
  const Wide bulkFirst = (area.x0 & 7) == 0 ? firstByte : firstByte + 1;
  // An area from column 5 up to 27 touches bytes 0 to 3: bytes 1 and 2 go in bulk, byte 0 under
  // mask 0x07 and byte 3 under 0xE0.
  const Wide bulkLast = (area.x1 & 7) == 0 ? lastByte + 1 : lastByte;
  auto edge = [&](std::uint8_t* dst, const std::uint8_t* src, Wide b) {
    const Wide start = b * 8;
    std::uint8_t mask = 0xFF;
    if (start < area.x0) mask &= static_cast<std::uint8_t>(0xFF >> (area.x0 - start));
    if (start + 8 > area.x1) mask &= static_cast<std::uint8_t>(0xFF << (start + 8 - area.x1));
    // Fetch8 is used here because the eight source bits of an edge byte can begin before the
    // source row or run past it.
    Combine(dst[b], Fetch8(src, rowStride, start + delta), mask, put);
  };
  for (Wide row = area.y0; row < area.y1; ++row) {
    const std::uint8_t* src = rows + static_cast<std::size_t>(sourceY + row - y) * rowStride;
    std::uint8_t* dst = Row(static_cast<int>(row));
    if (bulkFirst >= bulkLast) {
      for (Wide b = firstByte; b <= lastByte; ++b) edge(dst, src, b);
      continue;
    }
    if (bulkFirst != firstByte) edge(dst, src, firstByte);
    switch (put) {
      case Put::kOr: CombineBytes<Put::kOr>(dst, src, bulkFirst, bulkLast, delta); break;
      case Put::kXor: CombineBytes<Put::kXor>(dst, src, bulkFirst, bulkLast, delta); break;
      case Put::kReplace: CombineBytes<Put::kReplace>(dst, src, bulkFirst, bulkLast, delta); break;
      case Put::kClear: CombineBytes<Put::kClear>(dst, src, bulkFirst, bulkLast, delta); break;
    }
    if (bulkLast != lastByte + 1) edge(dst, src, lastByte);
  }
}

// rowStride must be enough bytes for `width` dots, and `rows` must hold `height` such rows.
void Bitmap::DrawRows(const std::uint8_t* rows, std::size_t rowStride, int width, int height, int x,
                      int y, Put put) {
  if (width <= 0 || height <= 0 || rows == nullptr) return;
  Blit(rows, rowStride, 0, 0, width, height, x, y, put, {0, 0, width_, height_});
}

void Bitmap::DrawPart(const Bitmap& source, const Rect& part, Wide x, Wide y, Put put,
                      const Rect* clip) {
  const Rect from = Intersect(part, {0, 0, source.width_, source.height_});
  if (from.empty()) return;
  Rect to{0, 0, width_, height_};
  if (clip != nullptr) to = Intersect(to, *clip);
  // What the source's bounds cut off the part moves the target position by as much: a part
  // starting at column -3 is drawn from column 0 at x + 3.
  Blit(source.data_.data(), source.stride_, from.x0, from.y0, from.width(), from.height(),
       x + (from.x0 - part.x0), y + (from.y0 - part.y0), put, to);
}

void Bitmap::Draw(const Bitmap& source, int x, int y, Put put) {
  if (source.empty()) return;
  DrawRows(source.data_.data(), source.stride_, source.width_, source.height_, x, y, put);
}

void RotatedPoint(int width, int height, int quarterTurns, int x, int y, int& outX, int& outY) {
  Wide ox, oy;
  RotatedPoint64(width, height, quarterTurns, x, y, ox, oy);
  outX = static_cast<int>(ox);
  outY = static_cast<int>(oy);
}

// Turns clockwise. A half turn mirrors each row into the opposite row; quarter turns go through
// Transposed, which moves 8 x 8 blocks instead of single dots. With the bitmaps made on the way, a
// quarter turn counts as three times the area and a half turn as twice.
Bitmap Rotate(const Bitmap& source, int quarterTurns) {
  const int turns = ((quarterTurns % 4) + 4) % 4;
  if (turns == 0) return source;
  const int w = source.width(), h = source.height();
  Count(Wide{w} * h);
  if (turns == 2) {
    Bitmap out(w, h);
    for (int y = 0; y < h; ++y) MirrorRow(out.Row(h - 1 - y), source.Row(y), source.stride(), w);
    return out;
  }
  Bitmap transposed = Transposed(source);  // h x w: transposed(a, b) = source(b, a)
  Bitmap out(h, w);
  for (int b = 0; b < w; ++b) {
    if (turns == 3) {
      // out(a, c) = source(w - 1 - c, a): the transposed rows bottom up.
      std::copy_n(transposed.Row(w - 1 - b), out.stride(), out.Row(b));
    } else {
      // out(a, c) = source(c, h - 1 - a): each transposed row mirrored.
      MirrorRow(out.Row(b), transposed.Row(b), out.stride(), h);
    }
  }
  return out;
}

Bitmap Mirror(const Bitmap& source) {
  Bitmap out(source.width(), source.height());
  Count(Wide{source.width()} * source.height());
  for (int y = 0; y < source.height(); ++y)
    MirrorRow(out.Row(y), source.Row(y), source.stride(), source.width());
  return out;
}

// Paints only the printed dots, so what the target already holds stays under the blank ones.
// Clipping comes before the loops: at x = -5 with xFactor 3, a source 10 wide and a target 8 wide,
// only source columns 1 to 4 are read.
void ScaleInto(Bitmap& target, const Bitmap& source, int xFactor, int yFactor, Wide x, Wide y) {
  xFactor = std::max(xFactor, 1);
  yFactor = std::max(yFactor, 1);
  const Wide row0 = std::max<Wide>(0, y);
  const Wide row1 = std::min<Wide>(target.height(), y + Wide{source.height()} * yFactor);
  const Wide col0 = std::max<Wide>(0, x);
  const Wide col1 = std::min<Wide>(target.width(), x + Wide{source.width()} * xFactor);
  if (row0 >= row1 || col0 >= col1) return;
  // The source columns that land on the target.
  const Wide from = (col0 - x) / xFactor, to = (col1 - x + xFactor - 1) / xFactor;
  for (Wide row = row0; row < row1; ++row) {
    const std::uint8_t* src = source.Row(static_cast<int>((row - y) / yFactor));
    Wide c = from;
    while (c < to) {
      // Past the blank bytes, then along the run of printed dots.
      if ((c & 7) == 0 && src[c >> 3] == 0) {
        c += 8;
        continue;
      }
      if (((src[c >> 3] >> (7 - (c & 7))) & 1) == 0) {
        ++c;
        continue;
      }
      Wide end = c + 1;
      while (end < to && ((src[end >> 3] >> (7 - (end & 7))) & 1) != 0) ++end;
      target.Span(static_cast<int>(row), ClampInt(x + c * xFactor, 0, target.width()),
                  ClampInt(x + end * xFactor, 0, target.width()), Ink::kBlack);
      c = end;
    }
  }
}

Bitmap Scale(const Bitmap& source, int xFactor, int yFactor) {
  xFactor = std::max(xFactor, 1);
  yFactor = std::max(yFactor, 1);
  if (xFactor == 1 && yFactor == 1) return source;
  Bitmap out(source.width() * xFactor, source.height() * yFactor);
  ScaleInto(out, source, xFactor, yFactor, 0, 0);
  return out;
}

// Areas of `part` outside the source come out blank, as DrawPart leaves them untouched in the new
// bitmap.
Bitmap Crop(const Bitmap& source, const Rect& part) {
  Bitmap out(static_cast<int>(std::max<Wide>(0, part.width())),
             static_cast<int>(std::max<Wide>(0, part.height())));
  out.DrawPart(source, part, 0, 0, Put::kReplace);
  return out;
}

// Gives the turned field's top-left so that the anchor dot lands on (x, y). A 10 x 4 field turned
// once has its dot (0, 0) at (3, 0), so x = 50, y = 20 gives left 47, top 20.
void TurnedOrigin(Wide width, Wide height, int quarterTurns, Wide anchorX, Wide anchorY, Wide x,
                  Wide y, Wide& left, Wide& top) {
  Wide ax, ay;
  RotatedPoint64(width, height, quarterTurns, anchorX, anchorY, ax, ay);
  left = x - ax;
  top = y - ay;
}

Rect SeenPart(int targetWidth, int targetHeight, Wide width, Wide height, int quarterTurns,
              Wide left, Wide top) {
  if (width <= 0 || height <= 0) return {};
  const int turns = ((quarterTurns % 4) + 4) % 4;
  const Wide turnedWidth = turns % 2 ? height : width, turnedHeight = turns % 2 ? width : height;
  // The seen rectangle in the turned field's dots, then in the field's own.
  const Wide a0 = std::max<Wide>(left, 0) - left,
             a1 = std::min<Wide>(left + turnedWidth, targetWidth) - left;
  const Wide b0 = std::max<Wide>(top, 0) - top,
             b1 = std::min<Wide>(top + turnedHeight, targetHeight) - top;
  if (a0 >= a1 || b0 >= b1) return {};
  // Undoes the turn. For a 10 x 4 field turned once, with left -1 and the rest on the target, a0
  // to a1 is 1 to 4 and the field's rows [0, 3) remain: its bottom row became the unseen column 0.
  switch (turns) {
    case 1: return {b0, height - a1, b1, height - a0};
    case 2: return {width - a1, height - b1, width - a0, height - b0};
    case 3: return {width - b1, a0, width - b0, a1};
    default: return {a0, b0, a1, b1};
  }
}

void DrawTurnedPart(Bitmap& target, const Bitmap& part, Wide partX, Wide partY, Wide width,
                    Wide height, int quarterTurns, Wide left, Wide top, Put put) {
  if (part.empty()) return;
  // The part's turned top-left, within the turned field.
  Wide fx, fy, px, py;
  // The part's first dot is turned twice, once as a dot of the field and once as a dot of the
  // part; the difference is where the turned part begins. For a 3 x 2 part at (2, 1) of a 10 x 4
  // field, one turn gives (2, 2) - (1, 0) = (1, 2).
  RotatedPoint64(width, height, quarterTurns, partX, partY, fx, fy);
  RotatedPoint64(part.width(), part.height(), quarterTurns, 0, 0, px, py);
  const Wide x = left + fx - px, y = top + fy - py;
  const int turns = ((quarterTurns % 4) + 4) % 4;
  if (turns == 0) {
    target.DrawPart(part, {0, 0, part.width(), part.height()}, x, y, put);
    return;
  }
  const Bitmap turned = Rotate(part, turns);
  target.DrawPart(turned, {0, 0, turned.width(), turned.height()}, x, y, put);
}

void DrawTurnedAt(Bitmap& target, const Bitmap& source, int quarterTurns, Wide left, Wide top,
                  Put put) {
  const Rect seen = SeenPart(target.width(), target.height(), source.width(), source.height(),
                             quarterTurns, left, top);
  if (seen.empty()) return;
  if (seen.width() == source.width() && seen.height() == source.height()) {
    DrawTurnedPart(target, source, 0, 0, source.width(), source.height(), quarterTurns, left, top,
                   put);
    return;
  }
  // Cutting before turning keeps the work in step with what shows; seen.x0 and seen.y0 tell where
  // the cut piece belongs in the field.
  DrawTurnedPart(target, Crop(source, seen), seen.x0, seen.y0, source.width(), source.height(),
                 quarterTurns, left, top, put);
}

// The anchor is given in the unturned field's dots, and (x, y) in the target's.
void DrawTurned(Bitmap& target, const Bitmap& source, int quarterTurns, int anchorX, int anchorY,
                int x, int y, Put put) {
  Wide left, top;
  TurnedOrigin(source.width(), source.height(), quarterTurns, anchorX, anchorY, x, y, left, top);
  DrawTurnedAt(target, source, quarterTurns, left, top, put);
}

}  // namespace quintara::render
