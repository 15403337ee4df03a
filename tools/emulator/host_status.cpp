#include "host_status.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace emulator {
namespace {

struct Field {
  const char* name;
  int HostStatus::*member;
  int max;
  const char* what;
};

constexpr Field kFields[] = {
    {"paper-out", &HostStatus::paperOut, 1, "paper out"},
    {"paused", &HostStatus::paused, 1, "paused"},
    {"head-up", &HostStatus::headUp, 1, "print head open"},
    {"ribbon-out", &HostStatus::ribbonOut, 1, "ribbon out"},
    {"label-length", &HostStatus::labelLength, 9999, "label length in dots"},
    {"formats", &HostStatus::formats, 999, "formats in the receive buffer"},
    {"labels-remaining", &HostStatus::labelsRemaining, 99999999, "labels left in the batch"},
};

constexpr char kStx = 0x02, kEtx = 0x03;

std::string Framed(const char* text) { return kStx + std::string(text) + kEtx + "\r\n"; }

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
    if (value.empty() || *end != '\0' || errno != 0 || number < 0 || number > field.max) {
      error = "--host-status " + std::string(name) + " wants 0-" + std::to_string(field.max) +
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
                  field.name, field.max, defaults.*field.member, field.what);
    text += line;
  }
  return text;
}

std::string HostStatusReply(const HostStatus& s) {
  char first[64], second[64];
  // Communication settings, paper out, paused, label length, formats in
  // the buffer, buffer full, diagnostics mode, partial format, unused,
  // corrupt RAM, under and over temperature.
  std::snprintf(first, sizeof first, "030,%d,%d,%04d,%03d,0,0,0,000,0,0,0", s.paperOut, s.paused,
                s.labelLength, s.formats);
  // Function settings, unused, head up, ribbon out, thermal transfer, print
  // mode, print width mode, label waiting, labels remaining, format while
  // printing, graphics stored.
  std::snprintf(second, sizeof second, "001,0,%d,%d,0,0,0,0,%08d,1,000", s.headUp, s.ribbonOut,
                s.labelsRemaining);
  // No password is reported; no static RAM.
  return Framed(first) + Framed(second) + Framed("0000,0");
}

}  // namespace emulator
