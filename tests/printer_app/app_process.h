// The printer application run as a user runs it, ipptool as the IPP client
// that talks to it, and the emulator as the printer behind it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process_log.h"

namespace printer_app_test {

using namespace std::chrono_literals;
using quintara::testing::TempDir;

struct CommandResult {
  int exitCode = -1;   // -1: did not start, or did not exit normally
  std::string output;  // standard output, then standard error
};

// Runs a program to its end (argv[0] is looked up on PATH).
CommandResult RunCommand(const std::vector<std::string>& argv);

// `command` (quintara-printer-app, or what runs it: "quintara serve", an
// unshare around it) with "--listen 127.0.0.1:0 --log - --status-interval 1"
// and `args`. The port is read from its first line; it is stopped
// (SIGKILL) on destruction if still running.
class AppProcess {
 public:
  explicit AppProcess(std::vector<std::string> args,
                      std::vector<std::string> command = {QUINTARA_PRINTER_APP_PATH});
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  int port() const { return port_; }  // 0 when it did not start; see StartError()
  pid_t pid() const { return pid_; }
  const std::string& StartError() const { return startError_; }
  // ipp://127.0.0.1:PORT/ipp/print/NAME (the system service for "").
  std::string Uri(const std::string& name) const;

  // Waits until the log holds `text` (after `from`, a size of Log() seen
  // before); false after `timeout` or once the process ended.
  bool WaitForLog(const std::string& text, std::chrono::milliseconds timeout = 30s,
                  std::size_t from = 0);
  std::string Log();
  // Sends `signal` and waits for the exit: its code, or -1.
  int Stop(int signal);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int outFd_ = -1;
  std::string startError_;
  quintara::testing::ProcessLog log_;  // standard error
};

// ipptool -t (plus -v for the attributes) against `uri` with `file` (a
// test of ipptool's own suite, or a path), `document` (-f) and variables
// (-d NAME=VALUE).
CommandResult Ipptool(const std::string& uri, const std::string& file,
                      const std::string& document = "",
                      const std::map<std::string, std::string>& variables = {},
                      bool verbose = false);
// Whether ipptool is installed (Debian's cups-ipp-utils).
bool HaveIpptool();

// The values of an attribute in ipptool -v output ("name (type) = a,b").
std::vector<std::string> AttributeValues(const std::string& output, const std::string& name);

// A test file that prints `document` as `format` with these job attribute
// lines ("ATTR integer print-darkness 100") and waits (polling every 0.2 s)
// until the job has ended, passing only when it completed.
std::string PrintAndWaitTest(const TempDir& dir, const std::string& format,
                             const std::vector<std::string>& jobAttributes = {});

// The path of one of our test files in tests/printer_app/ipp.
std::string OurTest(const std::string& name);

}  // namespace printer_app_test

namespace printer_app_test {

using Bytes = std::vector<std::uint8_t>;

// The job files an emulator recorded with --out DIR, in order.
std::vector<Bytes> RecordedJobs(const std::string& dir);
bool Contains(const Bytes& job, const std::string& marker);
// The first recorded job holding `marker`; empty when none does.
Bytes JobWith(const std::string& dir, const std::string& marker);

// A free TCP port on 127.0.0.1 that nothing listens on (it was bound and
// closed again).
int ClosedPort();

}  // namespace printer_app_test
