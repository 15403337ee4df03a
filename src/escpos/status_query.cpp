// GetPrinterState: DLE EOT n, sent once to prime the exchange, drained, sent
// again, then one read of the reply after a fixed wait.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <thread>

#include "core/c_boundary.h"
#include "core/diagnostic_output.h"
#include "core/registry.h"
#include "core/transfer.h"
#include "escpos/status_reply.h"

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

extern "C" QUINTARA_API int GetPrinterState(PrinterHandle handle, int* state) {
  return Guarded([&] {
    // Nothing can be sent without a port, so an unusable handle is answered
    // before the state pointer is looked at.
    if (RegistryPort(handle) == nullptr) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (state == nullptr) return static_cast<int>(QUINTARA_ERROR_ARGUMENT);

    const std::uint8_t request[3] = {0x10, 0x04, static_cast<std::uint8_t>(*state & 0xFF)};
    std::uint8_t reply[kStateReplyCapacity] = {};

    // The first request only primes the printer; whatever it answers (or a
    // stale reply from earlier) is drained and dropped.
    (void)WriteBytes(handle, request);
    if (PrinterPort* port = RegistryPort(handle)) (void)port->ReadReply(reply, kStateReplyCapacity);

    int result = WriteBytes(handle, request);
    if (result != QUINTARA_OK) return result;
    std::this_thread::sleep_for(kStateReplyWait);

    std::fill(std::begin(reply), std::end(reply), std::uint8_t{0});
    PrinterPort* port = RegistryPort(handle);
    if (port == nullptr) return static_cast<int>(QUINTARA_ERROR_NO_REPLY);
    int count = port->ReadReply(reply, kStateReplyCapacity);
    auto received = ReceivedBytes(reply, kStateReplyCapacity, count);

    std::string line = ReceiptStateLine(received);
    if (!line.empty()) EmitDiagnostic(kDiagnosticOut, line);
    std::optional<int> value = ReceiptStateFromReply(received);
    if (!value) return static_cast<int>(QUINTARA_ERROR_NO_REPLY);
    *state = *value;
    return static_cast<int>(QUINTARA_OK);
  });
}
