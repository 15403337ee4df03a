// Pages as 1-bit greyscale PNG files (printed dots black), with their
// resolution in the pHYs chunk (when there is one) so that viewers can show
// them at size.
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <quintara/render.h>

namespace quintara::render {
namespace {

// The libpng calls, apart from every C++ object: libpng reports errors by
// longjmp. `row` holds one row. False when libpng gave up.
bool WriteImage(png_structp png, png_infop info, FILE* file, const Page& page, int dpi,
                png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(page.width),
               static_cast<png_uint_32>(page.height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (dpi > 0) {
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  // In a 1-bit grey PNG 1 is white: each row is written inverted.
  const std::size_t stride = page.Stride();
  for (int y = 0; y < page.height; ++y) {
    const std::uint8_t* bits = page.bits.data() + static_cast<std::size_t>(y) * stride;
    for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<png_byte>(~bits[i]);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string WritePng(const Page& page, const std::string& path, int dpi) {
  if (page.width <= 0 || page.height <= 0) return "the page is empty";
  std::vector<png_byte> row(page.Stride());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return std::strerror(errno);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool written =
      png != nullptr && info != nullptr && WriteImage(png, info, file, page, dpi, row.data());
  png_destroy_write_struct(&png, &info);
  const bool closed = std::fclose(file) == 0;
  if (!written) return "libpng could not write the file";
  if (!closed) return std::strerror(errno);
  return "";
}

}  // namespace quintara::render
