/*
 * Turns the time left to a deadline into poll() timeouts, computed afresh on each pass so that
 * interrupted or early waits do not extend the total.
 */
#include "platform/deadline.h"

#include <poll.h>

#include <cerrno>
#include <climits>

namespace quintara::platform {

int Deadline::PollTimeout() const {
  if (never_) return -1;
  auto left = end_ - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  // More than INT_MAX ms (about 24.8 days) is clamped; PollUntil then finds the deadline unexpired
  // and polls again.
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

int PollUntil(int fd, short events, const Deadline& deadline, short* revents) {
  for (;;) {
    pollfd entry{fd, events, 0};
    int ready = ::poll(&entry, 1, deadline.PollTimeout());
    if (ready > 0) {
      if (revents != nullptr) *revents = entry.revents;
      return 1;
    }
    if (ready == 0) {
      // poll may wake a little early on coarse timers; wait out the rest.
      if (deadline.Expired()) return 0;
      continue;
    }
    if (errno != EINTR) return -1;
  }
}

}  // namespace quintara::platform
