// What a server a test runs writes to its standard error, read on a thread
// of its own as it comes, so that the test can wait for a line in it; and
// stopping such a server.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace quintara::testing {

class ProcessLog {
 public:
  ProcessLog() = default;
  // Waits for the reader, which ends when the process's end closes the
  // descriptor: the owner kills the process first.
  ~ProcessLog();
  ProcessLog(const ProcessLog&) = delete;
  ProcessLog& operator=(const ProcessLog&) = delete;

  // Reads `fd` (then closes it) until its writer closes it.
  void Start(int fd);
  // Whether `text` appears at or after byte `from`: waits until it does
  // (true), `timeout` passes or the descriptor closes (false).
  bool WaitFor(const std::string& text, std::chrono::milliseconds timeout, std::size_t from = 0);
  // Whether the descriptor closed (the process ended) within `timeout`.
  bool WaitClosed(std::chrono::milliseconds timeout);
  bool closed();
  std::string Text();

 private:
  void Read(int fd);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string text_;
  bool closed_ = false;
  std::thread reader_;
};

// Everything `fd` gives until its end (the descriptor stays open).
std::string ReadToEnd(int fd);

// Sends `signal` to `pid` and waits `grace` for its log to close, then kills
// it; reaps it and sets `pid` to -1. The exit code, or -1 when it did not
// exit by itself in time or was not running.
int StopProcess(pid_t& pid, int signal, ProcessLog& log, std::chrono::milliseconds grace);

}  // namespace quintara::testing
