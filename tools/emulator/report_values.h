// The values of the diagnostic report: what the emulated printer answers to
// "DIGNOSTIC DIGREPORT <keyword>", one per keyword, each settable.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

// The longest value a report reply can carry to the library: its reply
// buffer is 100 bytes and the frame around the value takes 24.
inline constexpr std::size_t kMaxReportValue = 76;

// Values set on the command line, by keyword.
using ReportValues = std::map<std::string, std::string>;

// The ten keywords, each with its default value.
struct ReportDefault {
  const char* keyword;
  const char* value;
  const char* what;
};
const std::vector<ReportDefault>& ReportDefaults();

// "KEYWORD=VALUE": sets one value; false with `error` for an unknown
// keyword or a value that does not fit a reply.
bool SetReportValue(std::string_view assignment, ReportValues& values, std::string& error);

// For --help: one line per keyword with its default and what it is.
std::string ReportHelp();

// The framed reply to a report request: five bytes the library passes over,
// the decimal length, a colon, the value, CR LF, then the echo of WEND.
std::string ReportReply(const std::string& value);

}  // namespace emulator
