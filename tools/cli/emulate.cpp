// quintara emulate [OPTIONS]: runs quintara-emulator, the stand-in printer,
// which stays its own program. Every argument after "emulate" is handed to
// it unchanged (so "quintara emulate --help" shows the emulator's options).
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cli_error.h"
#include "commands.h"

namespace cli {
namespace {

constexpr const char* kEmulator = "quintara-emulator";

// Beside this program (an installed bin/), then in the build tree's
// tools/emulator; empty when neither holds it (PATH is searched then).
std::string EmulatorBesideUs() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const auto& candidate : {self.parent_path() / kEmulator,
                                self.parent_path().parent_path() / "emulator" / kEmulator}) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

}  // namespace

void AddEmulateCommand(CLI::App& app, Report&) {
  CLI::App* cmd = app.add_subcommand(
      "emulate",
      "run the printer emulator (quintara-emulator); the options after emulate go to it, "
      "see \"quintara emulate --help\"");
  cmd->prefix_command();
  cmd->fallthrough(false);  // every option after emulate is the emulator's
  cmd->set_help_flag();     // --help belongs to the emulator
  cmd->allow_extras();
  cmd->callback([cmd] {
    std::vector<std::string> args = cmd->remaining();
    std::vector<char*> argv;
    std::string program = kEmulator;
    argv.push_back(program.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string beside = EmulatorBesideUs();
    if (!beside.empty()) {
      execv(beside.c_str(), argv.data());
    } else {
      execvp(kEmulator, argv.data());
    }
    Fail(std::string("cannot run ") + kEmulator +
         " (looked beside quintara and on PATH): " + std::strerror(errno));
  });
}

}  // namespace cli
