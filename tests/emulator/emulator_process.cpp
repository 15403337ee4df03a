/*
 * Starts the emulator binary as a child process, finds out which port it chose, and talks to it
 * over plain TCP. Spawn gives the parent the read ends of two pipes. RunToEnd drains both until
 * the child ends, while EmulatorProcess passes stderr to its log and reads the port from the first
 * line on stdout. The process id is the state that Running, Stop and the destructor share, and it
 * is -1 when there is no child to signal. Client's waits work against one deadline for the whole
 * call, not one for each read.
 */
#include "emulator_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace emulator_test {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds up, so a wait does not end a fraction of a millisecond early: 0.4 ms left gives 1. A
// deadline already passed gives 0, because poll takes a negative time as no limit at all.
int MillisLeft(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Starts the binary with stdout and stderr on pipes and `limits` set;
// returns the pid or -1.
pid_t Spawn(const std::vector<std::string>& args, int& outFd, int& errFd,
            const ProcessLimits& limits = {}) {
  int out[2], err[2];
  // Close-on-exec keeps these descriptors out of other children; a write end inherited there would
  // hold back end of file. The copies that dup2 makes on stdout and stderr do not carry the flag.
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return -1;
  }
  std::vector<std::string> all{QUINTARA_EMULATOR_PATH};
  all.insert(all.end(), args.begin(), args.end());
  // The pointers lead into the strings of `all`, so that vector must be complete first and must
  // outlive the start. The array is also built before fork, since the child may not allocate.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (!limits.addressSpace && !limits.openFiles) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // posix_spawn returns an error number and may leave pid unspecified on failure, hence the
    // reset to -1.
    if (posix_spawn(&pid, QUINTARA_EMULATOR_PATH, &actions, nullptr, argv.data(), environ) != 0) {
      pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  } else {
    // posix_spawn cannot set limits: fork, and between fork and exec only
    // calls that are safe in the child of a threaded process.
    pid = fork();
    if (pid == 0) {
      auto limit = [](int resource, const std::optional<rlim_t>& value) {
        if (!value) return true;
        const rlimit r{*value, *value};
        return setrlimit(resource, &r) == 0;
      };
      if (dup2(out[1], STDOUT_FILENO) < 0 || dup2(err[1], STDERR_FILENO) < 0 ||
          !limit(RLIMIT_AS, limits.addressSpace) || !limit(RLIMIT_NOFILE, limits.openFiles)) {
        // _exit skips the exit handlers and stdio buffers copied from the test process. On this
        // path a failed exec is not seen as pid -1: the caller gets a valid pid whose process ends
        // with 127.
        _exit(127);
      }
      execve(QUINTARA_EMULATOR_PATH, argv.data(), environ);
      _exit(127);
    }
  }
  // The parent must drop its write ends, or its reads would never reach end of file after the
  // child exits.
  close(out[1]);
  close(err[1]);
  outFd = out[0];
  errFd = err[0];
  return pid;
}

}  // namespace

