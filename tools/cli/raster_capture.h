// The 1-bit picture the library sends for an image file, in any language.
//
// The library does not export its image conversion, so the picture is taken
// from the wire: the language's own image export sends the image to a TCP
// listener on loopback inside this process, and the bytes it sent are read
// back by the renderer's interpreter of the language (render::Images). What
// the preview shows is therefore exactly what a printer receives: the same
// decoder, threshold, polarity and padding, through the same shared library.
#pragma once

#include <quintara/render.h>

#include <string>

#include "commands.h"

namespace cli {

// The picture that `lang`'s image export sends for `imagePath`, as wide as
// the rows it sends (a multiple of 8 dots), 1 = the dot prints whatever the
// language's own polarity on the wire; throws CliError when the image cannot
// be loaded (-5) or the capture fails.
quintara::render::Page CapturePicture(const std::string& imagePath, Language lang);

}  // namespace cli
