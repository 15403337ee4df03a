/*
 * A reader thread drains a descriptor into a text buffer, and one mutex guards that text and the
 * closed flag. Each new piece, and the end of the stream, wakes the waiting callers. Stopping a
 * process relies on that end as the sign that it has exited, and only then reaps it.
 */
#include "support/process_log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace quintara::testing {

ProcessLog::~ProcessLog() {
  if (reader_.joinable()) reader_.join();
}

void ProcessLog::Start(int fd) {
  reader_ = std::thread([this, fd] { Read(fd); });
}

void ProcessLog::Read(int fd) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Taken after read returns, so callers can look at the text while the thread is blocked
    // waiting for output.
    std::lock_guard lock(mutex_);
    if (n <= 0) {
      closed_ = true;
      changed_.notify_all();
      break;
    }
    text_.append(buffer, static_cast<std::size_t>(n));
    changed_.notify_all();
  }
  close(fd);
}

bool ProcessLog::WaitFor(const std::string& text, std::chrono::milliseconds timeout,
                         std::size_t from) {
  std::unique_lock lock(mutex_);
  const auto found = [&] {
    return text_.size() > from && text_.find(text, from) != std::string::npos;
  };
  changed_.wait_for(lock, timeout, [&] { return found() || closed_; });
  // Checked again after the wait, because text that came before the descriptor closed still counts
  // as found.
  return found();
}

bool ProcessLog::WaitClosed(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return closed_; });
}

bool ProcessLog::closed() {
  std::lock_guard lock(mutex_);
  return closed_;
}

std::string ProcessLog::Text() {
  std::lock_guard lock(mutex_);
  return text_;
}

std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

int StopProcess(pid_t& pid, int signal, ProcessLog& log, std::chrono::milliseconds grace) {
  if (pid <= 0) return -1;
  kill(pid, signal);
  // Standard error closes when the process ends.
  const bool ended = log.WaitClosed(grace);
  // Without this, waitpid below could block forever on a process that ignored the first signal.
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
  // A process ended by a signal has no exit code, so it gives -1 even when it went within the
  // grace time.
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quintara::testing
