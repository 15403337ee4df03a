// A device node (USB printer, serial or parallel port) opened once for both
// directions, non-blocking, with every wait a poll() against a deadline.
// An eventfd in each poll set lets Close() on another thread end a wait at
// once; Close() then waits until the operations in progress have returned,
// so the descriptor is never closed (or reused) under a running read.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/deadline.h"
#include "platform/unique_fd.h"

namespace quintara::platform {

class DeviceFd {
 public:
  DeviceFd() = default;
  ~DeviceFd() { Close(); }
  DeviceFd(const DeviceFd&) = delete;
  DeviceFd& operator=(const DeviceFd&) = delete;

  // Opens `path` read-write, non-blocking, close-on-exec and never as a
  // controlling terminal, and makes the wake-up event. 0, or the errno of
  // the step that failed (nothing is left open then).
  int Open(const std::string& path);
  // Ends the waits in progress, waits for their operations to return, and
  // closes the device. Safe to call from another thread, and more than once.
  void Close();
  bool IsOpen() const;
  // The open descriptor, for settings calls (termios, locks); -1 when closed.
  int Descriptor() const;

  // An exclusive advisory lock (flock) without waiting: 0, or the errno
  // (EWOULDBLOCK when another descriptor holds a lock).
  int LockExclusive();

  struct WriteResult {
    bool done;  // every byte handed to the driver
    int error;  // errno of the failure when not done (ETIMEDOUT at the deadline)
  };
  // Writes all `length` bytes, looping over partial writes and waiting for
  // room until the deadline. A device whose poll reports room that is not
  // there (the parallel-port driver has no poll) is retried every 10 ms, up
  // to the deadline too.
  WriteResult WriteAll(const std::uint8_t* data, std::size_t length, const Deadline& deadline);

  // One read of at most `capacity` bytes once data is there, waiting until
  // the deadline. A read of 0 bytes while the device is still there (a USB
  // zero-length packet) is not the end: the wait goes on. Returns the byte
  // count, or 0 when nothing came before the deadline, the device hung up or
  // failed, or Close() was called.
  std::size_t ReadSome(std::uint8_t* buffer, std::size_t capacity, const Deadline& deadline);

  // Waits until the driver can take more (what it holds has gone out) or the
  // deadline passes. True when it can.
  bool WaitWritable(const Deadline& deadline);

 private:
  enum class Wait { kReady, kTimedOut, kClosed, kFailed };
  Wait WaitFor(short events, const Deadline& deadline, short* revents);

  // Counts an operation in progress; false when the device is closed or closing.
  bool Enter();
  void Leave();
  class Activity;

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  int active_ = 0;
  bool closing_ = false;
  UniqueFd fd_;
  UniqueFd wake_;
};

}  // namespace quintara::platform
