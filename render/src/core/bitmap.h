// A 1-bit picture: rows of packed dots, leftmost dot in the high bit, 1 =
// printed. Every drawing operation clips to the picture, so coordinates and
// sizes may be anything an int holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quintara::render {

// How drawn dots combine with what is there.
enum class Ink {
  kBlack,    // set the dots
  kWhite,    // clear them
  kInvert,   // flip them (reverse fields, inverse lines)
};

// How a picture is put onto another.
enum class Put {
  kOr,       // its printed dots are set, the rest left alone
  kXor,      // its printed dots flip what is there
  kReplace,  // every dot of its area is copied, printed or not
  kClear,    // its printed dots are cleared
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

  // Packed rows, each `stride` bytes, `rows` of them, put at (x, y).
  void DrawRows(const std::uint8_t* rows, std::size_t rowStride, int width, int height, int x, int y,
                Put put = Put::kOr);

  // Dots of the span [x0, x1) in row y; the caller keeps y inside.
  void Span(int y, int x0, int x1, Ink ink);

 private:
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

// Where the dot (x, y) of a width x height picture lands after Rotate.
void RotatedPoint(int width, int height, int quarterTurns, int x, int y, int& outX, int& outY);

// Puts `source` turned by `quarterTurns` so that its dot (anchorX, anchorY),
// in the unturned picture, lands on (x, y) of `target`.
void DrawTurned(Bitmap& target, const Bitmap& source, int quarterTurns, int anchorX, int anchorY,
                int x, int y, Put put = Put::kOr);

}  // namespace quintara::render
