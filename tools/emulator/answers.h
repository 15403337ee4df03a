// The requests the emulated printer answers, and the answers.
#pragma once

#include <memory>

#include "options.h"
#include "recogniser.h"

namespace emulator {

// How long the client must stay silent before firmware data counts as complete.
inline constexpr std::chrono::milliseconds kFirmwareQuiet{300};

// One entry per request; adding a query is adding an entry here.
std::shared_ptr<const AnswerTable> BuildAnswerTable(const PrinterProfile& profile);

// Two-digit upper-case hex of each byte, separated by spaces.
std::string HexText(std::span<const std::uint8_t> bytes);
// For the log: a quoted text (with \r and \n) when the bytes are printable
// ASCII and line ends, otherwise HexText.
std::string DescribeBytes(std::span<const std::uint8_t> bytes);

}  // namespace emulator
