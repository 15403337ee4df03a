// The transport interface every port class implements. The slot order is
// fixed: Open, OpenSync, Close, Write, Read, ReadLoop.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "quintara.h"

namespace quintara {

class PrinterPort {
 public:
  PrinterPort() = default;
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;
  // Destroying a port releases whatever operating-system resource it still
  // holds, so a port dropped without Close leaks nothing.
  virtual ~PrinterPort() = default;

  // Opens in asynchronous mode with the whole port string (prefix included).
  // 0, or a negative code; a failed open holds no resource afterwards.
  virtual int Open(std::u16string_view portString) = 0;
  // Opens in synchronous (blocking) mode.
  virtual int OpenSync(std::u16string_view portString) = 0;
  // Releases the resource; called only on an opened port, and possibly
  // while another thread's call is still inside Write, Read or ReadLoop:
  // it ends such a call's wait, and what that call uses stays valid until
  // the port is destroyed, which happens only after the last call let go.
  virtual int Close() = 0;
  // Hands over `length` bytes (at most 256 from WriteData); 0 or a failure code.
  virtual int Write(const std::uint8_t* data, int length) = 0;
  // Byte count placed in `buffer` (0 when nothing came in the class's wait), or negative.
  virtual int Read(std::uint8_t* buffer, int capacity) = 0;
  // As Read; a class may wait longer.
  virtual int ReadLoop(std::uint8_t* buffer, int capacity) = 0;
  // The read a query makes for the printer's answer to its own request: as
  // Read, but bounded in time in both modes. A printer may never answer, and
  // a status or identity query must not wait for good on a blocking port.
  // Read itself is bounded for every class but the synchronous network and
  // USB ports, which override this.
  virtual int ReadReply(std::uint8_t* buffer, int capacity) { return Read(buffer, capacity); }

  // True while WriteData hands over a chunk that further chunks of the same
  // call will follow. A port may hold such a chunk and hand it over together
  // with a later one (fewer system calls); the last chunk of every call has
  // it false, so nothing is ever held between calls.
  bool moreFollows = false;
  bool synchronous = false;  // set by Open (false) / OpenSync (true)

  // True once the port is being taken off its handle to be closed (by
  // ClosePort, ReleasePrinter, or an open that replaces it), set before its
  // Close runs; false again when ClosePort's Close failed and the port stays
  // attached. A call still holding the port stops writing to it.
  bool Ended() const noexcept { return ended_.load(std::memory_order_acquire); }
  void SetEnded(bool ended) noexcept { ended_.store(ended, std::memory_order_release); }

 private:
  std::atomic<bool> ended_{false};
};

}  // namespace quintara
