// quintara print-image PORT FILE --lang ...: prints an image file as one
// label (or on the receipt), with the language's own image command.
#include <quintara.h>

#include <algorithm>
#include <cstdio>

#include "cli_error.h"
#include "commands.h"
#include "printer.h"
#include "raster_capture.h"
#include "utf16.h"

namespace cli {
namespace {

struct Args {
  std::string port, image;
  Language lang = Language::kEscPos;
  int x = 0, y = 0, mode = 0;
  bool bare = false;
  // The options are kept beside their values because a value of 0 does not tell whether the option
  // was given. CheckArguments needs to know: --x 0 is refused for ESC/POS and --mode 0 for ZPL.
  CLI::Option* xOption = nullptr;
  CLI::Option* yOption = nullptr;
  CLI::Option* modeOption = nullptr;
};

void CheckArguments(const Args& a) {
  const bool position = a.xOption->count() > 0 || a.yOption->count() > 0;
  switch (a.lang) {
    case Language::kEscPos:
      if (position)
        FailUsage("--x and --y place an image on a label; ESC/POS prints it where the paper is");
      if (a.mode < 0 || a.mode > 3)
        FailUsage("--mode for escpos is 0-3 (normal, double width, double height, quadruple)");
      if (a.bare) FailUsage("--bare is for label languages");
      break;
    case Language::kTspl:
      if (a.mode < 0 || a.mode > 2) FailUsage("--mode for tspl is 0-2 (overwrite, OR, XOR)");
      break;
    case Language::kZpl:
      if (a.modeOption->count() > 0) FailUsage("--mode has no meaning for zpl");
      break;
    case Language::kCpcl:
      if (a.mode < 0 || a.mode > 1)
        FailUsage("--mode for cpcl is 0 or 1 (1: turned a quarter to the left)");
      break;
    case Language::kAuto: break;  // not among the choices
  }
  if (a.x < 0 || a.y < 0)
    FailUsage("--x and --y are dots from the label's top left corner, 0 or more");
}

// The image-failure message for -5, the printer's otherwise.
void CheckImage(const Printer& printer, const std::string& path, int code) {
  if (code == QUINTARA_ERROR_IMAGE) {
    FailPrinter("cannot load the image " + path + " (PNG, JPEG, GIF or BMP)", code);
  }
  // Returns quietly when the code is QUINTARA_OK, so each image call can be wrapped without
  // testing its result first.
  printer.Check("printing " + path, code);
}

// The label languages start a label before the image: the image is converted
// once beforehand (the picture a preview shows), so a file that cannot be
// loaded leaves no half-begun label on the printer.
void PrintImageFile(const Printer& printer, const Args& a, const quintara::render::Page& picture) {
  PrinterHandle h = printer.handle();
  const std::u16string wide = Utf16Path(a.image);
  switch (a.lang) {
    case Language::kEscPos:
      CheckImage(printer, a.image, PrintImage(h, a.image.c_str(), a.mode));
      break;
    case Language::kTspl:
      if (!a.bare) printer.Check("starting the label", TSPL_ClearBuffer(h));
      CheckImage(printer, a.image, TSPL_Image(h, a.x, a.y, a.mode, a.image.c_str()));
      if (!a.bare) printer.Check("printing the label", TSPL_Print(h, 1, 1));
      break;
    case Language::kZpl:
      if (!a.bare) printer.Check("starting the label", ZPL_StartFormat(h));
      CheckImage(printer, a.image, ZPL_PrintImage(h, a.x, a.y, wide.c_str()));
      if (!a.bare) printer.Check("printing the label", ZPL_EndFormat(h));
      break;
    case Language::kCpcl: {
      // A vertical image is turned a quarter to the left and reaches up from
      // the y it is sent with, as VTEXT does: it is sent with its bottom edge
      // so that its top lands at --y, like an upright image's.
      const int extent = a.mode == 1 ? (picture.width + 7) / 8 * 8 : picture.height;
      const int bottom = a.y + std::min(extent, 65535);
      // A CPCL label states its height first: as tall as the image reaches.
      if (!a.bare) printer.Check("starting the label", CPCL_AddLabel(h, 0, bottom, 1));
      const int y = a.mode == 1 ? bottom : a.y;
      CheckImage(printer, a.image, CPCL_AddImage(h, a.mode, a.x, y, wide.c_str()));
      if (!a.bare) printer.Check("printing the label", CPCL_Print(h));
      break;
    }
    case Language::kAuto: break;  // not among the choices
  }
}

}  // namespace

void AddPrintImageCommand(CLI::App& app, Report&) {
  static Args args;
  CLI::App* cmd = app.add_subcommand("print-image", "print an image file (PNG, JPEG, GIF, BMP)");
  AddPortArgument(*cmd, args.port);
  cmd->add_option("FILE", args.image, "the image file")->required();
  AddLanguageOption(*cmd, args.lang);
  args.xOption = cmd->add_option("--x", args.x, "labels: dots from the left edge (default 0)");
  args.yOption = cmd->add_option("--y", args.y, "labels: dots from the top edge (default 0)");
  args.modeOption = cmd->add_option(
      "--mode", args.mode,
      "escpos: 0 normal, 1 double width, 2 double height, 3 quadruple; tspl: 0 overwrite, 1 OR, "
      "2 XOR; cpcl: 1 turns it a quarter to the left, its top still at --y (default 0)");
  cmd->add_flag(
      "--bare", args.bare,
      "labels: send only the image command, not the commands that start and print the label");
  cmd->footer(R"(Examples:
  quintara print-image 192.168.1.50 logo.png
  quintara print-image NET,192.168.1.60 badge.png --lang zpl --x 40 --y 40
  quintara print-image USB,USB001 logo.bmp --lang tspl --mode 1

Try "quintara preview FILE -o check.png" first to see which dots print.)");
  cmd->callback([] {
    RequireFile(args.image);
    CheckArguments(args);
    quintara::render::Page picture;
    if (args.lang != Language::kEscPos) picture = CapturePicture(args.image, args.lang);
    Printer printer(args.port);
    PrintImageFile(printer, args, picture);
    std::printf("printed %s on %s (%s)\n", args.image.c_str(), printer.device().c_str(),
                LanguageTitle(args.lang));
  });
}

}  // namespace cli
