// A 1-bit picture: rows of packed dots, leftmost dot in the high bit, 1 =
// printed. Every drawing operation clips to the picture, so coordinates and
// sizes may be anything an int holds. Rows are filled and copied by whole
// bytes, and pictures turned eight rows at a time.
//
// Every operation counts the dots it touches (DotsTouched): a render's
// measure of its work, which its session keeps within each page's budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quintara::render {

// How drawn dots combine with what is there.
enum class Ink {
  kBlack,   // set the dots
  kWhite,   // clear them
  kInvert,  // flip them (reverse fields, inverse lines)
};

// How a picture is put onto another.
enum class Put {
  kOr,       // its printed dots are set, the rest left alone
  kXor,      // its printed dots flip what is there
  kReplace,  // every dot of its area is copied, printed or not
  kClear,    // its printed dots are cleared
};

// Dots touched so far by the drawing operations on this thread: filled,
// copied, turned, scaled or allocated. Only ever grows.
std::int64_t DotsTouched();
// Counts other work (encoding a symbol, loading a glyph) as the dots that
// would take as long to draw.
void CountWork(std::int64_t dots);
// What loading a glyph or encoding a byte of a symbol's data costs, about.
inline constexpr std::int64_t kWorkPerGlyph = std::int64_t{1} << 14;
inline constexpr std::int64_t kWorkPerSymbolByte = std::int64_t{1} << 14;

// A rectangle of dots [x0, x1) x [y0, y1), in 64 bits: a field (a text
// block of thousands of lines) may be far larger than any page.
struct Rect {
  std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  std::int64_t width() const { return x1 - x0; }
  std::int64_t height() const { return y1 - y0; }
};

