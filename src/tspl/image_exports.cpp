// TSPL BITMAP: a head ending in a comma, then the raster rows directly, in
// TSPL's polarity (a 0 bit prints, a 1 bit stays blank).
#include <cstdint>
#include <string>

#include "core/c_boundary.h"
#include "core/transfer.h"
#include "image/raster.h"
#include "tspl/tspl_commands.h"

using namespace quintara;
using namespace quintara::tspl;

namespace {

// Both file exports, once the handle and the path are checked: the
// conversion (any failure of it is -5, nothing sent), then head, raster and
// line end; an image without pixels sends its head with a 0 count, an empty
// raster write and the line end, as the other languages send theirs.
template <class Char>
int SendImageFile(Lease& port, int x, int y, int mode, const Char* path) {
  image::RowRaster raster;
  if (image::ConvertFileToRowRaster(std::basic_string<Char>(path), image::Polarity::kLightIsOne,
                                    raster) != QUINTARA_OK)
    return int{QUINTARA_ERROR_IMAGE};
  // The decoders refuse sides above 65535 pixels, so both counts fit an int.
  const auto head = Format<kImageBitmapHead>(x, y, static_cast<int>(raster.bytesPerRow),
                                             static_cast<int>(raster.height), mode);
  if (!head) return int{QUINTARA_ERROR_IMAGE};  // a head that cannot be formatted
  return Send(port, head, raster.data, kLineEnd);
}

}  // namespace

extern "C" QUINTARA_API int TSPL_BitMap(PrinterHandle handle, int x, int y, int bytesPerRow,
                                        int height, int mode, const void* data) {
  return WithPort(handle, {data}, [&](Lease& port) {
    // No head for counts below 1 (-1). The raster goes out in one write,
    // whose length is an int: Send refuses a longer one (-1), nothing sent.
    const auto head = Format<kBitmapHead>(x, y, bytesPerRow, height, mode);
    const auto size =
        head ? static_cast<std::uint64_t>(bytesPerRow) * static_cast<std::uint64_t>(height) : 0;
    return Send(port, head,
                Piece(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)));
  });
}

// UTF-16 paths are converted to UTF-8 for the file system.
extern "C" QUINTARA_API int TSPL_ImageW(PrinterHandle handle, int x, int y, int mode,
                                        const char16_t* path) {
  return WithPortImage(handle, {path},
                       [&](Lease& port) { return SendImageFile(port, x, y, mode, path); });
}

// Narrow paths name the file by their bytes, as the file system takes them.
extern "C" QUINTARA_API int TSPL_Image(PrinterHandle handle, int x, int y, int mode,
                                       const char* path) {
  return WithPortImage(handle, {path},
                       [&](Lease& port) { return SendImageFile(port, x, y, mode, path); });
}
