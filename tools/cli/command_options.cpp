// Options shared by several commands.
#include <filesystem>

#include "cli_error.h"
#include "commands.h"

namespace cli {

void AddJsonFlag(CLI::App& command, Report& report) {
  command.add_flag_callback(
      "--json", [&report] { report.SetJson(true); },
      "print one JSON document on standard output (the library's own lines go into its "
      "\"diagnostics\" list)");
}

void AddPortArgument(CLI::App& command, std::string& port) {
  command.add_option("PORT", port, "the printer's port string (see quintara --help)")->required();
}

std::uint64_t FileSizeOrFail(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) Fail("cannot read " + path + ": " + ec.message());
  return size;
}

void RequireFile(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) FailUsage(path + ": no such file");
  if (status.type() == std::filesystem::file_type::directory) {
    FailUsage(path + ": a directory, not a file");
  }
  // Anything else that cannot be read is said by the command that reads it.
}

CLI::Option* AddLanguageOption(CLI::App& command, Language& lang) {
  return AddChoiceOption<Language>(command, "--lang",
                                   {{"escpos", Language::kEscPos},
                                    {"tspl", Language::kTspl},
                                    {"zpl", Language::kZpl},
                                    {"cpcl", Language::kCpcl}},
                                   lang, "printer language: escpos for receipts, or a label language");
}

const char* LanguageName(Language lang) {
  switch (lang) {
    case Language::kEscPos: return "ESC/POS";
    case Language::kTspl: return "TSPL";
    case Language::kZpl: return "ZPL";
    case Language::kCpcl: return "CPCL";
  }
  return "?";
}

}  // namespace cli
