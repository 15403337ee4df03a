/*
 * The master side of a pseudo-terminal is driven with poll against a deadline, so a silent library
 * cannot hang a test. The master is non-blocking, and both directions loop over partial transfers.
 * Closing it early ends the pair, after which reads return at once with nothing.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace quintara::testing {
namespace {

// Must be called straight after the failing call, since errno is read here.
[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PtyPair::PtyPair() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) Fail("posix_openpt");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) Fail("unlockpt");
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) Fail("ptsname_r");
  slavePath_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) Fail("open pty slave");
  termios raw{};
  if (::tcgetattr(slave_, &raw) != 0) Fail("tcgetattr");
  ::cfmakeraw(&raw);
  if (::tcsetattr(slave_, TCSANOW, &raw) != 0) Fail("tcsetattr");
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

Bytes PtyPair::ReadFromLibrary(std::size_t count, std::chrono::milliseconds limit) {
  Bytes got;
  const auto end = std::chrono::steady_clock::now() + limit;
  // May return more than count, as each read takes up to 4096 bytes; callers see whatever arrived
  // together.
  while (got.size() < count && master_ >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd entry{master_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, which decides whether to
    // stop.
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
    std::uint8_t buffer[4096];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0)
      got.insert(got.end(), buffer, buffer + n);
    else if (n < 0 && errno != EAGAIN && errno != EINTR)
      break;
  }
  return got;
}

Bytes PtyPair::ReadWhatArrives(std::chrono::milliseconds quiet) {
  // The largest size_t is a count never reached, so the full quiet time is spent unless the master
  // is closed or fails.
  return ReadFromLibrary(static_cast<std::size_t>(-1), quiet);
}

bool PtyPair::SendToLibrary(const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd entry{master_, POLLOUT, 0};
    // The 5 seconds apply to each wait for room, not to the whole transfer.
    if (::poll(&entry, 1, 5000) <= 0) return false;
  }
  return true;
}

void PtyPair::Unplug() {
  if (master_ >= 0) ::close(master_);
  // Keeps the destructor from closing a descriptor number that may since belong to something else.
  master_ = -1;
}

}  // namespace quintara::testing
