/*
 * Keeps the report keywords in one table, used both to check a KEYWORD=VALUE assignment and to
 * print the help, so a keyword added there is accepted and listed alike. Accepted values go into
 * the caller's map, and ReportReply frames whichever value it is handed.
 */
#include "report_values.h"

#include <algorithm>

namespace emulator {

const std::vector<ReportDefault>& ReportDefaults() {
  static const std::vector<ReportDefault> defaults = {
      {"REPLASTUSEDIP", "192.168.1.100", "last used IP address"},
      {"REPMILAGE", "1234", "odometer"},
      {"REPPAPERHEIGHT", "30", "label length"},
      {"REPPAPERWIDTH", "40", "label width"},
      {"REPSERIAL", "QE00000001", "serial number; --serial sets it too"},
      {"REPBTADDR", "02:51:45:00:00:01", "hardware address"},
      {"REPNETNAME", "QE-EMULATOR", "printer name"},
      {"REPVER", "V1.00 EMU", "firmware version"},
      {"REPDPI", "203", "resolution"},
      {"REPDFH", "QE-4T", "model"},
  };
  return defaults;
}

bool SetReportValue(std::string_view assignment, ReportValues& values, std::string& error) {
  // Splits at the first '=', so a value may be empty or hold further ones. Without any, the whole
  // text becomes the keyword and is refused below.
  const auto equals = assignment.find('=');
  const std::string keyword(assignment.substr(0, equals));
  const auto& defaults = ReportDefaults();
  const bool known = std::any_of(defaults.begin(), defaults.end(),
                                 [&](const ReportDefault& d) { return keyword == d.keyword; });
  if (equals == std::string_view::npos || !known) {
    error = "--report wants KEYWORD=VALUE with one of the ten report keywords, got \"" +
            std::string(assignment) + "\"";
    return false;
  }
  const std::string_view value = assignment.substr(equals + 1);
  if (value.size() > kMaxReportValue) {
    error = "--report " + keyword + ": a value of at most " + std::to_string(kMaxReportValue) +
            " bytes fits a report reply";
    return false;
  }
  // A keyword given twice keeps the later value.
  values[keyword] = std::string(value);
  return true;
}

std::string ReportHelp() {
  std::string text;
  for (const auto& d : ReportDefaults()) {
    std::string line = "                           " + std::string(d.keyword);
    // Pads to 43 characters so that the defaults line up, with at least one space after a longer
    // keyword.
    line.resize(std::max<std::size_t>(line.size() + 1, 43), ' ');
    text += line + d.value + "  (" + d.what + ")\n";
  }
  return text;
}

std::string ReportReply(const std::string& value) {
  // The value 203 gives 3:203 between the first CR LF and the next.
  return "REP\r\n" + std::to_string(value.size()) + ":" + value + "\r\nWEND\r\n";
}

}  // namespace emulator
