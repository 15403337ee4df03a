#include "host_status.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "languages/zpl.h"

namespace emulator {
namespace {

namespace languages = quintara::languages;
using languages::zpl::Status;

// The fields --host-status sets: their names, and their rows of the
// language's host status.
struct Field {
  const char* name;
  int HostStatus::*member;
  Status what;
  const languages::zpl::StatusField& row() const { return languages::zpl::StatusFieldOf(what); }
  int max() const { return row().flag ? 1 : languages::zpl::LargestStatusValue(row()); }
};

constexpr Field kFields[] = {
    {"paper-out", &HostStatus::paperOut, Status::kPaperOut},
    {"paused", &HostStatus::paused, Status::kPaused},
    {"head-up", &HostStatus::headUp, Status::kHeadUp},
    {"ribbon-out", &HostStatus::ribbonOut, Status::kRibbonOut},
    {"label-length", &HostStatus::labelLength, Status::kLabelLength},
    {"formats", &HostStatus::formats, Status::kFormats},
    {"labels-remaining", &HostStatus::labelsRemaining, Status::kLabelsRemaining},
};

constexpr char kStx = 0x02, kEtx = 0x03;

std::string Framed(const char* text) {
  return kStx + std::string(text) + kEtx + "\r\n";
}

}  // namespace

bool SetHostStatusField(std::string_view assignment, HostStatus& status, std::string& error) {
  const auto equals = assignment.find('=');
  const std::string_view name = assignment.substr(0, equals);
  for (const Field& field : kFields) {
    if (name != field.name || equals == std::string_view::npos) continue;
    const std::string value(assignment.substr(equals + 1));
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || errno != 0 || number < 0 || number > field.max()) {
      error = "--host-status " + std::string(name) + " wants 0-" + std::to_string(field.max()) +
              ", got \"" + value + "\"";
      return false;
    }
    status.*field.member = static_cast<int>(number);
    return true;
  }
  error = "--host-status wants NAME=VALUE with a name of the list in --help, got \"" +
          std::string(assignment) + "\"";
  return false;
}

std::string HostStatusHelp() {
  const HostStatus defaults;
  std::string text;
  for (const Field& field : kFields) {
    char line[120];
    std::snprintf(line, sizeof line, "                           %-17s 0-%-9d default %d  (%s)\n",
                  field.name, field.max(), defaults.*field.member, field.row().name);
    text += line;
  }
  return text;
}

std::string HostStatusReply(const HostStatus& s) {
  // Each line of the language's layout, its fields in their widths: the
  // ones --host-status sets from `s`, the others as a ready printer has
  // them (no buffer full, no diagnostics, no temperature fault, no
  // password, no static RAM).
  std::string reply;
  for (int line = 0; line < languages::zpl::kHostStatusLines; ++line) {
    std::string text;
    for (const languages::zpl::StatusField& row : languages::zpl::kHostStatus) {
      if (row.line != line) continue;
      int value = row.ready;
      for (const Field& field : kFields)
        if (field.what == row.what && row.what != Status::kFixed) value = s.*field.member;
      char digits[16];
      std::snprintf(digits, sizeof digits, "%0*d", row.width, value);
      if (row.index > 0) text += ',';
      text += digits;
    }
    reply += Framed(text.c_str());
  }
  return reply;
}

}  // namespace emulator
