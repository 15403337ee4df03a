// Runs the quintara binary as a user would, and reads what it printed.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "emulator_process.h"

namespace cli_test {

struct CliResult {
  int exitCode = -1;  // -1 when it could not run, was killed or did not end in 60 s
  std::string out, err;
};

// quintara with `args`, standard output and error on pipes. `prefix` runs it
// through another program ("ip netns exec NS", "unshare ...").
CliResult RunQuintara(const std::vector<std::string>& args,
                      const std::vector<std::string>& prefix = {});
// The same with standard error on a pseudo-terminal (as in an interactive
// shell) and standard output on a pipe.
CliResult RunQuintaraOnTerminal(const std::vector<std::string>& args);

// The document on standard output; a test failure (and null) when it is not
// one JSON document.
nlohmann::json ParseJson(const CliResult& result);

// "NET,127.0.0.1,PORT" for a running emulator.
std::string PortOf(const emulator_test::EmulatorProcess& emulator);

// A readable dump of a run for failure messages.
std::string Describe(const CliResult& result);

// The emulator recording every connection into a temporary directory.
class RecordingEmulator {
 public:
  explicit RecordingEmulator(std::vector<std::string> options = {});
  emulator_test::EmulatorProcess& process() { return *process_; }
  // The port string of the emulator (a test failure when it did not start).
  std::string Port() const;
  // Job `number` (1 for the first connection) once its file is complete.
  emulator_test::Bytes Job(int number);

 private:
  emulator_test::TempDir dir_;
  std::unique_ptr<emulator_test::EmulatorProcess> process_;
};

}  // namespace cli_test
