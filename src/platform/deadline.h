// A point in time on the monotonic clock, and waiting on a descriptor until
// it. Every wait of the transports is a poll() with the time that is left,
// so waiting costs no CPU and a wall-clock change cannot shorten or stretch it.
#pragma once

#include <chrono>

namespace quintara::platform {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Deadline(std::chrono::milliseconds limit) : end_(Clock::now() + limit) {}
  // A deadline that never passes (blocking waits).
  static Deadline Never() {
    Deadline d(std::chrono::milliseconds(0));
    d.never_ = true;
    return d;
  }

  bool Expired() const { return !never_ && Clock::now() >= end_; }
  // The poll() timeout for the time left: -1 for never, 0 once passed, else
  // the milliseconds left rounded up (so a wait never ends just short of the
  // deadline and is then repeated with a zero timeout).
  int PollTimeout() const;

 private:
  Clock::time_point end_;
  bool never_ = false;
};

// poll() on one descriptor for `events` until the deadline, retrying EINTR
// with the time left. Returns 1 when the descriptor is ready (its revents in
// *revents when given), 0 when the deadline passed, -1 when poll failed.
int PollUntil(int fd, short events, const Deadline& deadline, short* revents = nullptr);

}  // namespace quintara::platform
