// The tool's commands. Each Add*Command registers one subcommand (its
// options, help text with examples, and the code it runs) on the app.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "report.h"

namespace cli {

void AddListCommand(CLI::App& app, Report& report);
void AddDiscoverCommand(CLI::App& app, Report& report);
void AddSetAddressCommand(CLI::App& app, Report& report);
void AddStatusCommand(CLI::App& app, Report& report);
void AddInfoCommand(CLI::App& app, Report& report);
void AddSendCommand(CLI::App& app, Report& report);
void AddPrintImageCommand(CLI::App& app, Report& report);
void AddPreviewCommand(CLI::App& app, Report& report);
void AddFirmwareCommands(CLI::App& app, Report& report);
void AddDemoCommand(CLI::App& app, Report& report);
void AddEmulateCommand(CLI::App& app, Report& report);
void AddServeCommand(CLI::App& app, Report& report);
// render and explain: job files drawn as PNG pages and listed command by command.
void AddRenderCommands(CLI::App& app, Report& report);

// The --json flag of a command: it switches `report` to JSON before the
// command runs.
void AddJsonFlag(CLI::App& command, Report& report);

// The PORT argument every printer command takes first.
void AddPortArgument(CLI::App& command, std::string& port);
// A file's size in bytes; fails (exit status 1) when it cannot be read.
std::uint64_t FileSizeOrFail(const std::string& path);
// Bad usage (exit status 2), "PATH: no such file", unless a file (not a
// directory) is at `path`. Commands check the files they are given first,
// before anything else is opened.
void RequireFile(const std::string& path);

// An option whose value is one of the names in `choices` (in any letter
// case), stored as the value that name maps to; its help shows the names.
template <typename T>
CLI::Option* AddChoiceOption(CLI::App& command, const std::string& name,
                             const std::vector<std::pair<std::string, T>>& choices, T& target,
                             const std::string& description) {
  std::vector<std::string> names;
  for (const auto& choice : choices) names.push_back(choice.first);
  return command
      .add_option_function<std::string>(
          name,
          [&target, choices](const std::string& given) {
            for (const auto& [choice, value] : choices) {
              if (CLI::detail::to_lower(given) == choice) target = value;
            }
          },
          description + " (default " + choices.front().first + ")")
      ->check(CLI::IsMember(names, CLI::ignore_case))
      ->type_name("NAME");
}

// The printer languages the image and demo commands speak.
enum class Language { kEscPos, kTspl, kZpl, kCpcl };
// Adds "--lang escpos|tspl|zpl|cpcl" storing into `lang` (which holds the default).
CLI::Option* AddLanguageOption(CLI::App& command, Language& lang);
const char* LanguageName(Language lang);  // "ESC/POS", "TSPL", ...

}  // namespace cli
