#include "host_status.h"

#include <cstdlib>

namespace cli {
namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;

// The comma-separated fields of each STX ... ETX frame, in order; a frame
// cut off by the end of the reply is dropped.
std::vector<std::vector<std::string>> FramedLines(const std::uint8_t* reply, std::size_t count) {
  std::vector<std::vector<std::string>> lines;
  std::size_t i = 0;
  while (i < count) {
    while (i < count && reply[i] != kStx) ++i;
    std::size_t end = i + 1;
    while (end < count && reply[end] != kEtx) ++end;
    if (i >= count || end >= count) break;
    std::vector<std::string> fields(1);
    for (std::size_t k = i + 1; k < end; ++k) {
      if (reply[k] == ',') {
        fields.emplace_back();
      } else {
        fields.back() += static_cast<char>(reply[k]);
      }
    }
    lines.push_back(fields);
    i = end + 1;
  }
  return lines;
}

bool Set(const std::string& field) { return std::strtol(field.c_str(), nullptr, 10) != 0; }

}  // namespace

HostStatus ParseHostStatus(const std::uint8_t* reply, std::size_t count) {
  HostStatus status;
  const auto lines = FramedLines(reply, count);
  // Line 1: communication settings, paper out, paused, label length,
  // formats in the buffer, buffer full, diagnostics mode, partial format,
  // unused, corrupt RAM, under and over temperature. Line 2: function
  // settings, unused, head up, ribbon out, thermal transfer, print mode,
  // print width mode, label waiting, labels remaining, ...
  if (lines.size() < 2 || lines[0].size() < 12 || lines[1].size() < 9) return status;
  const auto& first = lines[0];
  const auto& second = lines[1];
  status.valid = true;
  struct Flag {
    const std::string& field;
    const char* word;
  };
  const Flag flags[] = {{first[1], "paper out"},           {first[2], "paused"},
                        {first[5], "receive buffer full"}, {first[9], "RAM corrupt"},
                        {first[10], "under temperature"},  {first[11], "over temperature"},
                        {second[2], "print head open"},    {second[3], "ribbon out"}};
  for (const Flag& flag : flags) {
    if (Set(flag.field)) status.words.push_back(flag.word);
  }
  if (status.words.empty()) status.words.push_back("ready");
  status.labelLength = std::strtol(first[3].c_str(), nullptr, 10);
  status.formats = std::strtol(first[4].c_str(), nullptr, 10);
  status.labelsRemaining = std::strtol(second[8].c_str(), nullptr, 10);
  return status;
}

}  // namespace cli
