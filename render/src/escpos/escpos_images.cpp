// ESC/POS bit images: column images in the line (ESC *), raster images
// (GS v 0, GS ( L), and pictures stored in columns (FS q, GS *).
#include <algorithm>

#include "escpos/escpos_printer.h"

namespace quintara::render::escpos {
namespace {

// Scaling of modes 0-3 (and '0'-'3'): double width (1), double height (2), both (3).
int WidthFactor(int mode) {
  // Only the low bits are tested, which is why numbers and digits work alike: '3' is 51, whose two
  // lowest bits are set just as in 3.
  return (mode & 1) ? 2 : 1;
}
int HeightFactor(int mode) {
  return (mode & 2) ? 2 : 1;
}

}  // namespace

void Printer::ColumnImage(int mode, int columns, Bytes data, std::size_t offset) {
  // Modes 32 and 33 have columns of 24 dots in three bytes; modes 0 and 1 have 8 dots in one byte.
  const bool tall = mode == 32 || mode == 33;
  const int dotsHigh = tall ? 24 : 8;
  const int bytesPerColumn = tall ? 3 : 1;
  if (mode != 0 && mode != 1 && mode != 32 && mode != 33) {
    session.Note(offset, "ESC *", "bit image mode " + std::to_string(mode) + " not drawn");
    return;
  }
  if (!session.MayDraw(offset, "ESC *")) return;
  Bitmap image(columns, dotsHigh);
  // Data runs column by column, with the top dot in the highest bit. In a 24-dot mode, column 2,
  // row 10 is in byte 2 * 3 + 1 = 7, at bit 5.
  for (int c = 0; c < columns; ++c)
    for (int row = 0; row < dotsHigh; ++row)
      if ((data[static_cast<std::size_t>(c * bytesPerColumn + row / 8)] >> (7 - row % 8)) & 1)
        image.Set(c, row);
  // Single density doubles each column; the 8-dot modes print each dot three rows tall.
  const int xf = (mode == 0 || mode == 32) ? 2 : 1;
  const int yf = tall ? 1 : 3;
  Bitmap scaled = Scale(image, xf * session.Scaled(1), yf * session.Scaled(1));
  // The width is read before the bitmap is moved into the line, since it could not be relied on
  // afterwards.
  const int advance = scaled.width();
  paper.AddToLine(std::move(scaled), advance, offset);
}

void Printer::Raster(int mode, int bytesPerRow, int rows, Bytes data, std::size_t offset) {
  // The image is handed to the session before MayDraw is asked, so it is recorded even when
  // drawing is refused.
  session.AddImage(offset, 0, 0, data.data(), static_cast<std::size_t>(bytesPerRow),
                   bytesPerRow * 8, rows);
  if (!session.MayDraw(offset, "GS v 0")) return;
  const int xf = WidthFactor(mode), yf = HeightFactor(mode);
  const int width = bytesPerRow * 8;
  // At normal size the rows go to the paper straight from the job's bytes; only a scaled image
  // needs a bitmap in between.
  if (xf == 1 && yf == 1) {
    paper.RasterBlock(data.data(), static_cast<std::size_t>(bytesPerRow), width, rows, offset);
    return;
  }
  Bitmap image(width, rows);
  image.DrawRows(data.data(), static_cast<std::size_t>(bytesPerRow), width, rows, 0, 0,
                 Put::kReplace);
  paper.Block(Scale(image, xf, yf), offset);
}

Bitmap Printer::ColumnPicture(int xBytes, int yBytes, Bytes data) {
  const int width = xBytes * 8, height = yBytes * 8;
  Bitmap picture(width, height);
  // Each column takes yBytes bytes, so with yBytes 3 column 5 starts at byte 15. The caller must
  // supply xBytes * 8 * yBytes bytes, because the length is not checked here.
  for (int x = 0; x < width; ++x) {
    const std::uint8_t* column =
        data.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(yBytes);
    for (int y = 0; y < height; ++y)
      if ((column[y / 8] >> (7 - y % 8)) & 1) picture.Set(x, y);
  }
  return picture;
}

void Printer::PrintPicture(const Bitmap& picture, int mode, std::size_t offset) {
  if (!session.MayDraw(offset, "image")) return;
  // The stored picture is scaled into a new bitmap and stays unchanged, so it can be printed again
  // in another mode.
  paper.Block(Scale(picture, WidthFactor(mode), HeightFactor(mode)), offset);
}

}  // namespace quintara::render::escpos
