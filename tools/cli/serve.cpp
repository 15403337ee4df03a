// quintara serve [OPTIONS]: runs quintara-printer-app, the printer
// application that serves the SDK's printers over IPP, which stays its own
// program. Every argument after "serve" is handed to it unchanged (so
// "quintara serve --help" shows its options).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli_error.h"
#include "commands.h"

namespace cli {
namespace {

constexpr const char* kPrinterApp = "quintara-printer-app";

// Beside this program (an installed bin/), then in the build tree's
// tools/printer-app; empty when neither holds it (PATH is searched then).
std::string PrinterAppBesideUs() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const auto& candidate : {self.parent_path() / kPrinterApp,
                                self.parent_path().parent_path() / "printer-app" / kPrinterApp}) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

}  // namespace

void AddServeCommand(CLI::App& app, Report&) {
  CLI::App* cmd = app.add_subcommand("serve",
                                     "serve printers as IPP Everywhere printers "
                                     "(quintara-printer-app); the options after serve go "
                                     "to it, see \"quintara serve --help\"");
  cmd->prefix_command();
  cmd->fallthrough(false);  // every option after serve is the printer application's
  cmd->set_help_flag();     // --help belongs to the printer application
  cmd->allow_extras();
  cmd->callback([cmd] {
    std::vector<std::string> args = cmd->remaining();
    std::vector<char*> argv;
    std::string program = kPrinterApp;
    argv.push_back(program.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string beside = PrinterAppBesideUs();
    if (!beside.empty()) {
      execv(beside.c_str(), argv.data());
    } else {
      execvp(kPrinterApp, argv.data());
    }
    Fail(std::string("cannot run ") + kPrinterApp +
         " (looked beside quintara and on PATH; it is built " +
         "when PAPPL, Debian's libpappl-dev, is installed): " + std::strerror(errno));
  });
}

}  // namespace cli
