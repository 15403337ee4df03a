// Internal to the image decoders: one entry point per format, and the shared
// size check and allocation every decoder runs once it knows the dimensions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "image/decoded_image.h"

namespace quintara::image::detail {

// Each decoder fills `out` completely or returns a negative code; the caller
// clears `out` on failure.
int DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& out);
int DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& out);
int DecodeGif(std::span<const std::uint8_t> bytes, DecodedImage& out);
int DecodeBmp(std::span<const std::uint8_t> bytes, DecodedImage& out);

// True when an image of these dimensions may be decoded: no side beyond
// kMaxSide, and the ARGB buffer (plus one flag byte per pixel when
// `withMissing`) within kMaxDecodedBytes.
bool SizeAllowed(std::uint64_t width, std::uint64_t height, bool withMissing) noexcept;

// Checks the size, then sizes `out` for width x height pixels, every pixel
// `fill`; with `withMissing` every pixel starts flagged missing. Returns 0,
// QUINTARA_ERROR_IMAGE for a refused size or QUINTARA_ERROR_NO_MEMORY. Never
// throws, so the decoders may call it from frames that use setjmp.
int AllocateImage(DecodedImage& out, std::uint32_t width, std::uint32_t height, std::uint32_t fill,
                  bool withMissing) noexcept;

}  // namespace quintara::image::detail
