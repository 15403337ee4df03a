// TSPL queries: status byte, serial number and ribbon state. Each sends a
// fixed request, waits a fixed time and takes its answer from one read.
#include <chrono>
#include <cstring>
#include <string_view>

#include "core/c_boundary.h"
#include "core/exchange.h"
#include "core/transfer.h"
#include "label/label_status.h"
#include "tspl/label_reply.h"

namespace quintara {

namespace {

using namespace std::string_view_literals;

constexpr auto kTsplStatusWait = std::chrono::milliseconds(100);
constexpr auto kTsplQueryWait = std::chrono::milliseconds(200);
constexpr int kSerialReplyCapacity = 60;
constexpr int kRibbonReplyCapacity = 10;

// The serial-number request carries a terminating zero byte on the wire.
constexpr auto kSerialRequest = "DIGNOSTIC DIGREPORT REPSERIAL\r\n\0"sv;
constexpr auto kRibbonRequest = "OUT GETSETTING$(\"CONFIG\",\"TSPL\",\"RIBBON\")\r\n"sv;
static_assert(kSerialRequest.size() == 32 && kRibbonRequest.size() == 43);

// Sends `request`, waits, and makes the one read of the reply into a buffer
// of `Capacity` bytes; `parse` then gets what arrived (at least one byte).
// Returns what `parse` returns, a failed request's result unchanged (a USB
// write may fail with a positive code), or -11 when nothing could be read.
template <int Capacity, class Parse>
int Ask(Lease& port, std::string_view request, Parse parse) {
  const ExchangeSteps steps{.wait = kTsplQueryWait};
  return Exchange(port, AsPiece(request), steps, [&](ReplyReader& reader) -> int {
    std::uint8_t reply[Capacity] = {};
    const std::optional<int> count = reader.Read(reply, Capacity);
    if (!count) return QUINTARA_ERROR_NO_REPLY;
    const auto received = ReceivedBytes(reply, Capacity, *count);
    if (received.empty()) return QUINTARA_ERROR_NO_REPLY;
    return parse(received);
  });
}

}  // namespace

std::optional<int> TsplStatusFromReply(std::span<const std::uint8_t> reply) {
  if (reply.empty()) return std::nullopt;
  return static_cast<int>(reply.back());
}

std::optional<std::string_view> SerialNumberFromReply(std::span<const std::uint8_t> reply) {
  std::string_view text(reinterpret_cast<const char*>(reply.data()), reply.size());
  text = text.substr(0, text.find('\0'));
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  // From the colon (included) to the end, less 2: the bytes after the colon
  // without the last one. A colon in last place leaves no valid length.
  std::size_t fromColon = text.size() - colon;
  if (fromColon < 2) return std::nullopt;
  return text.substr(colon + 1, fromColon - 2);
}

std::optional<int> RibbonStateFromReply(std::span<const std::uint8_t> reply) {
  if (reply.empty()) return std::nullopt;
  return reply[0] == '0' ? 0 : 1;
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API int TSPL_GetPrinterStatus(PrinterHandle handle, int* status) {
  return WithPort(handle, {status}, [&](Lease& port) {
    return LabelStatusExchange(port, status, kTsplStatusWait, TsplStatusFromReply);
  });
}

extern "C" QUINTARA_API int TSPL_GetSN(PrinterHandle handle, char* buffer) {
  return WithPort(handle, {buffer}, [&](Lease& port) {
    return Ask<kSerialReplyCapacity>(port, kSerialRequest, [&](auto received) -> int {
      const std::optional<std::string_view> value = SerialNumberFromReply(received);
      if (!value) return QUINTARA_ERROR_NO_REPLY;
      // At most 58 bytes and the terminator: the caller's 59 bytes suffice.
      std::memcpy(buffer, value->data(), value->size());
      buffer[value->size()] = '\0';
      return QUINTARA_OK;
    });
  });
}

extern "C" QUINTARA_API int TSPL_GetRibbonState(PrinterHandle handle, int* state) {
  return WithPort(handle, {state}, [&](Lease& port) {
    return Ask<kRibbonReplyCapacity>(port, kRibbonRequest, [&](auto received) -> int {
      const std::optional<int> value = RibbonStateFromReply(received);
      if (!value) return QUINTARA_ERROR_NO_REPLY;
      *state = *value;
      return QUINTARA_OK;
    });
  });
}
