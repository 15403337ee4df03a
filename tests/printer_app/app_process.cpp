/*
 * Runs programs as child processes with their output on pipes, and reads back what they said and
 * recorded. One-shot commands, ipptool among them, run to their end with both streams collected;
 * the long-running application instead announces its port on standard output while its standard
 * error feeds a log that tests can wait on. Around such runs it writes ipptool test files, picks
 * attribute values out of ipptool's output, loads an emulator's job files and finds an unused
 * port.
 */
#include "app_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "emulator/emulator_process.h"

extern char** environ;

namespace printer_app_test {
namespace {

// Starts argv with stdout and stderr on pipes (the same one when
// `separateErr` is false); the pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, int& outFd, int& errFd, bool separateErr) {
  int out[2], err[2] = {-1, -1};
  // O_CLOEXEC keeps the pipe's own descriptors out of the child; the copies dup2 puts on 1 and 2
  // lose the flag and so survive the exec.
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  if (separateErr && pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return -1;
  }
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  // argv points into the strings of `all`, which must stay alive and unchanged until posix_spawnp
  // returns.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, separateErr ? err[1] : out[1], STDERR_FILENO);
  // A child that reads standard input gets end of file at once instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  // posix_spawnp returns the error number itself, not -1 with errno.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds a write end, a reader of the pipe never sees end of file, even after
  // the child has exited.
  close(out[1]);
  if (separateErr) close(err[1]);
  outFd = out[0];
  errFd = err[0];
  return pid;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv) {
  CommandResult result;
  int outFd = -1, errFd = -1;
  const pid_t pid = Spawn(argv, outFd, errFd, false);
  if (pid < 0) return result;
  // Read before waiting: a child that fills the pipe blocks until someone reads, so waiting first
  // could hang. Both streams share this pipe, so their text comes in the order it was written.
  result.output = quintara::testing::ReadToEnd(outFd);
  close(outFd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal keeps exitCode at -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

AppProcess::AppProcess(std::vector<std::string> args, std::vector<std::string> command) {
  std::vector<std::string> argv = command;
  // Port 0 lets the system choose a free port, so several instances can run side by side. The
  // caller's `args` follow these options.
  argv.insert(argv.end(), {"--listen", "127.0.0.1:0", "--log", "-", "--status-interval", "1"});
  argv.insert(argv.end(), args.begin(), args.end());
  int errFd = -1;
  pid_ = Spawn(argv, outFd_, errFd, true);
  if (pid_ < 0) {
    startError_ = "cannot start " + command.front();
    return;
  }
  // Started before the wait for the port, so that the error below can quote the log.
  log_.Start(errFd);
  // The first line on standard output: "listening on 127.0.0.1:PORT".
  std::string line;
  port_ = emulator_test::ReadListeningPort(outFd_, 20s, line);
  if (port_ == 0) {
    startError_ = "no \"listening on\" line; stdout: \"" + line + "\" log: \"" + Log() + "\"";
  }
}

AppProcess::~AppProcess() {
  // The check matters: kill() with -1 would signal every process this user may signal. The waitpid
  // then reaps the child.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (outFd_ >= 0) close(outFd_);
}

std::string AppProcess::Uri(const std::string& name) const {
  return "ipp://127.0.0.1:" + std::to_string(port_) +
         (name.empty() ? "/ipp/system" : "/ipp/print/" + name);
}

bool AppProcess::WaitForLog(const std::string& text, std::chrono::milliseconds timeout,
                            std::size_t from) {
  return log_.WaitFor(text, timeout, from);
}

std::string AppProcess::Log() {
  return log_.Text();
}

int AppProcess::Stop(int signal) {
  return quintara::testing::StopProcess(pid_, signal, log_, 20s);
}

bool HaveIpptool() {
  // Whatever code --help exits with counts as installed; only a failed start or an abnormal end
  // gives -1.
  return RunCommand({"ipptool", "--help"}).exitCode >= 0;
}

CommandResult Ipptool(const std::string& uri, const std::string& file, const std::string& document,
                      const std::map<std::string, std::string>& variables, bool verbose) {
  std::vector<std::string> argv{"ipptool", verbose ? "-tv" : "-t", "-T", "30"};
  if (!document.empty()) argv.insert(argv.end(), {"-f", document});
  for (const auto& [name, value] : variables) argv.insert(argv.end(), {"-d", name + "=" + value});
  argv.insert(argv.end(), {uri, file});
  return RunCommand(argv);
}

std::vector<std::string> AttributeValues(const std::string& output, const std::string& name) {
  std::vector<std::string> values;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find_first_not_of(' ');
    // Including " (" makes the name match whole: "job-state" does not take a "job-state-reasons
    // (keyword) = ..." line. Only the first matching line with a value is used.
    if (at == std::string::npos || line.compare(at, name.size() + 2, name + " (") != 0) continue;
    const auto equals = line.find(" = ");
    if (equals == std::string::npos) continue;
    std::istringstream list(line.substr(equals + 3));
    for (std::string value; std::getline(list, value, ',');) values.push_back(value);
    break;
  }
  return values;
}

std::string PrintAndWaitTest(const TempDir& dir, const std::string& format,
                             const std::vector<std::string>& jobAttributes) {
  // Numbers the files, so that several tests written to one directory don't overwrite each other.
  static int count = 0;
  const std::string path = dir.path() + "/print-" + std::to_string(++count) + ".test";
  std::ofstream file(path);
  file << "{\n NAME \"Print\"\n OPERATION Print-Job\n GROUP operation-attributes-tag\n"
          " ATTR charset attributes-charset utf-8\n ATTR naturalLanguage "
          "attributes-natural-language en\n"
          " ATTR uri printer-uri $uri\n ATTR name requesting-user-name $user\n"
          " ATTR mimeMediaType document-format "
       << format << "\n GROUP job-attributes-tag\n";
  for (const auto& line : jobAttributes) file << " " << line << "\n";
  // ipptool fills in the $ variables, $filename from its -f option. Any state above 5 ends the
  // polling, which lasts about 60 s at most (300 tries, 0.2 s apart); the second EXPECT then
  // demands 9, completed, so a canceled (7) or aborted (8) job fails.
  file << " FILE $filename\n STATUS successful-ok\n EXPECT job-id\n}\n"
          "{\n NAME \"Wait for the job to end\"\n OPERATION Get-Job-Attributes\n"
          " GROUP operation-attributes-tag\n ATTR charset attributes-charset utf-8\n"
          " ATTR naturalLanguage attributes-natural-language en\n ATTR uri printer-uri $uri\n"
          " ATTR integer job-id $job-id\n ATTR name requesting-user-name $user\n STATUS "
          "successful-ok\n"
          " DELAY \"0.001,0.2\"\n EXPECT job-state WITH-VALUE >5 REPEAT-NO-MATCH REPEAT-LIMIT 300\n"
          " EXPECT job-state WITH-VALUE 9\n DISPLAY job-state\n DISPLAY job-state-reasons\n}\n";
  return path;
}

std::string OurTest(const std::string& name) {
  return std::string(QUINTARA_SOURCE_DIR) + "/tests/printer_app/ipp/" + name;
}

}  // namespace printer_app_test

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <filesystem>

#include "support/files.h"

namespace printer_app_test {

std::vector<Bytes> RecordedJobs(const std::string& dir) {
  std::vector<std::string> paths;
  std::error_code ec;
  // With the error code, a missing directory gives no jobs instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".bin") paths.push_back(entry.path().string());
  }
  // Directory order is unspecified. Paths sort as text, where "10.bin" precedes "2.bin", so print
  // order needs file names that sort that way.
  std::sort(paths.begin(), paths.end());
  std::vector<Bytes> jobs;
  for (const auto& path : paths) jobs.push_back(quintara::testing::ReadFileBytes(path));
  return jobs;
}

bool Contains(const Bytes& job, const std::string& marker) {
  // The marker's length comes from the string, so it may hold zero bytes, as binary printer
  // commands do.
  return std::search(job.begin(), job.end(), marker.begin(), marker.end()) != job.end();
}

Bytes JobWith(const std::string& dir, const std::string& marker) {
  for (const Bytes& job : RecordedJobs(dir)) {
    if (Contains(job, marker)) return job;
  }
  return {};
}

int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  int port = 0;
  // sin_port is still 0, so bind picks a free port and getsockname tells which. If any step fails,
  // the result is 0.
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
    port = ntohs(addr.sin_port);
  }
  if (fd >= 0) close(fd);
  return port;
}

}  // namespace printer_app_test
