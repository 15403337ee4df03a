// Splitting a port string into its comma-separated fields, and reading the
// parts of a field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quintara {

// Fields separated by commas, nothing trimmed; a comma at the very end adds
// no field ("NET,1.2.3.4," has two fields).
std::vector<std::u16string_view> SplitPortString(std::u16string_view text);

// A decimal field read as strtol reads it (leading white space, a sign,
// digits up to the first other character); nullopt when there is no digit
// or the value leaves the 32-bit signed range.
std::optional<int> DecimalField(std::u16string_view field);

// The number of a "COMn" / "LPTn" tail; nullopt unless it is 1 to 999999999
// written without leading zeros.
std::optional<int> PortNumber(std::u16string_view tail);
// The absolute path a tail such as "/dev/ttyUSB0" names (UTF-8); nullopt
// unless the tail starts with '/'.
std::optional<std::string> AbsoluteDevicePath(std::u16string_view tail);

}  // namespace quintara
