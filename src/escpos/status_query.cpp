// GetPrinterState: DLE EOT n, sent once to prime the exchange, drained, sent
// again, then one read of the reply after a fixed wait.
#include <chrono>
#include <cstdio>

#include "core/c_boundary.h"
#include "core/diagnostic_output.h"
#include "core/exchange.h"
#include "core/transfer.h"
#include "escpos/status_reply.h"
#include "languages/escpos_status.h"

namespace quintara {

namespace {

constexpr int kStateReplyCapacity = 10;
constexpr auto kStateReplyWait = std::chrono::milliseconds(200);

}  // namespace

std::optional<int> ReceiptStateFromReply(std::span<const std::uint8_t> reply) {
  if (reply.empty()) return std::nullopt;
  return static_cast<int>(reply[0]);
}

std::string ReceiptStateLine(std::span<const std::uint8_t> reply) {
  if (reply.size() < 2) return {};
  unsigned shown[5] = {0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < 5 && i < reply.size(); ++i) shown[i] = reply[i];
  char line[64];
  int length = std::snprintf(line, sizeof line, "0x%2X,0x%2X,0x%2X,0x%2X,0x%2X\n", shown[0],
                             shown[1], shown[2], shown[3], shown[4]);
  if (length <= 0) return {};
  return std::string(line, static_cast<std::size_t>(length));
}

}  // namespace quintara

using namespace quintara;

// Nothing can be sent without a port, so an unusable handle is answered
// before the state pointer is looked at.
extern "C" QUINTARA_API int GetPrinterState(PrinterHandle handle, int* state) {
  return WithPort(handle, {state}, [&](Lease& port) {
    namespace receipt = languages::escpos;
    const std::uint8_t request[3] = {receipt::kStatusRequest[0], receipt::kStatusRequest[1],
                                     static_cast<std::uint8_t>(*state & 0xFF)};
    // The first request only primes the printer; whatever it answers (or a
    // stale reply from earlier) is drained and dropped.
    const ExchangeSteps steps{.primeReadBytes = kStateReplyCapacity, .wait = kStateReplyWait};
    return Exchange(port, Piece(request), steps, [&](ReplyReader& reader) -> int {
      std::uint8_t reply[kStateReplyCapacity] = {};
      const std::optional<int> count = reader.Read(reply, kStateReplyCapacity);
      if (!count) return QUINTARA_ERROR_NO_REPLY;
      const auto received = ReceivedBytes(reply, kStateReplyCapacity, *count);
      std::string line = ReceiptStateLine(received);
      if (!line.empty()) EmitDiagnostic(kDiagnosticOut, line);
      std::optional<int> value = ReceiptStateFromReply(received);
      if (!value) return QUINTARA_ERROR_NO_REPLY;
      *state = *value;
      return QUINTARA_OK;
    });
  });
}
