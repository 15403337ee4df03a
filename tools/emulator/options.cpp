#include "options.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "common/command_line.h"

namespace emulator {
namespace {

// A decimal number from `low` to `high`.
std::optional<unsigned long> ParseCount(const std::string& text, unsigned long low,
                                        unsigned long high) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  errno = 0;
  unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
  if (errno != 0 || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult result;
  Options& o = result.options;
  auto fail = [&](std::string message) {
    result.outcome = ParseOutcome::Error;
    result.error = std::move(message);
    return result;
  };
  for (int i = 1; i < argc; ++i) {
    const quintara::tools::Argument argument = quintara::tools::SplitArgument(argv[i]);
    const std::string& arg = argument.name;
    const std::optional<std::string>& inlineValue = argument.inlineValue;
    if (arg == "--help" || arg == "-h") {
      result.outcome = ParseOutcome::Help;
      return result;
    }
    if (arg == "--version") {
      result.outcome = ParseOutcome::Version;
      return result;
    }
    if (arg == "--firmware-fail") {
      if (inlineValue) return fail("--firmware-fail takes no value");
      o.profile.firmwareFail = true;
      continue;
    }
    if (arg == "--discovery") {
      if (inlineValue) return fail("--discovery takes no value");
      o.discovery = true;
      continue;
    }
    static constexpr std::string_view kWithValue[] = {
        "--listen",       "--out",           "--render",       "--status",
        "--label-status", "--serial",        "--ribbon",       "--report",
        "--host-status",  "--memory-budget", "--idle-timeout", "--render-threads"};
    if (!quintara::tools::Among(arg, kWithValue) && !IsNetProfileOption(arg))
      return fail("unknown option " + arg);
    const std::optional<std::string> given = quintara::tools::OptionValue(argument, i, argc, argv);
    if (!given) return fail(arg + " needs a value");
    const std::string& value = *given;
    if (arg == "--listen") {
      const auto address = quintara::tools::ParseListenAddress(value);
      if (!address) return fail("--listen wants ADDRESS:PORT, got \"" + value + "\"");
      // An empty host: every IPv4 address.
      o.listenHost = address->host.empty() ? "0.0.0.0" : address->host;
      o.listenPort = std::to_string(address->port);
    } else if (arg == "--render") {
      if (value.empty()) return fail("--render needs a directory");
      o.renderDir = value;
    } else if (arg == "--out") {
      if (value.empty()) return fail("--out needs a directory");
      o.outDir = value;
      o.profile.flashDir = value + "/flash";
    } else if (arg == "--status" || arg == "--label-status") {
      auto byte = quintara::tools::ParseByte(value);
      if (!byte) return fail(arg + " wants a byte value 0-255, got \"" + value + "\"");
      (arg == "--status" ? o.profile.status : o.profile.labelStatus) = *byte;
    } else if (arg == "--memory-budget") {
      auto mib = ParseCount(value, 1, 1ul << 20);
      if (!mib) return fail("--memory-budget wants mebibytes 1-1048576, got \"" + value + "\"");
      o.memoryBudget = static_cast<std::size_t>(*mib) << 20;
    } else if (arg == "--idle-timeout") {
      auto seconds = ParseCount(value, 0, 1000000);
      if (!seconds) return fail("--idle-timeout wants seconds 0-1000000, got \"" + value + "\"");
      o.idleTimeout = std::chrono::seconds(*seconds);
    } else if (arg == "--render-threads") {
      auto threads = ParseCount(value, 1, 64);
      if (!threads) return fail("--render-threads wants 1-64, got \"" + value + "\"");
      o.renderThreads = static_cast<unsigned>(*threads);
    } else if (arg == "--serial") {
      o.profile.serial = value;
    } else if (arg == "--report") {
      std::string error;
      if (!SetReportValue(value, o.profile.reports, error)) return fail(error);
    } else if (arg == "--host-status") {
      std::string error;
      if (!SetHostStatusField(value, o.profile.hostStatus, error)) return fail(error);
    } else if (IsNetProfileOption(arg)) {
      std::string error;
      if (!ParseNetProfileOption(arg, value, o.net, error)) return fail(error);
    } else if (arg == "--ribbon") {
      if (value != "0" && value != "1") return fail("--ribbon wants 0 or 1, got \"" + value + "\"");
      o.profile.ribbon = value == "1";
    }
  }
  return result;
}

// The report and host status lists are generated by their own modules. The other defaults and
// limits, such as the discovery port and the 300 ms of firmware silence, are plain text here and
// must be changed together with the code.
std::string HelpText(const std::string& program) {
  // Each raw string ends at the first closing parenthesis followed by a double quote, so the text
  // must not contain that pair. The inserted lists must end with a line break, since the next
  // option starts right after them.
  return "Usage: " + program + R"( [OPTIONS]

A stand-in printer on TCP. It records every connection's bytes as a print job
and answers the status and identity queries of the quintara library, so that
applications can be developed and tested without a printer.

Options:
  --listen ADDRESS:PORT  where to listen (default 127.0.0.1:9100). Port 0 picks
                         a free port. The first line on standard output is
                         "listening on ADDRESS:PORT" with the port in use.
  --out DIR              record each connection to DIR/job-000001.bin,
                         DIR/job-000002.bin, ... numbered in connection order
                         (DIR is created if missing; files of the same name
                         are replaced). A job file appears when its connection
                         closes and is complete then. Without --out, jobs are
                         logged but not recorded.
  --render DIR           draw each job as the printer would print it: its pages
                         as DIR/job-000001-1.png, DIR/job-000001-2.png, ...
                         (the language, ESC/POS, TSPL, ZPL or CPCL, is told
                         from the bytes; 203 dpi, 80 mm receipts, 4 x 6 inch
                         labels where the job gives no size). One log line
                         sums up each job's pages, and one more line names
                         each command that could not be drawn. Pages are drawn
                         on threads of their own while the emulator goes on
                         answering, in the order the jobs ended.
  --render-threads N     threads that draw previews (default 2, at most 64).
  --memory-budget MIB    the memory all previews together may keep of their
                         jobs' bytes, in MiB (default 256). A job that does
                         not fit beside the others is recorded whole but not
                         previewed, and the log says why; no job over 64 MiB
                         is previewed.
  --idle-timeout SECONDS close a connection that has sent nothing for this
                         long, completing its job (default 120; 0: never).
  --status N             the byte answered to DLE EOT n (10 04 n), for any n
                         (default 0x12: on line, no error).
  --label-status N       the label status request (1B 21 65 78 69 74 0D 0A 7E
                         21 45 1B 21 3F) is answered with two bytes, 00 and N
                         (default 0x00: ready).
  --serial TEXT          the serial-number request ("DIGNOSTIC DIGREPORT
                         REPSERIAL" CR LF and a zero byte) is answered with
                         "SN:" TEXT CR (default QE00000001).
  --ribbon 0|1           the ribbon request (OUT GETSETTING$("CONFIG","TSPL",
                         "RIBBON") CR LF) is answered with this digit and CR LF
                         (default 0: no ribbon).
  --firmware-fail        answer the firmware exchange with wrong bytes, so an
                         upgrade fails its acknowledgement.
  --report KEYWORD=VALUE the value of one diagnostic report (repeatable; at
                         most 76 bytes). KEYWORD and default value:
)" + ReportHelp() +
         R"(  --host-status NAME=VALUE
                         a field of the ZPL host status (repeatable). "~HS" is
                         answered with three lines, each STX ... ETX CR LF.
                         NAME, range and default:
)" + HostStatusHelp() +
         R"(  --discovery            also answer network discovery on UDP port 9000 of
                         every address: a search ("QD0001FIND") is answered
                         to its sender with "QD0001FOUND" and the record below;
                         settings ("QD0001SAVE" and a record) for this MAC
                         replace IP, mask, gateway and DHCP byte, and are
                         logged. The second line on standard output is then
                         "discovery on 0.0.0.0:9000".
  --mac XX:XX:XX:XX:XX:XX  the MAC address discovery reports (default
                         02:51:45:00:00:01).
  --ip, --mask, --gateway A.B.C.D
                         the settings discovery reports (default 192.168.1.100,
                         255.255.255.0, 192.168.1.1).
  --dhcp N               the DHCP byte discovery reports (default 0).
  --version              print the version and exit.
  -h, --help             show this text.
Byte values are decimal, or hexadecimal with 0x.

Firmware exchange: a frame header 1F 1B 1F 00 00 01 F0 s followed by four bytes
is answered by echoing the four bytes, for s = 00 and s = 01. After the header
with s = 02 everything is firmware data until the client sends nothing for
300 ms; then the last four data bytes are sent back. No other request is
recognised while firmware data arrives.

Diagnostic reports: OUT "WSTART" CR LF is answered with WSTART CR LF, and a
report request (DIGNOSTIC DIGREPORT KEYWORD CR LF OUT "WEND" CR LF) with
"REP" CR LF, the value's length in decimal, a colon, the value, CR LF, then
WEND CR LF.

Downloads: DOWNLOAD F,"NAME",SIZE, and SIZE bytes store the file NAME in the
printer's flash memory: with --out it is written to DIR/flash/NAME (replacing
an earlier one) once the last byte has arrived, and logged. No request is
recognised among the file's bytes. A firmware image for a label printer
carries no command around it: it is recorded as its job file.

Requests are recognised anywhere in the byte stream, also when they arrive
split across several reads. Each job and each answered query is logged as one
line on standard error. SIGINT or SIGTERM closes every connection, completes
its job file and exits with status 0; previews still waiting are drawn first,
for at most 5 s (a second signal ends the wait), and those left are named in
the log.

Descriptors: the emulator keeps enough of its descriptor limit (RLIMIT_NOFILE)
for every connection it holds to be recorded. When a new connection would
pass that, the one that has sent nothing for the longest time is closed and
its job completed, so a new client is always answered.
)";
}

}  // namespace emulator
