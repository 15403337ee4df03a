// Knowing that another thread is inside a wait of the library, so that a
// fault can be made while it waits (and not before it started).
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace quintara::testing {

// The calling thread's kernel id.
inline pid_t ThreadId() {
  return static_cast<pid_t>(::syscall(SYS_gettid));
}

// True while thread `tid` of this process is blocked in poll or ppoll.
inline bool InPoll(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  if (!(in >> number)) return false;
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

// Waits until the thread whose id lands in `tid` is blocked in poll, at most
// `limit`. The thread may need a moment to get there; this checks every
// millisecond, which is an observation of its state, not a guess at a delay.
inline bool WaitUntilPolling(const std::atomic<pid_t>& tid,
                             std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (tid != 0 && InPoll(tid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace quintara::testing
