// quintara: find, check and print on receipt and label printers from a
// terminal, on top of the library's C interface.
#include <quintara.h>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

#include "cli_error.h"
#include "commands.h"
#include "report.h"

namespace {

constexpr const char* kExamples = R"(Examples:
  quintara list                                  USB printers and serial ports here
  quintara discover --timeout 3                  network printers on this subnet
  quintara status 192.168.1.50                   is the receipt printer ready?
  quintara status NET,192.168.1.60 --lang tspl   a TSPL label printer's status
  quintara print-image 192.168.1.50 logo.png     print an image on a receipt
  quintara font NET,192.168.1.60 fonts/A.TTF     store a font on a label printer
  quintara emulate --listen 127.0.0.1:9100       a stand-in printer for trying these
  quintara serve --printer desk,escpos,NET,192.168.1.50   the printer as an IPP printer
  quintara render job-000001.bin -o job.png      a recorded job as the printer prints it

PORT is a port string: NET,address[,port] (or address[:port], port 9100 by
default), USB,USB001, COM1,9600, LPT1 or VP (loopback). Run
"quintara COMMAND --help" for a command's options.

Exit status: 0 on success, 1 when a printer, port, file or network operation
failed, 2 on bad usage (an unknown command or option, a value out of range, a
port string that cannot be right, a file named that does not exist).)";

}  // namespace

int main(int argc, char** argv) {
  using namespace cli;
  Report report;
  CLI::App app{"Set up, check and print on receipt (ESC/POS) and label (TSPL, ZPL, CPCL) printers.",
               "quintara"};
  app.set_version_flag("--version", std::string("quintara ") + QUINTARA_PACKAGE_VERSION +
                                        " (SDK version text " + GetSdkVer() + ")");
  app.require_subcommand(1, 1);
  app.footer(kExamples);
  // Before the commands are added, which take it over: --verbose may follow
  // the command and its arguments as well as precede them.
  app.fallthrough();
  app.add_flag_callback(
      "-v,--verbose", [&report] { report.SetVerbose(true); },
      "show on standard error the lines the library prints (as \"printer: ...\") and what "
      "the tool is waiting for");

  AddListCommand(app, report);
  AddDiscoverCommand(app, report);
  AddSetAddressCommand(app, report);
  AddStatusCommand(app, report);
  AddInfoCommand(app, report);
  AddSendCommand(app, report);
  AddPrintImageCommand(app, report);
  AddPrintTextCommand(app, report);
  AddPreviewCommand(app, report);
  AddFirmwareCommands(app, report);
  AddDemoCommand(app, report);
  AddEmulateCommand(app, report);
  AddServeCommand(app, report);
  AddRenderCommands(app, report);

  // CLI11 would only say that a command is required.
  if (argc > 1 && argv[1][0] != '-') {
    bool known = false;
    for (const CLI::App* command : app.get_subcommands({}))
      known = known || command->get_name() == argv[1];
    if (!known) {
      std::fprintf(stderr, "quintara: there is no command \"%s\" (see quintara --help)\n", argv[1]);
      return kExitUsage;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with status 0; every other parse error is bad usage.
    const int status = app.exit(e);
    return status == 0 ? kExitOk : kExitUsage;
  } catch (const CliError& e) {
    report.EmitError(e.what(), e.resultCode());
    return e.exitCode();
  } catch (const std::exception& e) {
    report.EmitError(e.what(), 0);
    return kExitPrinter;
  }
  return kExitOk;
}
