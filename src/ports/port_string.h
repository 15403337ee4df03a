// Splitting a port string into its comma-separated fields, and reading the
// parts of a field.
#pragma once

#include <functional>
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

// The device a local port name ("COM3", "LPT/dev/usb/lp0") names after its
// three-letter prefix: the rest itself (as UTF-8) when it is an absolute
// path, else what `numbered` gives for a port number n ("COM3": 3) written as
// 1 to 999999999 without leading zeros; nullopt for any other text.
std::optional<std::string> LocalDevicePath(
    std::u16string_view name, const std::function<std::optional<std::string>(int)>& numbered);

}  // namespace quintara
