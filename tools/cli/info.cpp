// quintara info PORT: the ten values of a label printer's diagnostic report.
#include <quintara.h>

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

}  // namespace

void AddInfoCommand(CLI::App& app, Report& report) {
  static std::string port;
  CLI::App* cmd = app.add_subcommand(
      "info", "read a label printer's diagnostic report: model, firmware, serial, sizes, addresses");
  AddPortArgument(*cmd, port);
  AddJsonFlag(*cmd, report);
  cmd->footer(R"(Examples:
  quintara info 192.168.1.60
  quintara info USB,USB001 --json)");
  cmd->callback([&report] {
    Printer printer(port);
    Json values;
    std::string table;
    for (const ReportQuery& r : kReports) {
      // Zeroed anew for each row, so a short value is not followed by the rest of a longer one
      // before it.
      char value[kValueSize] = {};
      int code = r.query(printer.handle(), value);
      if (code != QUINTARA_OK) {
        std::string what = std::string("no ") + r.label + " in the diagnostic report of " +
                           printer.device();
        if (code == QUINTARA_ERROR_NO_REPLY) what += " (label printers of the TSPL dialect answer it)";
        FailPrinter(what, code);
      }
      const std::string text = PrintableLine(value);
      values[r.key] = text;
      // A padded label and space take 19 characters, a value of 100 and the newline bring it to
      // 120, so 200 is enough; snprintf cuts anything longer.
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
