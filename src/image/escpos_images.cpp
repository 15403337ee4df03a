#include "image/escpos_images.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/text_convert.h"
#include "core/c_boundary.h"
#include "core/transfer.h"

namespace quintara::image {
namespace {

inline constexpr std::size_t kMaxField = 0xFFFF;  // a two-byte length field
inline constexpr std::size_t kMaxWrite = static_cast<std::size_t>(std::numeric_limits<int>::max());

std::uint8_t Low(std::size_t value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}
std::uint8_t High(std::size_t value) {
  return static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

int SendRasterBands(Lease& port, const RowRaster& raster, int mode) {
  const std::size_t bytesPerRow = raster.bytesPerRow;
  const std::size_t total = raster.data.size();
  if (bytesPerRow == 0 || total == 0) return QUINTARA_OK;  // nothing to print
  if (bytesPerRow > kMaxField) return QUINTARA_ERROR_ARGUMENT;
  const std::size_t band = bytesPerRow * kBandRows;
  for (std::size_t offset = 0; offset < total; offset += band) {
    std::size_t size = std::min(band, total - offset);
    std::size_t rows = size / bytesPerRow;
    const std::uint8_t header[8] = {0x1D,
                                    0x76,
                                    0x30,
                                    static_cast<std::uint8_t>(mode & 0xFF),
                                    Low(bytesPerRow),
                                    High(bytesPerRow),
                                    Low(rows),
                                    0x00};
    const int result = Send(port, Piece(header), Piece(raster.data.data() + offset, size));
    if (result != QUINTARA_OK) return result;
  }
  return QUINTARA_OK;
}

std::vector<std::uint8_t> BuildNvBlock(const ColumnRaster& raster) {
  std::vector<std::uint8_t> block;
  if (raster.xBytes > kMaxField || raster.yBytes > kMaxField || raster.data.size() > kMaxWrite - 4)
    return block;
  block.reserve(4 + raster.data.size());
  block.push_back(Low(raster.xBytes));
  block.push_back(High(raster.xBytes));
  block.push_back(Low(raster.yBytes));
  block.push_back(High(raster.yBytes));
  block.insert(block.end(), raster.data.begin(), raster.data.end());
  return block;
}

int SendNvDefinition(Lease& port, std::span<const ColumnRaster> images) {
  if (images.size() > 0xFF) return QUINTARA_ERROR_ARGUMENT;
  // Blocks are built before anything is sent, so a definition is never cut
  // short by an image that does not fit its fields.
  std::vector<std::vector<std::uint8_t>> blocks;
  blocks.reserve(images.size());
  for (const ColumnRaster& image : images) {
    blocks.push_back(BuildNvBlock(image));
    if (blocks.back().empty()) return QUINTARA_ERROR_ARGUMENT;
  }
  const std::uint8_t header[3] = {0x1C, 0x71, Low(images.size())};
  int result = Send(port, Piece(header));
  if (result != QUINTARA_OK) return result;
  for (const auto& block : blocks) {
    result = Send(port, block);
    if (result != QUINTARA_OK) return result;
  }
  return QUINTARA_OK;
}

}  // namespace quintara::image

namespace quintara::image {
namespace {

// Converts every file before anything is sent, so a definition is never left
// half-written by a file that cannot be read. `Path` yields the file-system
// path of entry i, or nullptr for a NULL entry.
template <class Path>
int DefineNvImages(Lease& port, int count, Path path) {
  if (count < 0 || count > 0xFF) return QUINTARA_ERROR_ARGUMENT;
  std::vector<ColumnRaster> images(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string* file = path(i);
    if (file == nullptr) return QUINTARA_ERROR_IMAGE;
    int result = ConvertFileToColumnRaster(*file, images[static_cast<std::size_t>(i)]);
    if (result != QUINTARA_OK) return result;
  }
  return SendNvDefinition(port, images);
}

// Both raster exports, once the handle and the path are checked: convert,
// then send.
template <class Path>
int PrintImageFile(Lease& port, const Path* path, int mode) {
  RowRaster raster;
  int result = ConvertFileToRowRaster(std::basic_string<Path>(path), Polarity::kDarkIsOne, raster);
  if (result != QUINTARA_OK) return result;
  return SendRasterBands(port, raster, mode);
}

}  // namespace
}  // namespace quintara::image

using namespace quintara;
using namespace quintara::image;

// UTF-16 paths are converted to UTF-8 for the file system.
extern "C" QUINTARA_API int PrintImageW(PrinterHandle handle, const char16_t* path, int mode) {
  return WithPortImage(handle, {path},
                       [&](Lease& port) { return PrintImageFile(port, path, mode); });
}

// Narrow paths name the file by their bytes, as the file system takes them.
extern "C" QUINTARA_API int PrintImage(PrinterHandle handle, const char* path, int mode) {
  return WithPortImage(handle, {path},
                       [&](Lease& port) { return PrintImageFile(port, path, mode); });
}

extern "C" QUINTARA_API int DefineNVImageCompatibleW(PrinterHandle handle,
                                                     const char16_t* const* paths, int count) {
  // A NULL list is an image that cannot be had (-5), not a NULL argument.
  return WithPortImage(handle, {}, [&](Lease& port) -> int {
    if (paths == nullptr) return QUINTARA_ERROR_IMAGE;
    std::string file;
    return DefineNvImages(port, count, [&](int i) -> const std::string* {
      if (paths[i] == nullptr) return nullptr;
      file = WideToUtf8(paths[i]);
      return &file;
    });
  });
}

extern "C" QUINTARA_API int DefineNVImageCompatible(PrinterHandle handle, const char* const* paths,
                                                    int count) {
  // A NULL list is an image that cannot be had (-5), not a NULL argument.
  return WithPortImage(handle, {}, [&](Lease& port) -> int {
    if (paths == nullptr) return QUINTARA_ERROR_IMAGE;
    std::string file;
    return DefineNvImages(port, count, [&](int i) -> const std::string* {
      if (paths[i] == nullptr) return nullptr;
      file = paths[i];
      return &file;
    });
  });
}

extern "C" QUINTARA_API int PrintNVImageCompatible(PrinterHandle handle, int number, int mode) {
  return WithPort(handle, {}, [&](Lease& port) {
    const std::uint8_t command[4] = {0x1C, 0x70, static_cast<std::uint8_t>(number & 0xFF),
                                     static_cast<std::uint8_t>(mode & 0xFF)};
    return Send(port, Piece(command));
  });
}
