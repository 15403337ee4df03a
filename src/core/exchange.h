// The request and reply of every query: prime (for the status queries),
// drain, request, wait, read. Each query gives its own request, wait and
// reading of the reply; this is the only place that writes a request and
// reads its answer.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include "core/lease.h"
#include "core/transfer.h"
#include "quintara.h"

namespace quintara {

// The reads of a reply. Each is the port's ReadReply, bounded in time on
// every port, unless the port stopped being the handle's since the call
// began (ClosePort, ReleasePrinter or an open on another thread): then
// nothing is read and there is no count.
class ReplyReader {
 public:
  explicit ReplyReader(Lease& port) : port_(port) {}
  std::optional<int> Read(std::uint8_t* buffer, int capacity) {
    if (!port_.Attached()) return std::nullopt;
    return port_->ReadReply(buffer, capacity);
  }

 private:
  Lease& port_;
};

struct ExchangeSteps {
  // Above 0: the request goes out once before the real one, to prime the
  // printer, and one read of this many bytes (at most kMostPrimeReadBytes)
  // drops whatever it answers to that, or a reply left over from earlier.
  // Neither result counts.
  int primeReadBytes = 0;
  // Between the request and the first read of the reply.
  std::chrono::milliseconds wait{0};
};

inline constexpr int kMostPrimeReadBytes = 64;

// Runs the exchange on the leased port and returns what `reply(ReplyReader&)`
// makes of the answer, or the request's own result when writing it failed
// (nothing is read then).
template <class Reply>
int Exchange(Lease& port, Piece request, ExchangeSteps steps, Reply&& reply) {
  ReplyReader reader(port);
  if (steps.primeReadBytes > 0) {
    (void)Send(port, request);
    std::uint8_t dropped[kMostPrimeReadBytes];
    (void)reader.Read(dropped, std::min(steps.primeReadBytes, kMostPrimeReadBytes));
  }
  if (const int result = Send(port, request); result != QUINTARA_OK) return result;
  if (steps.wait.count() > 0) std::this_thread::sleep_for(steps.wait);
  return reply(reader);
}

}  // namespace quintara
