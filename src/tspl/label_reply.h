// Reading the replies of the TSPL identity and status queries. Pure and bounded: each
// function looks only at the bytes received (a fuzz target can drive them).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quintara {

// TSPL status: the last byte received.
std::optional<int> TsplStatusFromReply(std::span<const std::uint8_t> reply);

// TSPL serial number. The reply is text up to its first zero byte; the value
// is what follows the first colon, less the text's last byte (its line end).
// Nothing when there is no colon or the colon is the last byte (no value fits).
std::optional<std::string_view> SerialNumberFromReply(std::span<const std::uint8_t> reply);

// TSPL ribbon state: 0 when the reply starts with the digit '0', else 1.
std::optional<int> RibbonStateFromReply(std::span<const std::uint8_t> reply);

}  // namespace quintara
