// A device that looks ready but refuses every write, as a parallel port does
// for a printer that stays busy: the lp driver has no poll, so poll always
// reports room, while each non-blocking write is refused with EAGAIN. No
// such device exists here, so this program's write() refuses the writes to
// one character device (a pty slave, whose poll, while its buffer is empty,
// reports room as lp's does) and passes every other write to the kernel
// unchanged.
#pragma once

#include <string>

namespace quintara::testing {

class RefusedWrites {
 public:
  // From now on, writes to the character device at `path` fail with EAGAIN,
  // through any descriptor open on it.
  explicit RefusedWrites(const std::string& path);
  ~RefusedWrites() { Stop(); }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

  // The device takes writes again.
  void Stop();
};

}  // namespace quintara::testing
