// Command-line options of the emulator.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net_profile.h"
#include "host_status.h"
#include "languages/escpos_status.h"
#include "report_values.h"

namespace emulator {

// What the emulated printer answers with.
struct PrinterProfile {
  std::uint8_t status =
      quintara::languages::escpos::kReadyStatus;  // reply to DLE EOT n: on line, no error
  std::uint8_t labelStatus = 0x00;                // second byte of the label status reply: ready
  std::string serial = "QE00000001";
  int ribbon = 0;             // 0: direct thermal, no ribbon; 1: ribbon in use
  bool firmwareFail = false;  // echo wrong bytes in the firmware exchange
  ReportValues reports;       // diagnostic report values set with --report
  HostStatus hostStatus;      // the ZPL host status fields set with --host-status
  std::string flashDir;       // where downloaded files are stored; empty: not stored
};

struct Options {
  std::string listenHost = "127.0.0.1";
  std::string listenPort = "9100";
  std::string outDir;          // empty: jobs are logged but not recorded
  std::string renderDir;       // empty: no previews; else each job's pages as PNG files here
  unsigned renderThreads = 2;  // threads that draw previews
  std::size_t memoryBudget = 256u << 20;  // bytes, for all the previews' kept bytes together
  std::chrono::seconds idleTimeout{120};  // a connection silent this long is closed; 0: never
  PrinterProfile profile;
  bool discovery = false;  // answer discovery on UDP 9000
  NetProfile net;          // what discovery reports
};

enum class ParseOutcome { Run, Help, Version, Error };

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::Run;
  Options options;
  std::string error;  // for ParseOutcome::Error
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string HelpText(const std::string& program);

}  // namespace emulator
