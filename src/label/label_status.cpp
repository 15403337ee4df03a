// The status query of label printers (CPCL and ZPL, one function under two
// names) and the exchange it shares with the TSPL status query.
#include "label/label_status.h"

#include "core/c_boundary.h"
#include "core/exchange.h"
#include "core/transfer.h"

namespace quintara {

namespace {

// ESC ! e x i t CR LF ~ ! E ESC ! ?
constexpr std::uint8_t kStatusRequest[] = {0x1B, 0x21, 0x65, 0x78, 0x69, 0x74, 0x0D,
                                           0x0A, 0x7E, 0x21, 0x45, 0x1B, 0x21, 0x3F};
constexpr int kStatusReplyCapacity = 10;
constexpr auto kLabelStatusWait = std::chrono::milliseconds(200);

}  // namespace

std::optional<int> LabelStatusFromReply(std::span<const std::uint8_t> reply) {
  if (reply.empty()) return std::nullopt;
  return static_cast<int>(reply.size() >= 2 ? reply[1] : reply[0]);
}

int LabelStatusExchange(Lease& port, int* status, std::chrono::milliseconds wait,
                        StatusPicker pick) {
  // The first request only primes the printer; its answer, or a stale reply,
  // is drained and dropped.
  const ExchangeSteps steps{.primeReadBytes = kStatusReplyCapacity, .wait = wait};
  return Exchange(port, Piece(kStatusRequest), steps, [&](ReplyReader& reader) -> int {
    std::uint8_t reply[kStatusReplyCapacity] = {};
    const std::optional<int> count = reader.Read(reply, kStatusReplyCapacity);
    if (!count) return QUINTARA_ERROR_NO_REPLY;
    std::optional<int> value = pick(ReceivedBytes(reply, kStatusReplyCapacity, *count));
    if (!value) return QUINTARA_ERROR_NO_REPLY;
    *status = *value;
    return QUINTARA_OK;
  });
}

}  // namespace quintara

using namespace quintara;

// The boundary never lets an exception out. GCC finds that out by itself when it
// optimises and then wants the alias to say so too; marking both names keeps
// their attributes equal at every optimisation level. (Clang reads the
// attribute as a noexcept declaration that the header lacks, and does not
// ask for it.)
#if defined(__clang__)
#define STATUS_NOTHROW
#else
#define STATUS_NOTHROW __attribute__((nothrow))
#endif

// Nothing can be sent without a port, so an unusable handle is answered
// before the status pointer is looked at.
extern "C" QUINTARA_API STATUS_NOTHROW int CPCL_GetPrinterStatus(PrinterHandle handle,
                                                                 int* status) {
  return WithPort(handle, {status}, [&](Lease& port) {
    return LabelStatusExchange(port, status, kLabelStatusWait, LabelStatusFromReply);
  });
}

// The ZPL name is the same function, not a wrapper around it.
extern "C" QUINTARA_API STATUS_NOTHROW int ZPL_GetPrinterStatus(PrinterHandle handle, int* status)
    __attribute__((alias("CPCL_GetPrinterStatus")));

#undef STATUS_NOTHROW
