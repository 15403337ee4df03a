// Splitting a port string into its comma-separated fields.
#pragma once

#include <string_view>
#include <vector>

namespace quintara {

// Fields separated by commas, nothing trimmed; a comma at the very end adds
// no field ("NET,1.2.3.4," has two fields).
std::vector<std::u16string_view> SplitPortString(std::u16string_view text);

}  // namespace quintara
