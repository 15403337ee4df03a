// TSPL queries: status byte, serial number and ribbon state. Each sends a
// fixed request, waits a fixed time and takes its answer from one read.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <string_view>
#include <thread>

#include "core/c_boundary.h"
#include "core/registry.h"
#include "core/transfer.h"
#include "tspl/label_reply.h"
#include "label/label_status.h"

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

// Sends `request`, waits, and makes the one read of the reply into `reply`;
// `received` is then what arrived (at least one byte). Returns 0, a failed
// request's result unchanged (a USB write may fail with a positive code), or
// -11 when nothing could be read.
int Ask(PrinterHandle handle, std::string_view request, std::uint8_t* reply, int capacity,
        std::span<const std::uint8_t>& received) {
  int result = WriteBytes(handle, AsPiece(request));
  if (result != QUINTARA_OK) return result;
  std::this_thread::sleep_for(kTsplQueryWait);
  std::fill(reply, reply + capacity, std::uint8_t{0});
  PrinterPort* port = RegistryPort(handle);
  if (port == nullptr) return QUINTARA_ERROR_NO_REPLY;
  received = ReceivedBytes(reply, capacity, port->ReadReply(reply, capacity));
  return received.empty() ? static_cast<int>(QUINTARA_ERROR_NO_REPLY) : QUINTARA_OK;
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
  return Guarded(
      [&] { return LabelStatusExchange(handle, status, kTsplStatusWait, TsplStatusFromReply); });
}

extern "C" QUINTARA_API int TSPL_GetSN(PrinterHandle handle, char* buffer) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (buffer == nullptr) return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    std::uint8_t reply[kSerialReplyCapacity];
    std::span<const std::uint8_t> received;
    int result = Ask(handle, kSerialRequest, reply, kSerialReplyCapacity, received);
    if (result != QUINTARA_OK) return result;
    std::optional<std::string_view> value =
        SerialNumberFromReply(received);
    if (!value) return static_cast<int>(QUINTARA_ERROR_NO_REPLY);
    // At most 58 bytes and the terminator: the caller's 59 bytes suffice.
    std::memcpy(buffer, value->data(), value->size());
    buffer[value->size()] = '\0';
    return static_cast<int>(QUINTARA_OK);
  });
}

extern "C" QUINTARA_API int TSPL_GetRibbonState(PrinterHandle handle, int* state) {
  return Guarded([&] {
    if (RegistryPort(handle) == nullptr) return static_cast<int>(QUINTARA_ERROR_HANDLE);
    if (state == nullptr) return static_cast<int>(QUINTARA_ERROR_ARGUMENT);
    std::uint8_t reply[kRibbonReplyCapacity];
    std::span<const std::uint8_t> received;
    int result = Ask(handle, kRibbonRequest, reply, kRibbonReplyCapacity, received);
    if (result != QUINTARA_OK) return result;
    std::optional<int> value = RibbonStateFromReply(received);
    if (!value) return static_cast<int>(QUINTARA_ERROR_NO_REPLY);
    *state = *value;
    return static_cast<int>(QUINTARA_OK);
  });
}
