// The 1-bit picture the library sends for an image file, in any language.
//
// The library does not export its image conversion, so the picture is taken
// from the wire: the language's own image export sends the image to a TCP
// listener on loopback inside this process, and the bytes it sent are read
// back out of the command's framing. What the preview shows is therefore
// exactly what a printer receives: the same decoder, threshold, polarity and
// padding, through the same shared library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands.h"

namespace cli {

struct Picture {
  std::size_t bytesPerRow = 0;  // the picture is bytesPerRow * 8 dots wide
  std::size_t rows = 0;
  // rows * bytesPerRow bytes, leftmost dot in the high bit, 1 = the dot prints
  // (whatever the language's own polarity on the wire).
  std::vector<std::uint8_t> dots;

  std::size_t width() const { return bytesPerRow * 8; }
  std::size_t DarkDots() const;
};

// The picture that `lang`'s image export sends for `imagePath`; throws
// CliError when the image cannot be loaded (-5) or the capture fails.
Picture CapturePicture(const std::string& imagePath, Language lang);

}  // namespace cli
