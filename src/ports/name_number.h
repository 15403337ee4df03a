// Device names made of a fixed prefix and a decimal number ("lp0", "ttyUSB12").
#pragma once

#include <optional>
#include <string_view>

namespace quintara {

// The number after `prefix` when the rest of `name` is decimal digits only
// (at most nine of them); nullopt otherwise.
std::optional<int> NumberAfterPrefix(std::string_view name, std::string_view prefix);

}  // namespace quintara
