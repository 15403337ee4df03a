#include "diagnostics/report_frame.h"

#include <algorithm>
#include <string_view>

namespace quintara {

namespace {

using namespace std::string_view_literals;

constexpr auto kStartWord = "WSTART"sv;
constexpr auto kEndMarker = "WEND\r\n"sv;
// The frame's start must lie at least this many bytes before the end.
constexpr std::size_t kShortestFrame = 15;
constexpr std::size_t kLengthAt = 13;

bool Holds(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  // The position is checked before the subtraction, which would otherwise wrap around.
  return at <= bytes.size() && bytes.size() - at >= text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

std::optional<int> Digit(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at >= bytes.size() || bytes[at] < '0' || bytes[at] > '9') return std::nullopt;
  return bytes[at] - '0';
}

bool ColonAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return at < bytes.size() && bytes[at] == ':';
}

}  // namespace

bool ReportReplyComplete(std::span<const std::uint8_t> held) {
  // The size test also keeps the subtraction from wrapping when fewer bytes than the marker are
  // held.
  return held.size() > 10 && Holds(held, held.size() - kEndMarker.size(), kEndMarker);
}

std::optional<std::span<const std::uint8_t>> ReportValue(std::span<const std::uint8_t> held) {
  if (held.size() < kShortestFrame) return std::nullopt;
  std::size_t p = 0;
  const std::size_t lastStart = held.size() - kShortestFrame;
  while (p <= lastStart && !Holds(held, p, kStartWord)) ++p;
  if (p > lastStart) return std::nullopt;

  std::optional<int> length;
  std::size_t valueAt = 0;
  if (ColonAt(held, p + kLengthAt + 1)) {
    length = Digit(held, p + kLengthAt);
    valueAt = p + kLengthAt + 2;
  } else if (ColonAt(held, p + kLengthAt + 2)) {
    std::optional<int> tens = Digit(held, p + kLengthAt);
    std::optional<int> ones = Digit(held, p + kLengthAt + 1);
    if (tens && ones) length = *tens * 10 + *ones;
    valueAt = p + kLengthAt + 3;
  }
  if (!length || valueAt > held.size() || static_cast<std::size_t>(*length) > held.size() - valueAt)
    return std::nullopt;
  return held.subspan(valueAt, static_cast<std::size_t>(*length));
}

}  // namespace quintara
