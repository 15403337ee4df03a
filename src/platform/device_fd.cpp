#include "platform/device_fd.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace quintara::platform {

// Holds the device open for one operation; Close() waits for it.
class DeviceFd::Activity {
 public:
  explicit Activity(DeviceFd& device) : device_(device), entered_(device.Enter()) {}
  ~Activity() {
    if (entered_) device_.Leave();
  }
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  DeviceFd& device_;
  bool entered_;
};

namespace {

constexpr std::chrono::milliseconds kFalseReadyPause{10};

void PauseAfterFalseReady(const Deadline& deadline) {
  int left = deadline.PollTimeout();
  auto pause = kFalseReadyPause;
  if (left >= 0 && left < pause.count()) pause = std::chrono::milliseconds(left);
  std::this_thread::sleep_for(pause);
}

}  // namespace

int DeviceFd::Open(const std::string& path) {
  Close();
  UniqueFd device(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!device) return errno;
  UniqueFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!wake) return errno;
  std::lock_guard lock(mutex_);
  fd_ = std::move(device);
  wake_ = std::move(wake);
  closing_ = false;
  return 0;
}

void DeviceFd::Close() {
  std::unique_lock lock(mutex_);
  if (!fd_) return;
  closing_ = true;
  // The event stays signalled, so a wait that starts late still sees it.
  ::eventfd_write(wake_.get(), 1);
  idle_.wait(lock, [this] { return active_ == 0; });
  fd_.reset();
  wake_.reset();
}

bool DeviceFd::IsOpen() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(fd_) && !closing_;
}
int DeviceFd::Descriptor() const {
  std::lock_guard lock(mutex_);
  return fd_.get();
}

int DeviceFd::LockExclusive() {
  Activity activity(*this);
  if (!activity) return EBADF;
  for (;;) {
    if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

bool DeviceFd::Enter() {
  std::lock_guard lock(mutex_);
  if (!fd_ || closing_) return false;
  ++active_;
  return true;
}

void DeviceFd::Leave() {
  std::lock_guard lock(mutex_);
  if (--active_ == 0) idle_.notify_all();
}

DeviceFd::Wait DeviceFd::WaitFor(short events, const Deadline& deadline, short* revents) {
  for (;;) {
    pollfd set[2] = {{fd_.get(), events, 0}, {wake_.get(), POLLIN, 0}};
    int ready = ::poll(set, 2, deadline.PollTimeout());
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Wait::kFailed;
    }
    if (set[1].revents != 0) return Wait::kClosed;
    if (ready > 0) {
      *revents = set[0].revents;
      return Wait::kReady;
    }
    // poll may wake a little early on coarse timers; wait out the rest.
    if (deadline.Expired()) return Wait::kTimedOut;
  }
}

DeviceFd::WriteResult DeviceFd::WriteAll(const std::uint8_t* data, std::size_t length,
                                         const Deadline& deadline) {
  Activity activity(*this);
  if (!activity) return {false, EBADF};
  std::size_t done = 0;
  bool reportedReady = false;
  while (done < length) {
    ssize_t n = ::write(fd_.get(), data + done, length - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      reportedReady = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return {false, errno};
    if (reportedReady) {
      // A device that reports room it does not have (a parallel port whose
      // driver has no poll, always "ready") must not keep the write past its
      // deadline: once that has passed the pause is nil and poll answers at once.
      if (deadline.Expired()) return {false, ETIMEDOUT};
      PauseAfterFalseReady(deadline);
    }
    short revents = 0;
    switch (WaitFor(POLLOUT, deadline, &revents)) {
      case Wait::kReady: reportedReady = true; break;  // an error shows in the next write
      case Wait::kTimedOut: return {false, ETIMEDOUT};
      case Wait::kClosed: return {false, EBADF};
      case Wait::kFailed: return {false, errno};
    }
  }
  return {true, 0};
}

std::size_t DeviceFd::ReadSome(std::uint8_t* buffer, std::size_t capacity,
                               const Deadline& deadline) {
  Activity activity(*this);
  if (!activity || capacity == 0) return 0;
  bool reportedReady = false;
  for (;;) {
    short revents = 0;
    if (reportedReady && deadline.Expired()) return 0;
    if (WaitFor(POLLIN, deadline, &revents) != Wait::kReady) return 0;
    ssize_t n = ::read(fd_.get(), buffer, capacity);
    if (n > 0) return static_cast<std::size_t>(n);
    const bool gone = (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    if (n < 0 && errno == EINTR) continue;
    if (gone || (n < 0 && errno != EAGAIN)) return 0;
    // A zero-length packet, or readiness that was not there: wait again.
    if (reportedReady) PauseAfterFalseReady(deadline);
    reportedReady = true;
  }
}

bool DeviceFd::WaitWritable(const Deadline& deadline) {
  Activity activity(*this);
  if (!activity) return false;
  short revents = 0;
  return WaitFor(POLLOUT, deadline, &revents) == Wait::kReady &&
         (revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace quintara::platform
