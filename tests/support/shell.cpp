/*
 * Runs a command through popen, reads its output to the end, then turns the wait status into an
 * exit code or -1.
 */
#include "support/shell.h"

#include <sys/wait.h>

#include <cstdio>

namespace quintara::testing {

ShellRun Shell(const std::string& command) {
  ShellRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  std::size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace quintara::testing
