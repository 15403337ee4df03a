// quintara firmware PORT FILE --receipt|--label and quintara font PORT FILE:
// downloads to the printer with progress and a clear outcome line.
#include <quintara.h>

#include <cstdio>

#include "cli_error.h"
#include "commands.h"
#include "printer.h"
#include "progress.h"
#include "utf16.h"

namespace cli {
namespace {

// Sends a firmware image or a font file to a printer and reports the outcome. Both callbacks
// measure the file first, so an unreadable, empty or too large one fails before a Printer is
// constructed. WithProgress then runs the library's download with the progress callback attached
// and hands back its result code, which has to pass Printer::Check before the success line is
// printed. The arguments live in static structs, one per command, because the callbacks run after
// registration has returned.
std::uint64_t CheckedSize(const std::string& path) {
  const std::uint64_t size = FileSizeOrFail(path);
  if (size == 0) Fail(path + " is empty: nothing to send");
  if (size >= 0x7FFFFFFFu) Fail(path + " is 2 GiB or larger, more than a download can carry");
  return size;
}

// The name after the last slash or backslash: the name a font is stored under.
std::string FileName(const std::string& path) {
  // "fonts/A.TTF" has its last separator at index 5, so the name is substr(6), "A.TTF". A path
  // without a separator is returned whole. A backslash counts as a separator on Linux too.
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Runs one download export with the progress display fed by its callback.
template <typename Download>
int WithProgress(const std::string& label, std::uint64_t size, bool quiet, Download download) {
  // The last argument says whether to show the display, hence the negated quiet.
  Progress progress(label, size, !quiet);
  // Progress::Callback is handed over as a plain function with no object attached, so the display
  // it should update has to be registered before the download starts.
  Progress::SetCurrent(&progress);
  int code = download(&Progress::Callback);
  // Unregistered before progress goes out of scope, so no pointer to a dead local stays behind.
  Progress::SetCurrent(nullptr);
  // Runs for a failed download as well, since the code is only returned here, so the display is
  // ended before the caller prints an error.
  progress.Finish();
  return code;
}

}  // namespace

void AddFirmwareCommands(CLI::App& app, Report&) {
  struct Args {
    std::string port, file;
    bool receipt = false, label = false, quiet = false;
  };
  static Args fw, font;

  CLI::App* cmd = app.add_subcommand("firmware", "send a firmware image to the printer");
  AddPortArgument(*cmd, fw.port);
  cmd->add_option("FILE", fw.file, "the firmware file")->required();
  auto* receipt = cmd->add_flag("--receipt", fw.receipt,
                                "a receipt (ESC/POS) printer: staged transfer, the printer "
                                "acknowledges each stage and the whole file");
  auto* label = cmd->add_flag("--label", fw.label,
                              "a label printer: the file is sent as it is, nothing comes back");
  receipt->excludes(label);
  cmd->add_flag("-q,--quiet", fw.quiet, "no progress display");
  cmd->footer(R"(Examples:
  quintara firmware 192.168.1.50 receipt-v2.bin --receipt
  quintara firmware USB,USB001 label-v5.bin --label

Say which kind of printer it is: a firmware image for the other kind is never
sent by guessing. Keep the printer powered until the outcome line appears.)");
  cmd->callback([] {
    RequireFile(fw.file);
    if (!fw.receipt && !fw.label) {
      FailUsage("say --receipt (an ESC/POS receipt printer) or --label (a label printer)");
    }
    const std::uint64_t size = CheckedSize(fw.file);
    Printer printer(fw.port);
    const std::string name = FileName(fw.file);
    int code;
    if (fw.receipt) {
      code = WithProgress("firmware " + name, size, fw.quiet, [&](DownloadProgress progress) {
        return FirmwareUpgrade(printer.handle(), fw.file.c_str(), progress);
      });
      if (code == QUINTARA_ERROR_ACKNOWLEDGE) {
        FailPrinter("the printer at " + printer.device() +
                        " did not acknowledge the firmware correctly; it was not accepted",
                    code);
      }
    } else {
      const std::u16string wide = Utf16Path(fw.file);
      code = WithProgress("firmware " + name, size, fw.quiet, [&](DownloadProgress progress) {
        return ZPL_FirmwareUpgrade(printer.handle(), wide.c_str(), progress);
      });
    }
    printer.Check("sending the firmware " + fw.file, code);
    std::printf(
        "firmware %s (%s) sent to %s%s\n", name.c_str(), SizeText(size).c_str(),
        printer.device().c_str(),
        fw.receipt ? "; the printer acknowledged it" : "; label printers send no acknowledgement");
  });

  CLI::App* fontCmd = app.add_subcommand(
      "font", "store a font file in a label printer's flash memory under its file name");
  AddPortArgument(*fontCmd, font.port);
  fontCmd->add_option("FILE", font.file, "the font file (TTF or the printer's own format)")
      ->required();
  fontCmd->add_flag("-q,--quiet", font.quiet, "no progress display");
  fontCmd->footer(R"(Examples:
  quintara font 192.168.1.60 fonts/A.TTF
  quintara font USB,USB001 ARIALN.TTF

The printer stores the font under the file's name (A.TTF above). A file that
begins with DOWNLOAD or KILL holds its own commands and is sent as it is.)");
  fontCmd->callback([] {
    RequireFile(font.file);
    const std::uint64_t size = CheckedSize(font.file);
    const std::u16string wide = Utf16Path(font.file);
    Printer printer(font.port);
    const std::string name = FileName(font.file);
    int code = WithProgress("font " + name, size, font.quiet, [&](DownloadProgress progress) {
      return ZPL_FontDownload(printer.handle(), wide.c_str(), progress);
    });
    printer.Check("sending the font " + font.file, code);
    std::printf("font %s (%s) stored on %s as \"%s\"\n", name.c_str(), SizeText(size).c_str(),
                printer.device().c_str(), name.c_str());
  });
}

}  // namespace cli
