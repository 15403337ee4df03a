// UTF-8 <-> UTF-16 for the exports that take or give UTF-16 texts.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// The UTF-16 form of a UTF-8 path (the W exports take these); usage error
// when the text is not UTF-8.
std::u16string Utf16Path(const std::string& path);

// A UTF-16 text as UTF-8; an unpaired surrogate becomes '?'.
std::string Utf8(std::u16string_view text);

}  // namespace cli