class Bitmap {
 public:
  Bitmap() = default;
  // A blank picture; sizes below 0 are taken as 0. The caller bounds them.
  Bitmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t stride() const { return stride_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  std::uint8_t* Row(int y) { return data_.data() + static_cast<std::size_t>(y) * stride_; }
  const std::uint8_t* Row(int y) const {
    return data_.data() + static_cast<std::size_t>(y) * stride_;
  }
  std::vector<std::uint8_t>& data() { return data_; }
  const std::vector<std::uint8_t>& data() const { return data_; }

  bool Get(int x, int y) const;
  void Set(int x, int y, Ink ink = Ink::kBlack);

  // Adds blank rows at the bottom (or drops rows) to make `height` rows.
  void Resize(int height);

  // A filled rectangle; width or height 0 or less draws nothing.
  void FillRect(int x, int y, int width, int height, Ink ink = Ink::kBlack);
  // A rectangle's border, `thickness` dots inside its edges (a thickness of
  // half the smaller side or more fills it), with corners rounded to
  // `radius` dots.
  void Frame(int x, int y, int width, int height, int thickness, int radius = 0,
             Ink ink = Ink::kBlack);
  // A straight line `thickness` dots wide between two points; its width lies
  // across the line, centred on it.
  void Line(int x0, int y0, int x1, int y1, int thickness, Ink ink = Ink::kBlack);
  // An ellipse inside the box (x, y, width, height), its ring `thickness` dots
  // thick (half the smaller side or more fills it).
  void Ellipse(int x, int y, int width, int height, int thickness, Ink ink = Ink::kBlack);
  // A convex quadrilateral given by its corners in order, filled.
  void FillQuad(const double (&px)[4], const double (&py)[4], Ink ink = Ink::kBlack);

  // Puts `source` with its top-left dot at (x, y).
  void Draw(const Bitmap& source, int x, int y, Put put = Put::kOr);

  // The dots of `part` of `source` (a rectangle in its dots), put with the
  // part's top-left dot at (x, y), and only inside `clip` (in this picture's
  // dots) when one is given.
  void DrawPart(const Bitmap& source, const Rect& part, std::int64_t x, std::int64_t y,
                Put put = Put::kOr, const Rect* clip = nullptr);

  // Packed rows, each `stride` bytes, `rows` of them, put at (x, y).
  void DrawRows(const std::uint8_t* rows, std::size_t rowStride, int width, int height, int x,
                int y, Put put = Put::kOr);

  // Dots of the span [x0, x1) in row y; the caller keeps y inside.
  void Span(int y, int x0, int x1, Ink ink);

 private:
  // Rows of a packed source from bit (sourceX, sourceY) on, width x height
  // of them, put at (x, y) inside the dots [clip.x0, clip.x1) x [clip.y0,
  // clip.y1) of this picture (already cut to it).
  void Blit(const std::uint8_t* rows, std::size_t rowStride, std::int64_t sourceX,
            std::int64_t sourceY, std::int64_t width, std::int64_t height, std::int64_t x,
            std::int64_t y, Put put, Rect clip);

  int width_ = 0, height_ = 0;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> data_;
};

// The picture turned by quarter turns clockwise (0-3; others taken mod 4).
Bitmap Rotate(const Bitmap& source, int quarterTurns);
// The picture mirrored left to right.
Bitmap Mirror(const Bitmap& source);
// The picture scaled by whole factors (1 or more) in each direction.
Bitmap Scale(const Bitmap& source, int xFactor, int yFactor);
// Draws `source` scaled so with its top-left dot at (x, y) of `target`
// (printed dots set), working out only the dots that land on `target`.
void ScaleInto(Bitmap& target, const Bitmap& source, int xFactor, int yFactor, std::int64_t x,
               std::int64_t y);
// The part of `source` inside `part`, as a picture of its own.
Bitmap Crop(const Bitmap& source, const Rect& part);

// Where the dot (x, y) of a width x height picture lands after Rotate.
void RotatedPoint(int width, int height, int quarterTurns, int x, int y, int& outX, int& outY);

// Puts `source` turned by `quarterTurns` so that its dot (anchorX, anchorY),
// in the unturned picture, lands on (x, y) of `target`. Only the part that
// lands on `target` is turned.
void DrawTurned(Bitmap& target, const Bitmap& source, int quarterTurns, int anchorX, int anchorY,
                int x, int y, Put put = Put::kOr);

// ---- Fields larger than what is seen of them ----
// A field is width x height dots, turned by quarter turns and put with the
// top-left dot of the turned field at (left, top) of a target. Text blocks,
// lines and scaled graphics are drawn as fields, and only the part of them
// that lands on the target is ever made.

// The turned top-left at which DrawTurned puts a field of width x height
// whose dot (anchorX, anchorY) lands on (x, y).
void TurnedOrigin(std::int64_t width, std::int64_t height, int quarterTurns, std::int64_t anchorX,
                  std::int64_t anchorY, std::int64_t x, std::int64_t y, std::int64_t& left,
                  std::int64_t& top);
// The part of such a field, in its own unturned dots, that lands on a target
// of targetWidth x targetHeight dots; empty when none of it does.
Rect SeenPart(int targetWidth, int targetHeight, std::int64_t width, std::int64_t height,
              int quarterTurns, std::int64_t left, std::int64_t top);
// Puts `part`, the dots of such a field from (partX, partY) on, where the
// whole field would put them.
void DrawTurnedPart(Bitmap& target, const Bitmap& part, std::int64_t partX, std::int64_t partY,
                    std::int64_t width, std::int64_t height, int quarterTurns, std::int64_t left,
                    std::int64_t top, Put put = Put::kOr);
// Puts `source` turned, its turned top-left at (left, top).
void DrawTurnedAt(Bitmap& target, const Bitmap& source, int quarterTurns, std::int64_t left,
                  std::int64_t top, Put put = Put::kOr);
// Draws a field by making only its seen part: `paint(part, partX, partY)`
// draws the field's dots from (partX, partY) on into the blank `part`,
// which is then turned and put. A part is never larger than the target.
template <class Paint>
void DrawSeen(Bitmap& target, std::int64_t width, std::int64_t height, int quarterTurns,
              std::int64_t left, std::int64_t top, Put put, Paint&& paint) {
  const Rect seen =
      SeenPart(target.width(), target.height(), width, height, quarterTurns, left, top);
  if (seen.empty()) return;
  Bitmap part(static_cast<int>(seen.width()), static_cast<int>(seen.height()));
  paint(part, seen.x0, seen.y0);
  DrawTurnedPart(target, part, seen.x0, seen.y0, width, height, quarterTurns, left, top, put);
}

}  // namespace quintara::render
