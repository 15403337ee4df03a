// quintara info PORT: the ten values of a label printer's diagnostic report.
#include <quintara.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "cli_error.h"
#include "commands.h"
#include "printer.h"

namespace cli {
namespace {

// Reads a label printer's report value by value and shows it as a table or as one JSON document.
// Each row of kReports ties a library query to its JSON key and table label, and the callback
// walks the rows in order. A new value therefore needs only a new row, provided its query fits the
// signature and kValueSize. Both forms are built during the loop and printed after it, so a
// failing query ends the command without a partial report.
struct ReportQuery {
  const char* key;    // JSON key
  const char* label;  // table label
  int (*query)(PrinterHandle, char*);
};

// Row order is the order of the queries and of the table. The keys are what programs reading
// --json look up, so renaming one breaks them.
const ReportQuery kReports[] = {
    {"model", "model", ZPL_GetPrinterModel},
    {"firmware", "firmware", ZPL_GetPrinterFirmwareVersion},
    {"serial", "serial number", ZPL_GetPrinterSeriesNumber},
    {"name", "name", ZPL_GetPrinterName},
    {"dpi", "resolution (dpi)", ZPL_GetPrinterDpi},
    {"label_width", "label width", ZPL_GetLabelWidth},
    {"label_length", "label length", ZPL_GetLabelLength},
    {"odometer", "odometer", ZPL_GetPrinterOdometer},
    {"ip_address", "IP address", ZPL_GetPrinterIpAddress},
    {"mac_address", "hardware address", ZPL_GetPrinterMacAddress},
};

// The queries' value buffer: 100 bytes, plus one that stays 0 as the terminator.
constexpr std::size_t kValueSize = 101;

// How long one report query waits for a silent printer: ten reads of the
// port's own wait (about 3.5 s on a network port, 3 s on USB and serial
// ports); 0 for ports that read nothing and give up at once.
int ReportWaitSeconds(const std::string& port) {
  std::string kind = port.substr(0, 3);
  for (auto& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (kind == "NET") return 35;
  if (kind == "USB" || kind == "COM") return 30;
  return 0;
}

}  // namespace

void AddInfoCommand(CLI::App& app, Report& report) {
  static std::string port;
  CLI::App* cmd = app.add_subcommand(
      "info",
      "read a label printer's diagnostic report: model, firmware, serial, sizes, addresses");
  AddPortArgument(*cmd, port);
  AddJsonFlag(*cmd, report);
  cmd->footer(R"(Examples:
  quintara info 192.168.1.60
  quintara info USB,USB001 --json)");
  cmd->callback([&report] {
    Printer printer(port);
    // A printer that does not answer keeps the first query waiting for its
    // whole time: say so where someone is watching.
    if (const int wait = ReportWaitSeconds(printer.port());
        wait > 0 && (report.verbose() || isatty(STDERR_FILENO) == 1)) {
      std::fflush(stdout);
      std::fprintf(stderr, "quintara: waiting for the printer's report (up to %d s)...\n", wait);
    }
    Json values;
    std::string table;
    for (const ReportQuery& r : kReports) {
      char value[kValueSize] = {};
      int code = r.query(printer.handle(), value);
      if (code != QUINTARA_OK) {
        const std::string what =
            std::string("no ") + r.label + " in the diagnostic report of " + printer.device();
        if (code == QUINTARA_ERROR_NO_REPLY) {
          FailBecause(what, "the printer did not send a complete report", code,
                      "label printers of the TSPL dialect answer it");
        }
        FailPrinter(what, code);
      }
      const std::string text = PrintableLine(value);
      values[r.key] = text;
      char line[200];
      std::snprintf(line, sizeof line, "%-18s %s\n", r.label, text.c_str());
      table += line;
    }
    if (report.json()) {
      Json doc;
      doc["port"] = printer.port();
      doc["values"] = values;
      report.EmitJson(doc);
    } else {
      std::printf("%s\n%s", printer.device().c_str(), table.c_str());
    }
  });
}

}  // namespace cli
