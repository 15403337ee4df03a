// The tool's commands. Each Add*Command registers one subcommand (its
// options, help text with examples, and the code it runs) on the app.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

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

// The --json flag of a command: it switches `report` to JSON before the
// command runs.
void AddJsonFlag(CLI::App& command, Report& report);

// The PORT argument every printer command takes first.
void AddPortArgument(CLI::App& command, std::string& port);
// A file's size in bytes; fails (exit status 1) when it cannot be read.
std::uint64_t FileSizeOrFail(const std::string& path);

// The printer languages the image and demo commands speak.
enum class Language { kEscPos, kTspl, kZpl, kCpcl };
// Adds "--lang escpos|tspl|zpl|cpcl" (escpos by default) storing into `lang`.
CLI::Option* AddLanguageOption(CLI::App& command, Language& lang);
const char* LanguageName(Language lang);  // "ESC/POS", "TSPL", ...

}  // namespace cli
