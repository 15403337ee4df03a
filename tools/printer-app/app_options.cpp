/*
 * Turns the command line into an AppOptions, or into a request for help or the version, or into an
 * error text. ParseOptions walks the arguments once from left to right and stops at the first one
 * that settles the outcome, so a problem further on is not reported. Number, ValidName and
 * PortProblem check single values and leave the wording of the full message to the caller. The
 * defaults that depend on the environment or on another option are filled in after the loop, the
 * state directory before the log file that may lie in it.
 */
#include "app_options.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "common/command_line.h"

namespace printer_app {
namespace {

// Accepts plain decimal digits only, so a sign, a space or a trailing unit gives nullopt, as does
// a value outside low to high, both ends included.
std::optional<long> Number(const std::string& text, long low, long high) {
  // Nine digits at most stay below 2^31, so strtol cannot overflow even where long has 32 bits,
  // and errno need not be looked at. Leading zeros count too: ten characters are refused whatever
  // their value.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
      text.size() > 9) {
    return std::nullopt;
  }
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A queue name: letters, digits, '-' and '_', as it appears in the URI.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 63) return false;
  for (char c : name) {
    // The ranges are compared directly, so the locale has no influence and the bytes of a UTF-8
    // letter outside ASCII are refused.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// NET,address[,port], USB,name, COMn,baud or COM/path,baud, LPTn or LPT/path.
std::string PortProblem(const std::string& port) {
  // Compares just the prefix and ignores case, so "net,host" passes as well as "NET,host".
  const auto starts = [&](const char* prefix) {
    return strncasecmp(port.c_str(), prefix, std::string_view(prefix).size()) == 0;
  };
  // "NET," is four characters long, so a longer string has something after the comma. Only the
  // shape of a port is checked here; whether the address means anything shows when the port is
  // used.
  if (starts("NET,")) return port.size() > 4 ? "" : "NET needs an address: NET,ADDRESS[,PORT]";
  if (starts("USB,") || starts("LPT")) return "";
  if (starts("COM"))
    return port.find(',') != std::string::npos ? "" : "COM needs a baud rate: COMn,BAUD";
  return "the port string must start with NET, USB, COM or LPT";
}

}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult result;
  AppOptions& o = result.options;
  // Hands back a copy of the result, so each error path can be a single return statement. The
  // options read so far travel with it, and the caller must look at the outcome before using them.
  auto fail = [&](std::string message) {
    result.outcome = ParseOutcome::kError;
    result.error = std::move(message);
    return result;
  };
  for (int i = 1; i < argc; ++i) {
    const quintara::tools::Argument argument = quintara::tools::SplitArgument(argv[i]);
    const std::string& arg = argument.name;
    if (arg == "--help" || arg == "-h") {
      result.outcome = ParseOutcome::kHelp;
      return result;
    }
    if (arg == "--version") {
      result.outcome = ParseOutcome::kVersion;
      return result;
    }
    static constexpr std::string_view kWithValue[] = {
        "--listen", "--state", "--printer", "--log", "--log-level", "--status-interval"};
    // This list and the branches below must be kept in step: an option that is only in the list
    // would be accepted and then ignored, because the chain has no final else.
    if (!quintara::tools::Among(arg, kWithValue)) return fail("unknown option " + arg);
    const std::optional<std::string> given = quintara::tools::OptionValue(argument, i, argc, argv);
    if (!given) return fail(arg + " needs a value");
    const std::string& value = *given;
    if (arg == "--listen") {
      const auto address = quintara::tools::ParseListenAddress(value);
      if (!address)
        return fail("--listen wants ADDRESS:PORT (port 0-65535), got \"" + value + "\"");
      o.listenHost = address->host;
      o.listenPort = address->port;
    } else if (arg == "--state") {
      if (value.empty()) return fail("--state needs a directory");
      o.stateDir = value;
    } else if (arg == "--log") {
      if (value.empty()) return fail("--log needs a file (or - for standard error)");
      o.logFile = value;
    } else if (arg == "--log-level") {
      if (value != "debug" && value != "info" && value != "warn" && value != "error") {
        return fail("--log-level wants debug, info, warn or error, got \"" + value + "\"");
      }
      o.logLevel = value;
    } else if (arg == "--status-interval") {
      // The bounds appear again in the error message, so change them in both places.
      const auto seconds = Number(value, 1, 3600);
      if (!seconds) return fail("--status-interval wants seconds 1-3600, got \"" + value + "\"");
      o.statusInterval = std::chrono::seconds(*seconds);
    } else if (arg == "--printer") {
      // Only the first two commas separate fields; the port string keeps its own. For
      // "labels,zpl,USB," first is 6 and second is 10, which gives the name "labels", the language
      // "zpl" and the port "USB,".
      const auto first = value.find(',');
      const auto second = first == std::string::npos ? first : value.find(',', first + 1);
      if (second == std::string::npos) {
        return fail("--printer wants NAME,LANGUAGE,PORTSTRING, got \"" + value + "\"");
      }
      PrinterOption printer;
      printer.name = value.substr(0, first);
      const std::string language = value.substr(first + 1, second - first - 1);
      printer.port = value.substr(second + 1);
      if (!ValidName(printer.name)) {
        return fail("--printer: the name \"" + printer.name +
                    "\" must be 1-63 letters, digits, '-' or '_'");
      }
      printer.language = FindLanguageByKeyword(language);
      if (printer.language == nullptr) {
        return fail("--printer " + printer.name +
                    ": the language must be escpos, tspl, zpl or cpcl, got \"" + language + "\"");
      }
      if (const std::string problem = PortProblem(printer.port); !problem.empty()) {
        return fail("--printer " + printer.name + ": " + problem + ", got \"" + printer.port +
                    "\"");
      }
      // Names are compared without regard to case, so "Front" after "front" counts as the same
      // queue given twice.
      for (const auto& other : o.printers) {
        if (strcasecmp(other.name.c_str(), printer.name.c_str()) == 0) {
          return fail("--printer " + printer.name + " is given twice");
        }
      }
      o.printers.push_back(std::move(printer));
    }
  }
  // An empty value for --state was refused above, so an empty string here means that the option
  // was not given.
  if (o.stateDir.empty()) {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // Only an absolute path is taken from either variable; an empty or relative XDG_STATE_HOME
    // falls through to HOME.
    if (state != nullptr && *state == '/') {
      o.stateDir = std::string(state) + "/quintara-printer-app";
    } else if (home != nullptr && *home == '/') {
      o.stateDir = std::string(home) + "/.local/state/quintara-printer-app";
    } else {
      return fail("no --state directory given, and neither XDG_STATE_HOME nor HOME is set");
    }
  }
  // Must follow the choice of the state directory, since the default path is built from it. A "-"
  // is not empty and passes through unchanged.
  if (o.logFile.empty()) o.logFile = o.stateDir + "/printer-app.log";
  return result;
}

