#include "common/host_status.h"

#include <cstdlib>

namespace quintara::tools {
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

bool Set(const std::string& field) {
  return std::strtol(field.c_str(), nullptr, 10) != 0;
}

}  // namespace

HostStatus ParseHostStatus(const std::uint8_t* reply, std::size_t count) {
  namespace zpl = quintara::languages::zpl;
  HostStatus status;
  const auto lines = FramedLines(reply, count);
  // The fields are read where the language's layout puts them; the first
  // two lines must reach the last field read from each.
  if (lines.size() < 2) return status;
  for (int line = 0; line < 2; ++line)
    if (lines[static_cast<std::size_t>(line)].size() <
        static_cast<std::size_t>(zpl::HostStatusFieldsRead(line)))
      return status;
  status.valid = true;
  const auto field = [&](const zpl::StatusField& row) -> const std::string& {
    return lines[static_cast<std::size_t>(row.line)][static_cast<std::size_t>(row.index)];
  };
  for (const zpl::StatusField& row : zpl::kHostStatus) {
    if (row.flag && row.line < 2 && Set(field(row))) {
      status.conditions.push_back(&row);
      status.words.push_back(row.name);
    }
  }
  if (status.words.empty()) status.words.push_back("ready");
  const auto number = [&](zpl::Status what) {
    return std::strtol(field(zpl::StatusFieldOf(what)).c_str(), nullptr, 10);
  };
  status.labelLength = number(zpl::Status::kLabelLength);
  status.formats = number(zpl::Status::kFormats);
  status.labelsRemaining = number(zpl::Status::kLabelsRemaining);
  return status;
}

}  // namespace quintara::tools
