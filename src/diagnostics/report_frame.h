// The diagnostic report reply: the printer echoes WSTART, gives the value
// with a decimal length prefix, and ends with WEND CR LF. Pure and bounded:
// both functions look only at the bytes received (a fuzz target can drive
// them directly).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quintara {

// The reply buffer of one report exchange.
inline constexpr int kReportReplyCapacity = 100;

// True when more than 10 bytes are held and they end with W E N D CR LF.
bool ReportReplyComplete(std::span<const std::uint8_t> held);

// The value of a complete reply. Counting from the W of the first WSTART
// that starts at least 15 bytes before the end, the length stands at
// position 13: one digit and a colon at 14 (value from 15), or two digits
// and a colon at 15 (value from 16). Nothing when there is no such WSTART,
// no colon there, a length that is not made of digits, or a value that would
// reach past the bytes held. A length of 0 gives an empty value.
std::optional<std::span<const std::uint8_t>> ReportValue(std::span<const std::uint8_t> held);

}  // namespace quintara
