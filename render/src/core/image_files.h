// Pictures in the file formats a label printer keeps in its memory (BMP and
// PCX), decoded into printed dots: a dot prints where the picture is dark
// (under half of full brightness). The bytes come from a job and may be
// anything: every size and offset is checked against the bytes there are,
// and no picture larger than a page (render.h) is made.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/bitmap.h"

namespace quintara::render {

struct DecodedImage {
  Bitmap dots;        // what was decoded; empty when nothing could be
  std::string error;  // empty: whole; else why nothing (or not all) was decoded
};

// Windows bitmaps without compression: 1, 4, 8 bits a dot with a palette,
// 24 and 32 bits a dot; rows stored bottom up or (a negative height) top
// down. A file cut short gives the rows it holds and an error.
DecodedImage DecodeBmp(std::span<const std::uint8_t> file);

// PCX pictures, run-length encoded or not: one plane of 1 bit (its two
// colours from the header's palette) or of 8 bits (the palette after the
// picture, grey levels without one), and three planes of 8 bits (RGB). A
// file cut short gives the rows it holds and an error.
DecodedImage DecodePcx(std::span<const std::uint8_t> file);

}  // namespace quintara::render
