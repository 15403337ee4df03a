// quintara preview IMAGE -o OUT.png [--lang ...]: the 1-bit picture the
// library would send for an image, to check the threshold before printing.
#include <cstdio>

#include "cli_error.h"
#include "commands.h"
#include "raster_capture.h"

namespace cli {

void AddPreviewCommand(CLI::App& app, Report&) {
  struct Args {
    std::string image, out;
    Language lang = Language::kEscPos;
  };
  static Args args;
  CLI::App* cmd = app.add_subcommand(
      "preview", "write the 1-bit picture the library would print for an image, as a PNG");
  cmd->add_option("IMAGE", args.image, "image file: PNG, JPEG, GIF or BMP")->required();
  cmd->add_option("-o,--output", args.out, "the PNG file to write")->required();
  AddLanguageOption(*cmd, args.lang);
  cmd->footer(R"(Examples:
  quintara preview logo.png -o logo-1bit.png
  quintara preview photo.jpg -o check.png --lang tspl

A dot prints when its alpha is above 30 and red + green + blue is at most 382.
The picture is as wide as the rows the printer receives, a multiple of 8 dots;
dots right of the image print as light.)");
  cmd->callback([] {
    RequireFile(args.image);
    const quintara::render::Page picture = CapturePicture(args.image, args.lang);
    if (picture.width == 0 || picture.height == 0) {
      Fail("the image " + args.image + " has no dots to print (width or height 0)");
    }
    // No resolution in the file: the picture is the image's own dots.
    if (std::string error = quintara::render::WritePng(picture, args.out, 0); !error.empty()) {
      Fail("cannot write " + args.out + ": " + error);
    }
    std::printf("%s: %d x %d dots as %s sends them, %zu of them print\n", args.out.c_str(),
                picture.width, picture.height, LanguageTitle(args.lang), picture.PrintedDots());
  });
}

}  // namespace cli
