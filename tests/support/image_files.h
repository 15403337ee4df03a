// Real image files for tests: encoders for PNG (libpng), JPEG (libjpeg),
// GIF (giflib) and a hand-built BMP writer.
//
// Every Encode* returns the file's bytes (empty when the encoder refused the
// arguments); every Write* encodes and writes the file, returning false on any
// failure. Pixels are ARGB values (alpha in bits 24-31, then red, green,
// blue), rows top to bottom, as the decoder produces them. Temporary
// directories and file helpers come from support/files.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/files.h"

namespace quintara::testing {

// ---- PNG ----
enum class PngColor { Grey, GreyAlpha, Rgb, Rgba, Palette };

struct PngOptions {
  PngColor color = PngColor::Rgba;
  // 1, 2, 4, 8 or 16 as the colour type allows (Grey: all; Palette: 1-8;
  // the others: 8 or 16).
  int bitDepth = 8;
  bool interlace = false;
  // Grey / Rgb only: a tRNS colour key; pixels equal to it (alpha ignored,
  // Grey compares the red channel) decode as transparent.
  bool colorKey = false;
  std::uint32_t keyColor = 0;
};

// Grey types store the red channel scaled to the bit depth (v >> (8 - depth),
// 16-bit stores v * 257); Rgb drops alpha. Palette builds the palette from
// the distinct ARGB values in order of appearance (at most 2^depth of them)
// and writes a tRNS chunk when any of them is not opaque.
Bytes EncodePng(int width, int height, const std::vector<std::uint32_t>& argb,
                const PngOptions& options = {});
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& argb, const PngOptions& options = {});

// ---- JPEG ----
// Rgb is stored as YCbCr (as nearly all files are), RgbStored as plain RGB.
enum class JpegColor { Grey, Rgb, Ycck, Cmyk, RgbStored };

struct JpegOptions {
  JpegColor color = JpegColor::Rgb;
  int quality = 95;
  bool progressive = false;
  // Cmyk / Ycck: write the Adobe marker (its presence means the stored CMYK
  // values are inverted, 255 = no ink, as such files are made).
  bool adobeMarker = true;
};

// `samples` holds width * height * components bytes (1 for Grey, 3 for Rgb
// and RgbStored as R, G, B, 4 for Cmyk / Ycck as the C, M, Y, K values to store).
Bytes EncodeJpeg(int width, int height, const Bytes& samples, const JpegOptions& options = {});
bool WriteJpeg(const std::string& path, int width, int height, const Bytes& samples,
               const JpegOptions& options = {});

// ---- GIF ----
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  Bytes indices;                       // width * height palette indices
  std::vector<std::uint32_t> palette;  // local colour table (0xRRGGBB), may be empty
  int transparentIndex = -1;           // graphics control extension, -1: none
  bool interlace = false;
};

struct GifLayout {
  int screenWidth = 0, screenHeight = 0;
  std::vector<std::uint32_t> palette;  // global colour table (0xRRGGBB), may be empty
  int backgroundIndex = 0;
  std::vector<GifFrame> frames;
};

// A screen of width x height covered by one frame of these palette indices.
GifLayout OneFrameGif(int width, int height, const Bytes& indices,
                      const std::vector<std::uint32_t>& palette, int transparentIndex = -1);
Bytes EncodeGif(const GifLayout& layout);
bool WriteGif(const std::string& path, const GifLayout& layout);
// The common case: one frame covering the screen.
bool WriteGif(const std::string& path, int width, int height, const Bytes& indices,
              const std::vector<std::uint32_t>& palette, int transparentIndex = -1);

// ---- BMP ----
inline constexpr std::uint32_t kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitfields = 3;

struct BmpLayout {
  int headerSize = 40;  // 12, 40, 52, 56, 108 or 124
  int width = 0;
  int height = 0;  // negative: rows stored top-down
  int bitsPerPixel = 24;
  std::uint32_t compression = kBmpRgb;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB entries
  // BI_BITFIELDS masks: placed after a 40-byte header, inside larger ones
  // (alpha only from 56 bytes on).
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
  // The pixel array exactly as stored (see PackBmpRows), or the RLE stream.
  Bytes pixels;
  // Overrides the colour count field (0: the palette's size).
  int colorsUsed = -1;
};

// Packs pixel values given top to bottom into BMP rows (padded to 4 bytes),
// in the stored order for the sign of `height`. A value is a palette index
// for 1-8 bits, the raw 16-bit word, 0xRRGGBB for 24 bits, the raw 32-bit word.
Bytes PackBmpRows(int bitsPerPixel, int width, int height,
                  const std::vector<std::uint32_t>& values);
Bytes EncodeBmp(const BmpLayout& layout);
bool WriteBmp(const std::string& path, const BmpLayout& layout);

}  // namespace quintara::testing
