// Options shared by several commands.
#include <filesystem>

#include "cli_error.h"
#include "commands.h"

namespace cli {

void AddJsonFlag(CLI::App& command, Report& report) {
  // The callback runs during parsing and holds a reference, so the report must outlive the
  // command.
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
  // The error_code form does not throw filesystem_error, so a failure leaves through Fail with
  // exit status 1.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) Fail("cannot read " + path + ": " + ec.message());
  return size;
}

void RequireFile(const std::string& path) {
  std::error_code ec;
  // ec is not examined: only a missing path or a directory counts as bad usage here (exit status
  // 2).
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) FailUsage(path + ": no such file");
  if (status.type() == std::filesystem::file_type::directory) {
    FailUsage(path + ": a directory, not a file");
  }
  // Anything else that cannot be read is said by the command that reads it.
}

LanguageChoices PrinterLanguages() {
  LanguageChoices choices;
  for (Language lang : {Language::kEscPos, Language::kTspl, Language::kZpl, Language::kCpcl}) {
    choices.emplace_back(LanguageName(lang), lang);
  }
  return choices;
}

CLI::Option* AddLanguageOption(CLI::App& command, Language& lang, const LanguageChoices& choices,
                               const std::string& description) {
  std::vector<std::string> names;
  for (const auto& choice : choices) names.push_back(choice.first);
  // The default shown in the help is read from lang now, so the caller must set it before this
  // call.
  return command
      .add_option_function<std::string>(
          "--lang",
          [&lang, choices](const std::string& given) {
            for (const auto& [name, value] : choices) {
              // Only the given text is lowered ("ZPL" matches "zpl"), so the names in choices must
              // be in lower case.
              if (CLI::detail::to_lower(given) == name) lang = value;
            }
          },
          description + " (default " + LanguageName(lang) + ")")
      ->check(CLI::IsMember(names, CLI::ignore_case))
      ->type_name("NAME");
}

CLI::Option* AddLanguageOption(CLI::App& command, Language& lang) {
  return AddLanguageOption(command, lang, PrinterLanguages(),
                           "printer language: escpos for receipts, or a label language");
}

}  // namespace cli
