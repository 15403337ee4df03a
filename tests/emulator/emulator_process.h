// Runs the real emulator binary for a test, and a raw TCP client for it.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process_log.h"

namespace emulator_test {

using quintara::testing::ReadFileBytes;
using quintara::testing::TempDir;

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Result of a run of the binary that is expected to end by itself.
struct RunResult {
  int exitCode = -1;
  std::string out, err;
};
RunResult RunToEnd(const std::vector<std::string>& args);

// Reads the first line a server prints on `fd`, "listening on
// 127.0.0.1:PORT", waiting at most `limit`: the port, or 0 when the line
// did not come or says something else (what came is left in `line`).
int ReadListeningPort(int fd, std::chrono::milliseconds limit, std::string& line);

// Resource limits set in the emulator's process before it starts (soft and
// hard alike); unset ones are inherited.
struct ProcessLimits {
  std::optional<rlim_t> addressSpace;  // RLIMIT_AS, bytes
  std::optional<rlim_t> openFiles;     // RLIMIT_NOFILE
};

// The emulator on "--listen 127.0.0.1:0" plus `args`; the port is read from
// its first line. Killed on destruction if still running.
class EmulatorProcess {
 public:
  explicit EmulatorProcess(std::vector<std::string> args = {}, ProcessLimits limits = {});
  ~EmulatorProcess();
  EmulatorProcess(const EmulatorProcess&) = delete;
  EmulatorProcess& operator=(const EmulatorProcess&) = delete;

  // 0 when the emulator did not start; see StartError().
  int port() const { return port_; }
  const std::string& StartError() const { return startError_; }

  // Waits until standard error holds `text`; false after `timeout`.
  bool WaitForLog(const std::string& text, std::chrono::milliseconds timeout = 10s);
  std::string Log();

  // Sends `signal` and waits for the exit; the exit code, or -1 if it did not
  // exit normally in time.
  int Stop(int signal);
  // False once the process has ended (crashed, or stopped by itself).
  bool Running();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int outFd_ = -1;
  std::string startError_;
  quintara::testing::ProcessLog log_;  // standard error
};

// A blocking TCP client on 127.0.0.1 with Nagle off, so each Send is its own
// segment. Not connected when the connection is not made within 10 s.
class Client {
 public:
  explicit Client(int port);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool Send(const Bytes& bytes);
  // Sends one byte per send.
  bool SendByteByByte(const Bytes& bytes);
  // Reads until `count` bytes came or `timeout` passed; returns what came.
  Bytes Receive(std::size_t count, std::chrono::milliseconds timeout = 5s);
  // Waits for the other side to close (end of file or reset), reading and
  // dropping whatever comes first; false after `timeout`.
  bool WaitClosed(std::chrono::milliseconds timeout);
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace emulator_test
