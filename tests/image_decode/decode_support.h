// Helpers shared by the decoder tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "image/decoded_image.h"
#include "quintara.h"
#include "support/image_files.h"

namespace quintara::testing {

using Pixels = std::vector<std::uint32_t>;
using image::DecodedImage;

// Decodes encoded image bytes and judges the result, either as exact or near ARGB pixels or as a
// result code. A test passes a file that must decode through DecodeOk and gives the image to
// SameImage or NearImage, while damaged files go through DecodeResult. The comparisons return an
// AssertionResult, so the caller must wrap them in EXPECT_TRUE for a mismatch to count. DecodeOk
// records a failed decode without stopping, so the image still comes back and the comparison runs
// too.
inline DecodedImage DecodeOk(const Bytes& bytes) {
  DecodedImage image;
  EXPECT_EQ(image::DecodeImageBytes(bytes, image), QUINTARA_OK);
  return image;
}

inline int DecodeResult(const Bytes& bytes) {
  DecodedImage image;
  const int result = image::DecodeImageBytes(bytes, image);
  // The code itself is left to the caller to judge; only the state of the image after a failure is
  // checked here.
  if (result != QUINTARA_OK) {
    EXPECT_TRUE(image.argb.empty() && image.missing.empty() && image.width == 0 &&
                image.height == 0)
        << "a failed decode leaves the image empty";
  }
  return result;
}

inline std::string Argb(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

// Exact pixel comparison that names the first differing pixel.
inline ::testing::AssertionResult SameImage(const DecodedImage& image, std::uint32_t width,
                                            std::uint32_t height, const Pixels& expected) {
  if (image.width != width || image.height != height)
    return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height
                                         << ", expected " << width << "x" << height;
  // Must come before the loop, which indexes image.argb up to expected.size().
  if (image.argb.size() != expected.size())
    return ::testing::AssertionFailure()
           << image.argb.size() << " pixels, expected " << expected.size();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Pixels are stored row by row, so at width 6 index 8 is reported as (2, 1).
    if (image.argb[i] != expected[i])
      return ::testing::AssertionFailure()
             << "pixel (" << i % width << ", " << i / width << ") is " << Argb(image.argb[i])
             << ", expected " << Argb(expected[i]);
  }
  return ::testing::AssertionSuccess();
}

// Channel-wise comparison within `tolerance` (for lossy JPEG).
inline ::testing::AssertionResult NearImage(const DecodedImage& image, std::uint32_t width,
                                            std::uint32_t height, const Pixels& expected,
                                            int tolerance) {
  if (image.width != width || image.height != height || image.argb.size() != expected.size())
    return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height
                                         << ", expected " << width << "x" << height;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Shifts 0, 8, 16 and 24 visit blue, green, red and alpha, so alpha has to be within the
    // tolerance too.
    for (int shift = 0; shift < 32; shift += 8) {
      // Signed values let either difference go negative. With tolerance 2, 0x66 against 0x68
      // passes and 0x69 fails.
      const int a = static_cast<int>((image.argb[i] >> shift) & 0xFF);
      const int b = static_cast<int>((expected[i] >> shift) & 0xFF);
      if (a - b > tolerance || b - a > tolerance)
        return ::testing::AssertionFailure()
               << "pixel (" << i % width << ", " << i / width << ") is " << Argb(image.argb[i])
               << ", expected " << Argb(expected[i]) << " within " << tolerance;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quintara::testing
