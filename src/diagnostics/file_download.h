// Sending a file to a label printer: a firmware image as raw bytes, or a
// font stored in the printer's flash memory under the file's own name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quintara {

// The file goes out in blocks of this size, one WriteData each, with a
// progress report after each.
inline constexpr std::size_t kDownloadBlock = 512;

enum class DownloadKind { kFirmware, kFont };

// The part of a path after its last slash or backslash, whichever comes
// later; the whole path when it has neither.
std::u16string_view PathFileName(std::u16string_view path);

// "DOWNLOAD F,\"<name>\",<size>," : the file bytes follow the comma directly.
std::string FontHeader(std::string_view name, long long size);

// True for a font file that carries its own commands (it begins with
// DOWNLOAD or KILL) and so is sent without a header.
bool CarriesOwnCommands(std::span<const std::uint8_t> firstBlock);

}  // namespace quintara
