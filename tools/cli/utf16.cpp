/*
 * Converts paths to UTF-16 through std::filesystem, reporting a failed conversion as a usage
 * error, and turns UTF-16 text into UTF-8 through the shared converter.
 */
#include "utf16.h"

#include <filesystem>

#include "cli_error.h"
#include "common/utf8.h"

namespace cli {

std::u16string Utf16Path(const std::string& path) {
  try {
    return std::filesystem::path(path).u16string();
  } catch (const std::exception&) {
    FailUsage("the path \"" + path + "\" is not UTF-8 text");
  }
}

std::string Utf8(std::u16string_view text) {
  return quintara::tools::Utf16ToUtf8(
      text.size(), [&](std::size_t i) { return char32_t{text[i]}; }, U'?');
}

}  // namespace cli
