// GIF through giflib: the first frame, placed on the logical screen. Pixels
// the frame does not cover, and pixels of the frame's transparent index, are
// transparent.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/image_formats.h"
#include "quintara.h"

namespace quintara::image::detail {

namespace {

struct GifSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

int ReadFromMemory(GifFileType* gif, GifByteType* target, int length) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  if (length <= 0) return 0;
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(length), source->size - source->at);
  std::memcpy(target, source->data + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

// Rows of an interlaced frame arrive in four passes: every 8th row from 0,
// every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  const int starts[] = {0, 4, 2, 1};
  const int steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
  return order;
}

}  // namespace

int DecodeGif(std::span<const std::uint8_t> bytes, DecodedImage& out) {
  GifSource source{bytes.data(), bytes.size(), 0};
  int error = 0;
  GifPtr gif(DGifOpen(&source, ReadFromMemory, &error));
  if (!gif)
    return error == D_GIF_ERR_NOT_ENOUGH_MEM ? QUINTARA_ERROR_NO_MEMORY : QUINTARA_ERROR_IMAGE;
  const int screenWidth = gif->SWidth;
  const int screenHeight = gif->SHeight;
  if (screenWidth < 0 || screenHeight < 0 ||
      !SizeAllowed(static_cast<std::uint64_t>(screenWidth),
                   static_cast<std::uint64_t>(screenHeight), false))
    return QUINTARA_ERROR_IMAGE;
  if (screenWidth == 0 || screenHeight == 0) {
    out.width = static_cast<std::uint32_t>(screenWidth);
    out.height = static_cast<std::uint32_t>(screenHeight);
    return QUINTARA_OK;
  }

  // Walk the records up to the first image; the last graphics control
  // extension before it gives its transparent index.
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return QUINTARA_ERROR_IMAGE;
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type != EXTENSION_RECORD_TYPE) return QUINTARA_ERROR_IMAGE;  // no image at all
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return QUINTARA_ERROR_IMAGE;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
      GraphicsControlBlock gcb{};
      if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
        transparent = gcb.TransparentColor;
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return QUINTARA_ERROR_IMAGE;
    }
  }
  if (DGifGetImageDesc(gif.get()) != GIF_OK) return QUINTARA_ERROR_IMAGE;
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (map == nullptr || map->Colors == nullptr) return QUINTARA_ERROR_IMAGE;
  if (frame.Width < 0 || frame.Height < 0 || frame.Left < 0 || frame.Top < 0 ||
      frame.Width > static_cast<int>(kMaxSide) || frame.Height > static_cast<int>(kMaxSide))
    return QUINTARA_ERROR_IMAGE;

  // The palette as ARGB, with the transparent entry's alpha cleared.
  std::uint32_t palette[256];
  for (int i = 0; i < 256; ++i) {
    if (i < map->ColorCount) {
      const GifColorType& c = map->Colors[i];
      palette[i] =
          0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
    } else {
      palette[i] = 0xFF000000u;  // an index past the table: opaque black
    }
  }
  if (transparent >= 0 && transparent < 256) palette[transparent] &= 0x00FFFFFFu;

  int result = AllocateImage(out, static_cast<std::uint32_t>(screenWidth),
                             static_cast<std::uint32_t>(screenHeight), 0, false);
  if (result != QUINTARA_OK) return result;
  if (frame.Width == 0 || frame.Height == 0) return QUINTARA_OK;

  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
  const int visibleLeft = std::min(frame.Left, screenWidth);
  const int visibleRight =
      static_cast<int>(std::min<long>(long{frame.Left} + frame.Width, screenWidth));
  for (int row : RowOrder(frame.Height, frame.Interlace)) {
    if (DGifGetLine(gif.get(), line.data(), frame.Width) != GIF_OK) return QUINTARA_ERROR_IMAGE;
    const long y = long{frame.Top} + row;
    if (y >= screenHeight) {
      if (!frame.Interlace) break;  // every later row is below the screen too
      continue;
    }
    std::uint32_t* target = out.argb.data() + static_cast<std::size_t>(y) * screenWidth;
    for (int x = visibleLeft; x < visibleRight; ++x) target[x] = palette[line[x - frame.Left]];
  }
  return QUINTARA_OK;
}

}  // namespace quintara::image::detail
