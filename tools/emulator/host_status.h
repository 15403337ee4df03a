// The host status the emulated printer answers to the ZPL "~HS" request:
// three lines, each STX ... ETX CR LF, with the fields a label printer
// reports. The ones applications look at are set with --host-status.
#pragma once

#include <string>
#include <string_view>

namespace emulator {

struct HostStatus {
  int paperOut = 0;         // 0 or 1
  int paused = 0;           // 0 or 1
  int headUp = 0;           // 0 or 1: print head open
  int ribbonOut = 0;        // 0 or 1
  int labelLength = 1218;   // dots, 0-9999 (6 inches at 203 dpi)
  int formats = 0;          // formats waiting in the receive buffer, 0-999
  int labelsRemaining = 0;  // labels left in the batch, 0-99999999
};

// "NAME=VALUE" for one field (names as in HostStatusHelp); false with
// `error` for an unknown name or a value outside the field's range.
bool SetHostStatusField(std::string_view assignment, HostStatus& status, std::string& error);

// For --help: one line per field with its range and default.
std::string HostStatusHelp();

// The three framed lines. Fields that cannot be set keep the values of a
// ready printer: no buffer full, no diagnostics, no temperature fault.
std::string HostStatusReply(const HostStatus& status);

}  // namespace emulator
