// Writes a Picture as a 1-bit greyscale PNG: printed dots black, the rest white.
#pragma once

#include <string>

#include "raster_capture.h"

namespace cli {

// "" on success, else what went wrong.
std::string WritePicturePng(const std::string& path, const Picture& picture);

}  // namespace cli
