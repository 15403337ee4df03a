// ZPL shapes, graphic symbols and images. A shape is a field of one
// command and no data; an image is a ^GF graphic field of raw row bytes.
#include "core/c_boundary.h"
#include "image/raster.h"
#include "zpl/zpl_field.h"

using namespace quintara;
using namespace quintara::zpl;

namespace {

// Origin, the shape's command, separator. Colours are always B (black).
int ShapeField(Lease& port, int x, int y, const std::string& command) {
  return Field(port, x, y).Command(command).Finish();
}

}  // namespace

extern "C" QUINTARA_API int ZPL_GraphicBox(PrinterHandle handle, int x, int y, int width,
                                           int height, int thickness, int rounding) {
  return WithPort(handle, {}, [&](Lease& port) {
    return ShapeField(port, x, y,
                      FormatString("^GB%d,%d,%d,B,%d\r\n", width, height, thickness, rounding));
  });
}

extern "C" QUINTARA_API int ZPL_GraphicCircle(PrinterHandle handle, int x, int y, int diameter,
                                              int thickness) {
  return WithPort(handle, {}, [&](Lease& port) {
    return ShapeField(port, x, y, FormatString("^GC%d,%d,B\r\n", diameter, thickness));
  });
}

// The direction, the third parameter, goes last.
extern "C" QUINTARA_API int ZPL_GraphicDiagonalLine(PrinterHandle handle, int x, int y,
                                                    int direction, int width, int height,
                                                    int thickness) {
  return WithPort(handle, {}, [&](Lease& port) {
    return ShapeField(
        port, x, y,
        FormatString("^GD%d,%d,%d,B,%c\r\n", width, height, thickness, CharArg(direction)));
  });
}

extern "C" QUINTARA_API int ZPL_GraphicEllipse(PrinterHandle handle, int x, int y, int width,
                                               int height, int thickness) {
  return WithPort(handle, {}, [&](Lease& port) {
    return ShapeField(port, x, y, FormatString("^GE%d,%d,%d,B\r\n", width, height, thickness));
  });
}

// The symbol character is the field data, in the same piece as ^GS; the
// height goes before the width, as in the text fields.
extern "C" QUINTARA_API int ZPL_GraphicSymbol(PrinterHandle handle, int x, int y, int orientation,
                                              int width, int height, int symbol) {
  return WithPort(handle, {}, [&](Lease& port) {
    return ShapeField(port, x, y,
                      FormatString("^GS%c,%d,%d\r\n^FD%c", OrientationLetter(orientation), height,
                                   width, CharArg(symbol)));
  });
}

// The origin goes out before the image is opened, so a file that cannot be
// read leaves it sent and returns -5. The field ends with CR LF, no ^FS.
extern "C" QUINTARA_API int ZPL_PrintImage(PrinterHandle handle, int x, int y,
                                           const char16_t* path) {
  return WithPortImage(handle, {path}, [&](Lease& port) {
    Field field(port, x, y);
    if (field.result() != QUINTARA_OK) return field.result();
    image::RowRaster raster;
    if (image::ConvertFileToRowRaster(std::u16string(path), image::Polarity::kDarkIsOne, raster) !=
        QUINTARA_OK)
      return field.Refuse(QUINTARA_ERROR_IMAGE);
    // At most 65535 rows of 8192 bytes: the total fits an int.
    const int total = static_cast<int>(raster.data.size());
    return field
        .Command(FormatString("^GFB,%d,%d,%d,", total, total, static_cast<int>(raster.bytesPerRow)))
        .Command(Piece(raster.data))
        .Command(AsPiece("\r\n"))
        .result();
  });
}
