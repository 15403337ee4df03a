// TSPL BITMAP: a head ending in a comma, then the raster rows directly, in
// TSPL's polarity (a 0 bit prints, a 1 bit stays blank).
#include <cstdint>
#include <limits>
#include <string>

#include "core/c_boundary.h"
#include "image/raster.h"
#include "tspl/tspl_commands.h"
#include "tspl/tspl_send.h"

using namespace quintara;
using namespace quintara::tspl;

namespace {

// Both file exports: the handle, the path, the conversion (any failure of it
// is -5, nothing sent), then head, raster and line end; an image without
// pixels sends its head with a 0 count, an empty raster write and the line
// end, as the other languages send theirs.
template <class Char>
int SendImageFile(PrinterHandle handle, int x, int y, int mode, const Char* path) {
  if (int checked = CheckCall(handle, {path}); checked != QUINTARA_OK) return checked;
  image::RowRaster raster;
  if (image::ConvertFileToRowRaster(std::basic_string<Char>(path), image::Polarity::kLightIsOne,
                                    raster) != QUINTARA_OK)
    return int{QUINTARA_ERROR_IMAGE};
  // The decoders refuse sides above 65535 pixels, so both counts fit an int.
  const auto head = Format<kImageBitmapHead>(x, y, static_cast<int>(raster.bytesPerRow),
                                             static_cast<int>(raster.height), mode);
  if (!head) return int{QUINTARA_ERROR_IMAGE};  // a head that cannot be formatted
  return SendPieces(handle, {LinePiece(*head), Piece(raster.data), AsPiece(kLineEnd)});
}

}  // namespace

extern "C" QUINTARA_API int TSPL_BitMap(PrinterHandle handle, int x, int y, int bytesPerRow,
                                        int height, int mode, const void* data) {
  return Guarded([&] {
    if (int checked = CheckCall(handle, {data}); checked != QUINTARA_OK) return checked;
    const auto head = Format<kBitmapHead>(x, y, bytesPerRow, height, mode);
    if (!head) return int{QUINTARA_ERROR_ARGUMENT};
    // The raster goes out in one write, whose length is an int.
    const auto size = static_cast<std::uint64_t>(bytesPerRow) * static_cast<std::uint64_t>(height);
    if (size > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      return int{QUINTARA_ERROR_ARGUMENT};
    return SendPieces(handle, {LinePiece(*head), Piece(static_cast<const std::uint8_t*>(data),
                                                       static_cast<std::size_t>(size))});
  });
}

// UTF-16 paths are converted to UTF-8 for the file system.
extern "C" QUINTARA_API int TSPL_ImageW(PrinterHandle handle, int x, int y, int mode,
                                        const char16_t* path) {
  return GuardedImage([&] { return SendImageFile(handle, x, y, mode, path); });
}

// Narrow paths name the file by their bytes, as the file system takes them.
extern "C" QUINTARA_API int TSPL_Image(PrinterHandle handle, int x, int y, int mode,
                                       const char* path) {
  return GuardedImage([&] { return SendImageFile(handle, x, y, mode, path); });
}
