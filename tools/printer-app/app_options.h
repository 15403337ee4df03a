// The command line of quintara-printer-app.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "languages.h"

namespace printer_app {

struct PrinterOption {
  std::string name;  // the queue name: /ipp/print/NAME
  const LanguageInfo* language = nullptr;
  std::string port;  // an SDK port string
};

struct AppOptions {
  std::string listenHost = "127.0.0.1";  // "" listens on every address
  int listenPort = 8631;                 // 0 picks a free port
  std::string stateDir;                  // default: the user's state folder
  std::string logFile;                   // "-" is standard error; default: in the state folder
  std::string logLevel = "info";
  std::chrono::seconds statusInterval{5};
  std::vector<PrinterOption> printers;
};

enum class ParseOutcome { kRun, kHelp, kVersion, kError };

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::kRun;
  AppOptions options;
  std::string error;
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string HelpText(const std::string& program);

}  // namespace printer_app
