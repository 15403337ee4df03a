/*
 * Encodes a Picture with libpng, one row at a time, and returns an error text, or an empty string
 * on success. Size limits are checked before the file is opened, so a refused picture leaves an
 * existing file untouched.
 */
#include "png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace cli {

std::string WritePicturePng(const std::string& path, const Picture& picture) {
  if (picture.width() == 0 || picture.rows == 0) return "the picture is empty";
  // PNG stores width and height as 31-bit values, so this also keeps the casts below from losing
  // bits.
  if (picture.width() > 0x7FFFFFFF || picture.rows > 0x7FFFFFFF) return "the picture is too large";
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return std::strerror(errno);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return "out of memory";
  }
  // PNG greyscale 1-bit: 0 is black. The picture's 1 bits print, so invert.
  std::vector<png_byte> row(picture.bytesPerRow);
  // libpng reports errors by jumping back here. The row buffer is created before this point so
  // that the jump does not skip its destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "the PNG encoder failed";
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
               static_cast<png_uint_32>(picture.rows), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::size_t y = 0; y < picture.rows; ++y) {
    const std::uint8_t* dots = picture.dots.data() + y * picture.bytesPerRow;
    for (std::size_t i = 0; i < picture.bytesPerRow; ++i) row[i] = static_cast<png_byte>(~dots[i]);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk shows up here; the result of the
  // later fclose is discarded.
  if (std::fflush(file.get()) != 0) return std::strerror(errno);
  return {};
}

}  // namespace cli
