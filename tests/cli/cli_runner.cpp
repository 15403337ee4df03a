/*
 * Starts the quintara binary as a child process, collects its two output streams and reaps it.
 * Both public runners only prepare descriptors, two pipes or a pipe and a pseudo-terminal, and
 * hand them to Run, which owns and closes them from then on. Run drains both streams together
 * before it waits, since a child blocked on a full pipe would never exit. The remaining helpers
 * parse or describe a result and drive the recording emulator.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "net_namespaces.h"

namespace cli_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRunLimit = std::chrono::seconds(60);

// Reads `fds` until each reports its end (EOF, or EIO from a terminal whose
// other side closed) or the limit passes; false on the limit.
bool ReadAll(int outFd, int errFd, std::string& out, std::string& err) {
  const auto deadline = Clock::now() + kRunLimit;
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* into[2] = {&out, &err};
  int open = 2;
  while (open > 0) {
    // Rounded up, so a last 0.4 ms polls for 1 ms; rounding down would give 0 and report the limit
    // too early.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    int n = poll(fds, 2, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (int i = 0; i < 2; ++i) {
      // A hang-up sets revents although only POLLIN was asked for; the read below then reports the
      // end.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        // poll ignores negative descriptors, so a finished stream no longer wakes the loop.
        fds[i].fd = -1;
        --open;
        continue;
      }
      into[i]->append(buffer, static_cast<std::size_t>(got));
    }
  }
  return true;
}

// Starts quintara with its output on `outWrite` / `errWrite`, which are
// closed here; reads `outRead` / `errRead` to the end and reaps the child.
CliResult Run(const std::vector<std::string>& args, const std::vector<std::string>& prefix,
              int outRead, int outWrite, int errRead, int errWrite) {
  std::vector<std::string> argv;
  if (!prefix.empty()) {
    argv = prefix;
    argv[0] = discovery_test::FindProgram(prefix[0]);
  }
  argv.push_back(QUINTARA_CLI_PATH);
  argv.insert(argv.end(), args.begin(), args.end());
  CliResult result;
  // An empty program name means the prefix program was not found: nothing is started and exitCode
  // stays -1.
  const pid_t pid = argv[0].empty() ? -1 : discovery_test::Spawn(argv, outWrite, errWrite);
  // The parent must drop its write ends before reading, or ReadAll would never see the end of the
  // streams.
  close(outWrite);
  close(errWrite);
  if (pid >= 0) {
    // The killed child is still reaped below; WIFEXITED is then false, so exitCode stays -1.
    if (!ReadAll(outRead, errRead, result.out, result.err)) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  close(outRead);
  close(errRead);
  return result;
}

}  // namespace

CliResult RunQuintara(const std::vector<std::string>& args,
                      const std::vector<std::string>& prefix) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  return Run(args, prefix, out[0], out[1], err[0], err[1]);
}

CliResult RunQuintaraOnTerminal(const std::vector<std::string>& args) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  // openpty takes no close-on-exec flag, so it is set afterwards, as pipe2 does for the pipe.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  return Run(args, {}, out[0], out[1], master, slave);
}

nlohmann::json ParseJson(const CliResult& result) {
  // Checked first because parse would throw on bad input instead of recording a test failure.
  if (!nlohmann::json::accept(result.out)) {
    ADD_FAILURE() << "standard output is not one JSON document\n" << Describe(result);
    return nullptr;
  }
  return nlohmann::json::parse(result.out);
}

std::string PortOf(const emulator_test::EmulatorProcess& emulator) {
  return "NET,127.0.0.1," + std::to_string(emulator.port());
}

std::string Describe(const CliResult& result) {
  return "exit status " + std::to_string(result.exitCode) + "\n--- standard output:\n" +
         result.out + "\n--- standard error:\n" + result.err;
}

RecordingEmulator::RecordingEmulator(std::vector<std::string> options) {
  options.insert(options.end(), {"--out", dir_.path()});
  process_ = std::make_unique<emulator_test::EmulatorProcess>(options);
}

std::string RecordingEmulator::Port() const {
  EXPECT_NE(process_->port(), 0) << process_->StartError();
  return PortOf(*process_);
}

emulator_test::Bytes RecordingEmulator::Job(int number) {
  char name[32];
  // Zero-filled to six digits: 1 becomes "job-000001", the name looked for in the log and, with
  // ".bin", in the directory.
  std::snprintf(name, sizeof name, "job-%06d", number);
  EXPECT_TRUE(process_->WaitForLog(std::string(name) + " from")) << process_->Log();
  return emulator_test::ReadFileBytes(dir_.File(std::string(name) + ".bin"));
}

}  // namespace cli_test
