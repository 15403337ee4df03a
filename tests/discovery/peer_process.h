// A program run inside a network namespace for a test (the emulator, or the
// independent responder): its standard output is kept line by line and its
// standard error as text, both readable while it runs. Killed when destroyed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace discovery_test {

using namespace std::chrono_literals;

class PeerProcess {
 public:
  // Runs `argv` (argv[0] a full path) in namespace `ns`.
  PeerProcess(const std::string& ns, const std::vector<std::string>& argv);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  // Waits until `count` lines of standard output begin with `prefix`, at
  // most `timeout`; returns those that came, in order.
  std::vector<std::string> WaitForLines(std::string_view prefix, std::size_t count,
                                        std::chrono::milliseconds timeout = 10s);
  // Waits until standard error holds `text`; false after `timeout`.
  bool WaitForLog(std::string_view text, std::chrono::milliseconds timeout = 10s);
  // Everything so far, for failure messages.
  std::string Output();

 private:
  void Read(int outFd, int errFd);
  std::vector<std::string> Matching(std::string_view prefix) const;

  pid_t pid_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  std::string partial_, errors_;
  bool ended_ = false;
  std::thread reader_;
};

}  // namespace discovery_test
