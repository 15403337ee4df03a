// Running a shell command from a test: its exit status and standard output.
#pragma once

#include <string>

namespace quintara::testing {

struct ShellRun {
  int status;       // the exit status; -1 when it did not exit normally
  std::string out;  // standard output
};
ShellRun Shell(const std::string& command);

}  // namespace quintara::testing