// The program name is spliced in between raw string pieces. The defaults and limits in the text
// are typed by hand, so a change to AppOptions or to a check in ParseOptions needs the same change
// here.
std::string HelpText(const std::string& program) {
  return "Usage: " + program + R"( [OPTIONS]

An IPP Everywhere printer application: every printer given with --printer
(and every printer added on its web page or over IPP) is served as an IPP
printer at ipp://ADDRESS:PORT/ipp/print/NAME. Documents (PNG, JPEG, PWG
and Apple raster) are printed as 1-bit pages in the printer's language with
the quintara library; documents of the printer's own language
(application/vnd.quintara-escpos, -tspl, -zpl, -cpcl) go to it unchanged.
The printer's status is read before and after each job and every few seconds
while idle; a job waits while the printer cannot print (out of paper, cover
open, ...) and prints once it can.

Options:
  --listen ADDRESS:PORT   where to listen (default 127.0.0.1:8631; ":PORT"
                          for every address). Port 0 picks a free port. The
                          first line on standard output is
                          "listening on ADDRESS:PORT" with the port in use.
  --printer NAME,LANGUAGE,PORTSTRING
                          a printer to serve (repeatable). NAME: letters,
                          digits, '-' and '_'. LANGUAGE: escpos, tspl, zpl or
                          cpcl. PORTSTRING: the library's port string,
                          NET,ADDRESS[,PORT], USB,NAME, COMn,BAUD or LPTn. A
                          printer of that name kept in the state is replaced
                          when its language or port differ.
  --state DIR             keeps the printers, their settings and jobs across
                          restarts (default $XDG_STATE_HOME/quintara-printer-app
                          or ~/.local/state/quintara-printer-app).
  --log FILE              the log (default DIR/printer-app.log; - for
                          standard error).
  --log-level LEVEL       debug, info (default), warn or error.
  --status-interval SECONDS
                          how often an idle printer is asked its status
                          (default 5).
  --help, --version

Network discovery (DNS-SD) is used when the Avahi daemon runs. SIGTERM or
SIGINT stops the application after the job being printed; a job still
waiting for its printer ends then (aborted).

Examples:
  )" + program +
         R"( --listen 0.0.0.0:8631 --printer front,escpos,NET,192.168.1.50
  )" + program +
         R"( --printer labels,zpl,USB, --state /var/lib/printer-app
)";
}

}  // namespace printer_app
