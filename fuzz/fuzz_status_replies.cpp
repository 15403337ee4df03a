// The replies of the status and identity queries, as the one read of each
// query leaves them: the label status (CPCL / ZPL, TSPL), the TSPL serial
// number and ribbon state, the ESC/POS real-time status and its printed line,
// and the firmware echo. Each reply is the input cut to its query's read
// buffer, in a buffer of exactly that many bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "escpos/firmware_upgrade.h"
#include "escpos/status_reply.h"
#include "exact_input.h"
#include "label/label_status.h"
#include "tspl/label_reply.h"

using namespace quintara;

namespace {

// The read buffers of the queries.
constexpr std::size_t kStatusReply = 10;
constexpr std::size_t kSerialReply = 60;
constexpr std::size_t kRibbonReply = 10;
constexpr std::size_t kEchoReply = 4;
// TSPL_GetSN's caller holds 59 bytes: the value and its terminator.
constexpr std::size_t kSerialValueMax = 58;

fuzzing::ExactBytes Cut(const std::uint8_t* data, std::size_t size, std::size_t capacity) {
  return fuzzing::ExactBytes({data, size < capacity ? size : capacity});
}

void CheckByte(std::optional<int> value, std::span<const std::uint8_t> reply) {
  if (value.has_value() == reply.empty()) std::abort();  // a byte exactly when one came
  if (value && (*value < 0 || *value > 255)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    const auto reply = Cut(data, size, kStatusReply);
    CheckByte(LabelStatusFromReply(reply.span()), reply.span());
    CheckByte(TsplStatusFromReply(reply.span()), reply.span());
    CheckByte(ReceiptStateFromReply(reply.span()), reply.span());
    const std::string line = ReceiptStateLine(reply.span());
    // Five fields of "0x%2X," and a line end: 25 characters, or nothing.
    if (reply.size() < 2 ? !line.empty() : line.size() != 25 || line.back() != '\n') std::abort();
  }
  {
    const auto reply = Cut(data, size, kSerialReply);
    const auto value = SerialNumberFromReply(reply.span());
    if (value) {
      const auto* begin = reinterpret_cast<const std::uint8_t*>(value->data());
      if (value->size() > kSerialValueMax || begin < reply.data() ||
          begin + value->size() > reply.data() + reply.size())
        std::abort();
      // What the query copies: the value and a terminator, into 59 bytes.
      fuzzing::ExactBuffer<char> caller(kSerialValueMax + 1);
      std::memcpy(caller.data(), value->data(), value->size());
      caller.data()[value->size()] = '\0';
    }
  }
  {
    const auto reply = Cut(data, size, kRibbonReply);
    const auto state = RibbonStateFromReply(reply.span());
    if (state.has_value() == (reply.size() == 0) || (state && *state != 0 && *state != 1))
      std::abort();
  }
  {
    const auto reply = Cut(data, size, kEchoReply);
    const std::uint8_t expected[4] = {0x1F, 0x1B, 0x1F, 0x00};
    const bool matches =
        FirmwareEchoMatches(reply.span(), std::span<const std::uint8_t, 4>(expected));
    if (matches != (reply.size() == 4 && std::memcmp(reply.data(), expected, 4) == 0)) std::abort();
  }
  return 0;
}
