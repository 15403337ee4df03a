#include "support/image_files.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quintara::testing {

namespace {

std::uint8_t Red(std::uint32_t p) {
  return static_cast<std::uint8_t>(p >> 16);
}
std::uint8_t Green(std::uint32_t p) {
  return static_cast<std::uint8_t>(p >> 8);
}
std::uint8_t Blue(std::uint32_t p) {
  return static_cast<std::uint8_t>(p);
}
std::uint8_t Alpha(std::uint32_t p) {
  return static_cast<std::uint8_t>(p >> 24);
}

// ---- PNG ----

// Everything libpng needs, prepared up front so the frame that calls setjmp
// owns no object with a destructor.
struct PngJob {
  int width, height, colorType, bitDepth, interlace;
  const png_color* palette;
  int paletteSize;
  const png_byte* trnsAlpha;
  int trnsCount;
  const png_color_16* trnsColor;
  const png_byte* rows;  // packed rows, rowBytes each
  std::size_t rowBytes;
  // The job owns nothing: its pointers refer to the caller's buffers, which must stay unchanged
  // until RunPngWrite returns.
  Bytes* sink;
};

void PngSink(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Bytes*>(png_get_io_ptr(png));
  sink->insert(sink->end(), data, data + length);
}
// PngSink stores everything at once, so there is nothing to flush. Passing a null pointer instead
// would select libpng's own flush, which takes the io pointer for a FILE.
void PngFlush(png_structp) {}

bool RunPngWrite(const PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A fatal libpng error in the calls below jumps back to here, where both structs are freed.
  // Bytes already sent to the sink stay there, so the caller has to drop them.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, job.sink, PngSink, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height),
               job.bitDepth, job.colorType,
               job.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (job.palette != nullptr) png_set_PLTE(png, info, job.palette, job.paletteSize);
  // libpng uses the alpha list for palette images and the single colour for grey and RGB images.
  if (job.trnsAlpha != nullptr || job.trnsColor != nullptr)
    png_set_tRNS(png, info, job.trnsAlpha, job.trnsCount, job.trnsColor);
  png_write_info(png, info);
  // Gives 7 for Adam7 and 1 otherwise. Each pass is handed every full row, and libpng picks out
  // the pixels that belong to the pass.
  int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < job.height; ++y)
      png_write_row(png, job.rows + static_cast<std::size_t>(y) * job.rowBytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Appends `value` of `bits` bits to a packed row (big-endian bit order, as
// PNG stores samples below 8 bits and 16-bit samples).
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  void Put(unsigned value, int bits) {
    if (bits == 16) {
      out_.push_back(static_cast<std::uint8_t>(value >> 8));
      out_.push_back(static_cast<std::uint8_t>(value));
      return;
    }
    if (bits == 8) {
      out_.push_back(static_cast<std::uint8_t>(value));
      return;
    }
    // used_ counts the bits taken in the last byte, and 0 means a new byte is due. At 2 bits the
    // values 1, 2, 3 give 01 10 11 00, or 0x6C. Widths of 1, 2 and 4 divide 8, so no value
    // straddles two bytes.
    if (used_ == 0) out_.push_back(0);
    out_.back() |= static_cast<std::uint8_t>((value & ((1u << bits) - 1)) << (8 - used_ - bits));
    used_ = (used_ + bits) % 8;
  }
  // Makes the next Put start a new byte, which leaves the unused low bits of the row's last byte
  // zero.
  void EndRow() { used_ = 0; }

 private:
  Bytes& out_;
  int used_ = 0;
};

unsigned Scale(std::uint8_t v, int depth) {
  // 257 is 0x0101, so the byte is repeated and full scale is kept: 0xFF becomes 0xFFFF. Smaller
  // depths keep the top bits: 0xC8 at depth 2 becomes 3.
  if (depth == 16) return v * 257u;
  return static_cast<unsigned>(v >> (8 - depth));
}

// ---- JPEG ----

struct JpegError {
  // Must stay the first member, because JpegErrorExit casts the pointer to it back to the whole
  // JpegError.
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default ends the process. The jump goes
// back to the setjmp in RunJpegWrite instead.
void JpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
void JpegSilent(j_common_ptr) {}

struct JpegJob {
  int width, height, components, quality;
  J_COLOR_SPACE input, stored;
  bool progressive, adobe;
  const std::uint8_t* samples;
  unsigned char* buffer;  // malloc'd by libjpeg's memory destination
  unsigned long size;
};

// Takes the job by reference because libjpeg stores the output address and size in it. The caller
// frees the buffer.
bool RunJpegWrite(JpegJob& job) {
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = JpegErrorExit;
  err.base.output_message = JpegSilent;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &job.buffer, &job.size);
  cinfo.image_width = static_cast<JDIMENSION>(job.width);
  cinfo.image_height = static_cast<JDIMENSION>(job.height);
  cinfo.input_components = job.components;
  cinfo.in_color_space = job.input;
  jpeg_set_defaults(&cinfo);
  // jpeg_set_defaults reads in_color_space and resets the other parameters, so the stored colour
  // space, marker, quality and progression are set after it. The progressive script depends on the
  // colour space chosen here.
  jpeg_set_colorspace(&cinfo, job.stored);
  // jpeg_set_colorspace picks a marker setting itself, so the override must follow it. For the
  // other colour spaces the adobe option has no effect.
  if (job.stored == JCS_CMYK || job.stored == JCS_YCCK) cinfo.write_Adobe_marker = job.adobe;
  jpeg_set_quality(&cinfo, job.quality, TRUE);
  if (job.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(job.width) * job.components;
  while (cinfo.next_scanline < cinfo.image_height) {
    // jpeg_write_scanlines advances next_scanline, which therefore serves as both loop counter and
    // row index.
    JSAMPROW row = const_cast<JSAMPROW>(job.samples + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// ---- GIF ----

int GifSink(GifFileType* gif, const GifByteType* data, int length) {
  auto* sink = static_cast<Bytes*>(gif->UserData);
  sink->insert(sink->end(), data, data + length);
  // giflib takes a count other than length as a write error.
  return length;
}

ColorMapObject* MakeColorMap(const std::vector<std::uint32_t>& colors) {
  if (colors.empty()) return nullptr;
  // Table sizes must be powers of two: 5 colours get 8 entries, the last 3 black. Colours past the
  // 256th are left out.
  int size = 2;
  while (size < static_cast<int>(colors.size()) && size < 256) size *= 2;
  ColorMapObject* map = GifMakeMapObject(size, nullptr);
  if (map == nullptr) return nullptr;
  for (int i = 0; i < size; ++i) {
    std::uint32_t c = i < static_cast<int>(colors.size()) ? colors[i] : 0;
    map->Colors[i] = GifColorType{Red(c), Green(c), Blue(c)};
  }
  return map;
}

void PutLE16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLE32(Bytes& out, std::uint32_t v) {
  PutLE16(out, v & 0xFFFF);
  PutLE16(out, v >> 16);
}

}  // namespace

Bytes EncodePng(int width, int height, const std::vector<std::uint32_t>& argb,
                const PngOptions& options) {
  if (width < 0 || height < 0 ||
      argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return {};
  const int depth = options.bitDepth;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;
  Bytes rows;
  std::size_t rowBytes = 0;
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  int samplesPerPixel = 4;
  switch (options.color) {
    case PngColor::Grey:
      colorType = PNG_COLOR_TYPE_GRAY;
      samplesPerPixel = 1;
      break;
    case PngColor::GreyAlpha:
      colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
      samplesPerPixel = 2;
      break;
    case PngColor::Rgb:
      colorType = PNG_COLOR_TYPE_RGB;
      samplesPerPixel = 3;
      break;
    case PngColor::Rgba: break;
    case PngColor::Palette:
      colorType = PNG_COLOR_TYPE_PALETTE;
      samplesPerPixel = 1;
      break;
  }
  rowBytes = (static_cast<std::size_t>(width) * samplesPerPixel * depth + 7) / 8;
  std::vector<std::uint32_t> distinct;
  for (int y = 0; y < height; ++y) {
    BitWriter bits(rows);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
      switch (options.color) {
        case PngColor::Grey: bits.Put(Scale(Red(p), depth), depth); break;
        case PngColor::GreyAlpha:
          bits.Put(Scale(Red(p), depth), depth);
          bits.Put(Scale(Alpha(p), depth), depth);
          break;
        case PngColor::Rgb:
        case PngColor::Rgba:
          bits.Put(Scale(Red(p), depth), depth);
          bits.Put(Scale(Green(p), depth), depth);
          bits.Put(Scale(Blue(p), depth), depth);
          if (options.color == PngColor::Rgba) bits.Put(Scale(Alpha(p), depth), depth);
          break;
        case PngColor::Palette: {
          std::size_t index = 0;
          while (index < distinct.size() && distinct[index] != p) ++index;
          if (index == distinct.size()) {
            if (distinct.size() >= (1u << depth)) return {};
            distinct.push_back(p);
          }
          bits.Put(static_cast<unsigned>(index), depth);
          break;
        }
      }
    }
    bits.EndRow();
  }
  bool anyTransparent = false;
  for (std::uint32_t c : distinct) {
    palette.push_back(png_color{Red(c), Green(c), Blue(c)});
    paletteAlpha.push_back(Alpha(c));
    anyTransparent = anyTransparent || Alpha(c) != 0xFF;
  }
  if (options.color == PngColor::Palette && palette.empty()) palette.push_back(png_color{0, 0, 0});
  png_color_16 key{};
  if (options.colorKey) {
    key.gray = static_cast<png_uint_16>(Scale(Red(options.keyColor), depth));
    key.red = static_cast<png_uint_16>(Scale(Red(options.keyColor), depth));
    key.green = static_cast<png_uint_16>(Scale(Green(options.keyColor), depth));
    key.blue = static_cast<png_uint_16>(Scale(Blue(options.keyColor), depth));
  }
  Bytes out;
  PngJob job{width,
             height,
             colorType,
             depth,
             options.interlace ? 1 : 0,
             palette.empty() ? nullptr : palette.data(),
             static_cast<int>(palette.size()),
             anyTransparent ? paletteAlpha.data() : nullptr,
             anyTransparent ? static_cast<int>(paletteAlpha.size()) : 0,
             options.colorKey ? &key : nullptr,
             rows.data(),
             rowBytes,
             &out};
  if (!RunPngWrite(job)) return {};
  return out;
}

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& argb, const PngOptions& options) {
  Bytes bytes = EncodePng(width, height, argb, options);
  return !bytes.empty() && WriteFileBytes(path, bytes);
}

Bytes EncodeJpeg(int width, int height, const Bytes& samples, const JpegOptions& options) {
  int components = 3;
  J_COLOR_SPACE input = JCS_RGB, stored = JCS_YCbCr;
  switch (options.color) {
    case JpegColor::Grey:
      components = 1;
      input = stored = JCS_GRAYSCALE;
      break;
    case JpegColor::Rgb: break;
    case JpegColor::RgbStored: stored = JCS_RGB; break;
    case JpegColor::Cmyk:
      components = 4;
      input = stored = JCS_CMYK;
      break;
    case JpegColor::Ycck:
      components = 4;
      input = JCS_CMYK;
      stored = JCS_YCCK;
      break;
  }
  if (width <= 0 || height <= 0 ||
      samples.size() != static_cast<std::size_t>(width) * height * components)
    return {};
  JpegJob job{width,
              height,
              components,
              options.quality,
              input,
              stored,
              options.progressive,
              options.adobeMarker,
              samples.data(),
              nullptr,
              0};
  bool ok = RunJpegWrite(job);
  Bytes out;
  if (ok && job.buffer != nullptr) out.assign(job.buffer, job.buffer + job.size);
  std::free(job.buffer);
  return out;
}

bool WriteJpeg(const std::string& path, int width, int height, const Bytes& samples,
               const JpegOptions& options) {
  Bytes bytes = EncodeJpeg(width, height, samples, options);
  return !bytes.empty() && WriteFileBytes(path, bytes);
}

Bytes EncodeGif(const GifLayout& layout) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifSink, &error);
  if (gif == nullptr) return {};
  bool ok = true;
  ColorMapObject* global = MakeColorMap(layout.palette);
  // The screen descriptor wants bits per pixel: 8 table entries give 3, and no table gives 1.
  int globalBits = global ? GifBitSize(global->ColorCount) : 1;
  // Selects GIF89a, the version that has the transparency extension. It has to come before the
  // screen descriptor, because that call writes the version.
  EGifSetGifVersion(gif, true);
  ok = EGifPutScreenDesc(gif, layout.screenWidth, layout.screenHeight, globalBits,
                         layout.backgroundIndex, global) == GIF_OK;
  // giflib keeps its own copy of the table, so this one is freed whether or not the call worked.
  GifFreeMapObject(global);
  for (const GifFrame& frame : layout.frames) {
    if (!ok) break;
    // A negative index means no transparent colour and no extension. When present, the extension
    // must precede the image descriptor it applies to.
    if (frame.transparentIndex >= 0) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
      gcb.TransparentColor = frame.transparentIndex;
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    }
    ColorMapObject* local = MakeColorMap(frame.palette);
    // giflib drops the previous frame's local table without freeing it when
    // the next frame has none.
    if (local == nullptr && gif->Image.ColorMap != nullptr) {
      GifFreeMapObject(gif->Image.ColorMap);
      gif->Image.ColorMap = nullptr;
    }
    ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                                frame.interlace, local) == GIF_OK;
    GifFreeMapObject(local);
    // A wrong index count fails the encoding, and it is caught before copy_n could read past the
    // end of the indices.
    if (frame.indices.size() != static_cast<std::size_t>(frame.width) * frame.height) ok = false;
    // Interlaced frames are written in pass order, as a reader receives them.
    std::vector<int> order;
    if (frame.interlace) {
      // For a height of 10 the passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
      const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < frame.height; y += steps[pass]) order.push_back(y);
    } else {
      for (int y = 0; y < frame.height; ++y) order.push_back(y);
    }
    // giflib may mask the line in place, so it gets a copy.
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.width));
    for (int y : order) {
      if (!ok) break;
      std::copy_n(frame.indices.begin() + static_cast<std::ptrdiff_t>(y) * frame.width, frame.width,
                  line.begin());
      ok = EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
    }
  }
  // Also reached after a failure, because closing releases gif. It writes the trailer too, so its
  // own failure counts.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (!ok) return {};
  return out;
}

