// CPCL graphics: a header line, the raw rows of a 1-bit row raster (leftmost
// pixel in the most significant bit, 1 = dark), then CR LF.
#include <cstdint>
#include <string>

#include "core/c_boundary.h"
#include "core/transfer.h"
#include "cpcl/cpcl_lines.h"
#include "image/raster.h"

using namespace quintara;
using namespace quintara::cpcl;

namespace {

// Header, rows and line end, each its own write; stops at the first failure.
int SendGraphics(Lease& port, int vertical, int bytesPerRow, int rows, int x, int y, Piece data) {
  return Send(port, GraphicsHeader(vertical, bytesPerRow, rows, x, y), data, kLineEnd);
}

}  // namespace

extern "C" QUINTARA_API int CPCL_AddImage(PrinterHandle handle, int vertical, int x, int y,
                                          const char16_t* path) {
  return WithPortImage(handle, {path}, [&](Lease& port) {
    image::RowRaster raster;
    // Any failure to load or convert the file is -5, with nothing sent.
    if (image::ConvertFileToRowRaster(std::u16string(path), image::Polarity::kDarkIsOne, raster) !=
        QUINTARA_OK)
      return int{QUINTARA_ERROR_IMAGE};
    // The decoders refuse sides above 65535 pixels, so both counts fit an int.
    return SendGraphics(port, vertical, static_cast<int>(raster.bytesPerRow),
                        static_cast<int>(raster.height), x, y, Piece(raster.data));
  });
}

extern "C" QUINTARA_API int CPCL_AddImageData(PrinterHandle handle, int vertical, int bytesPerRow,
                                              int rows, int x, int y, const void* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    if (bytesPerRow < 1 || rows < 1) return int{QUINTARA_ERROR_ARGUMENT};
    // The rows go out in one write, whose length is an int: Send refuses a
    // longer one (-1) before the header goes.
    const auto size = static_cast<std::uint64_t>(bytesPerRow) * static_cast<std::uint64_t>(rows);
    return SendGraphics(
        port, vertical, bytesPerRow, rows, x, y,
        Piece(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)));
  });
}