RunResult RunToEnd(const std::vector<std::string>& args) {
  RunResult result;
  int outFd = -1, errFd = -1;
  pid_t pid = Spawn(args, outFd, errFd);
  if (pid < 0) return result;
  // Both pipes are drained at the same time. Reading one after the other could hang: the child
  // would block on a full stderr pipe while this side waited for its stdout to end.
  std::thread errReader([&] { result.err = quintara::testing::ReadToEnd(errFd); });
  result.out = quintara::testing::ReadToEnd(outFd);
  errReader.join();
  close(outFd);
  close(errFd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal has no exit code, so the result keeps its -1, as it does when the
  // start failed.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

EmulatorProcess::EmulatorProcess(std::vector<std::string> args, ProcessLimits limits) {
  // Port 0 lets the system pick a free port, so emulators running side by side do not collide.
  args.insert(args.begin(), {"--listen", "127.0.0.1:0"});
  int errFd = -1;
  pid_ = Spawn(args, outFd_, errFd, limits);
  if (pid_ < 0) {
    startError_ = "cannot start " QUINTARA_EMULATOR_PATH;
    return;
  }
  // Started before the wait for the port, so that the error text below can quote what the emulator
  // wrote to stderr.
  log_.Start(errFd);

  // The first line on stdout: "listening on 127.0.0.1:PORT".
  std::string line;
  port_ = ReadListeningPort(outFd_, 10s, line);
  if (port_ == 0) {
    startError_ = "no \"listening on\" line; stdout: \"" + line + "\" stderr: \"" + Log() + "\"";
  }
}

int ReadListeningPort(int fd, std::chrono::milliseconds limit, std::string& line) {
  const auto deadline = Clock::now() + limit;
  while (line.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, MillisLeft(deadline)) <= 0) break;
    char buffer[256];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  const std::string prefix = "listening on 127.0.0.1:";
  if (line.rfind(prefix, 0) != 0 || line.find('\n') == std::string::npos) return 0;
  return std::atoi(line.c_str() + prefix.size());
}

EmulatorProcess::~EmulatorProcess() {
  // The guard matters: kill with -1 would signal every process the user may signal. SIGKILL cannot
  // be caught, so the wait that reaps the child comes to an end.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (outFd_ >= 0) close(outFd_);
}

bool EmulatorProcess::WaitForLog(const std::string& text, std::chrono::milliseconds timeout) {
  return log_.WaitFor(text, timeout);
}

std::string EmulatorProcess::Log() {
  return log_.Text();
}

int EmulatorProcess::Stop(int signal) {
  return quintara::testing::StopProcess(pid_, signal, log_, 10s);
}

bool EmulatorProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  // waitpid has reaped the child, and its number may be given to another process. Forgetting it
  // keeps the destructor from killing a stranger; the exit status is dropped here.
  if (done == pid_) pid_ = -1;
  return false;
}

Client::Client(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Bounded: a server that stops accepting leaves connects waiting on a
  // full backlog for minutes.
  const int flags = fcntl(fd_, F_GETFL);
  fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    pollfd p{fd_, POLLOUT, 0};
    int error = 0;
    socklen_t len = sizeof error;
    // A connect under way reports EINPROGRESS. The socket also turns writable when the attempt
    // fails, so SO_ERROR has to tell success from refusal.
    if (errno != EINPROGRESS || poll(&p, 1, 10000) != 1 ||
        getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
      Close();
      return;
    }
  }
  // Back to blocking mode, which Send relies on: it would take a full send buffer on a
  // non-blocking socket for a failure.
  fcntl(fd_, F_SETFL, flags);
}

Client::~Client() {
  Close();
}

void Client::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool Client::Send(const Bytes& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // One call may take only part of the data, hence the offset. MSG_NOSIGNAL turns a write to a
    // closed connection into an error instead of a SIGPIPE that would end the test program.
    ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

bool Client::SendByteByByte(const Bytes& bytes) {
  for (auto b : bytes) {
    if (!Send(Bytes{b})) return false;
  }
  return true;
}

Bytes Client::Receive(std::size_t count, std::chrono::milliseconds timeout) {
  Bytes got;
  const auto deadline = Clock::now() + timeout;
  while (fd_ >= 0 && got.size() < count) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MillisLeft(deadline)) <= 0) break;
    std::uint8_t buffer[4096];
    // Never asks for more than is still missing, so later bytes stay in the socket for the next
    // call. With a count of 5000, a first read of 4096 leaves at most 904 for the second.
    ssize_t n = recv(fd_, buffer, std::min(sizeof buffer, count - got.size()), 0);
    if (n <= 0) break;
    got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

bool Client::WaitClosed(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (fd_ >= 0) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, MillisLeft(deadline)) <= 0) return false;
    std::uint8_t buffer[4096];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    // End of file and a reset both count as closed. The descriptor itself stays open until
    // Close().
    if (n <= 0) return true;
  }
  return false;
}

}  // namespace emulator_test
