// The tool's commands. Each Add*Command registers one subcommand (its
// options, help text with examples, and the code it runs) on the app.
#pragma once

#include <CLI/CLI.hpp>
#include <quintara/render.h>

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
void AddPrintTextCommand(CLI::App& app, Report& report);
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

// The printer languages are the renderer's: LanguageName spells a name as
// --lang takes it ("escpos"), LanguageTitle as the tool's messages do
// ("ESC/POS").
using quintara::render::Language;
using quintara::render::LanguageName;
using quintara::render::LanguageTitle;

// The names a --lang option takes and the languages they stand for.
using LanguageChoices = std::vector<std::pair<std::string, Language>>;
// escpos, tspl, zpl, cpcl: the languages a printer speaks.
LanguageChoices PrinterLanguages();

// The --lang option of every command: one of `choices` (in any letter case)
// stored into `lang`, which holds the default; the help shows the names and
// the default.
CLI::Option* AddLanguageOption(CLI::App& command, Language& lang, const LanguageChoices& choices,
                               const std::string& description);
// The printer languages, for the commands that make a receipt or a label.
CLI::Option* AddLanguageOption(CLI::App& command, Language& lang);

}  // namespace cli