bool WriteGif(const std::string& path, const GifLayout& layout) {
  Bytes bytes = EncodeGif(layout);
  return !bytes.empty() && WriteFileBytes(path, bytes);
}

GifLayout OneFrameGif(int width, int height, const Bytes& indices,
                      const std::vector<std::uint32_t>& palette, int transparentIndex) {
  GifLayout layout;
  layout.screenWidth = width;
  layout.screenHeight = height;
  // The colours go into the global table, and the frame is given no table here.
  layout.palette = palette;
  GifFrame frame;
  frame.width = width;
  frame.height = height;
  frame.indices = indices;
  frame.transparentIndex = transparentIndex;
  layout.frames.push_back(frame);
  return layout;
}

bool WriteGif(const std::string& path, int width, int height, const Bytes& indices,
              const std::vector<std::uint32_t>& palette, int transparentIndex) {
  return WriteGif(path, OneFrameGif(width, height, indices, palette, transparentIndex));
}

Bytes PackBmpRows(int bitsPerPixel, int width, int height,
                  const std::vector<std::uint32_t>& values) {
  const int rows = height < 0 ? -height : height;
  const std::size_t stride = ((static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32) * 4;
  Bytes out;
  for (int i = 0; i < rows; ++i) {
    // Bottom-up files store the last row first.
    const int y = height < 0 ? i : rows - 1 - i;
    Bytes row;
    int used = 0;
    for (int x = 0; x < width; ++x) {
      std::uint32_t v = values.at(static_cast<std::size_t>(y) * width + x);
      switch (bitsPerPixel) {
        case 16: PutLE16(row, v); break;
        case 24:
          row.push_back(Blue(v));
          row.push_back(Green(v));
          row.push_back(Red(v));
          break;
        case 32: PutLE32(row, v); break;
        case 8: row.push_back(static_cast<std::uint8_t>(v)); break;
        default:
          if (used == 0) row.push_back(0);
          row.back() |= static_cast<std::uint8_t>((v & ((1u << bitsPerPixel) - 1))
                                                  << (8 - used - bitsPerPixel));
          used = (used + bitsPerPixel) % 8;
      }
    }
    row.resize(stride, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

Bytes EncodeBmp(const BmpLayout& layout) {
  const bool core = layout.headerSize == 12;
  const bool masksAfter = layout.headerSize == 40 && layout.compression == kBmpBitfields;
  const std::size_t entry = core ? 3 : 4;
  const std::size_t paletteBytes = layout.palette.size() * entry;
  const std::size_t offset = 14 + layout.headerSize + (masksAfter ? 12 : 0) + paletteBytes;
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  PutLE32(out, static_cast<std::uint32_t>(offset + layout.pixels.size()));
  PutLE32(out, 0);
  PutLE32(out, static_cast<std::uint32_t>(offset));
  PutLE32(out, static_cast<std::uint32_t>(layout.headerSize));
  if (core) {
    PutLE16(out, static_cast<std::uint32_t>(layout.width));
    PutLE16(out, static_cast<std::uint32_t>(layout.height));
    PutLE16(out, 1);
    PutLE16(out, static_cast<std::uint32_t>(layout.bitsPerPixel));
  } else {
    PutLE32(out, static_cast<std::uint32_t>(layout.width));
    PutLE32(out, static_cast<std::uint32_t>(layout.height));
    PutLE16(out, 1);
    PutLE16(out, static_cast<std::uint32_t>(layout.bitsPerPixel));
    PutLE32(out, layout.compression);
    PutLE32(out, static_cast<std::uint32_t>(layout.pixels.size()));
    PutLE32(out, 2835);
    PutLE32(out, 2835);
    PutLE32(out, static_cast<std::uint32_t>(layout.colorsUsed >= 0
                                                ? layout.colorsUsed
                                                : static_cast<int>(layout.palette.size())));
    PutLE32(out, 0);
    if (layout.headerSize >= 52 || masksAfter) {
      PutLE32(out, layout.redMask);
      PutLE32(out, layout.greenMask);
      PutLE32(out, layout.blueMask);
    }
    if (layout.headerSize >= 56) PutLE32(out, layout.alphaMask);
    // The rest of a V4 / V5 header (colour space, end points, gamma, intent,
    // profile) stays zero.
    out.resize(14 + layout.headerSize + (masksAfter ? 12 : 0), 0);
    if (layout.headerSize >= 108) {
      const std::size_t csType = 14 + 56;
      out[csType] = 'B';  // LCS_sRGB, stored little-endian as "BGRs"
      out[csType + 1] = 'G';
      out[csType + 2] = 'R';
      out[csType + 3] = 's';
    }
  }
  for (std::uint32_t c : layout.palette) {
    out.push_back(Blue(c));
    out.push_back(Green(c));
    out.push_back(Red(c));
    if (!core) out.push_back(0);
  }
  out.insert(out.end(), layout.pixels.begin(), layout.pixels.end());
  return out;
}

bool WriteBmp(const std::string& path, const BmpLayout& layout) {
  return WriteFileBytes(path, EncodeBmp(layout));
}

}  // namespace quintara::testing
