// The ZPL host status ("~HS"): three lines, each STX ... ETX CR LF, of
// comma-separated fields, read into the conditions and counts they report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "languages/zpl.h"

namespace quintara::tools {

struct HostStatus {
  bool valid = false;  // false: fewer than two whole lines of fields came
  // The conditions set, in the order of the layout.
  std::vector<const languages::zpl::StatusField*> conditions;
  std::vector<std::string> words;  // their names, or "ready"
  long labelLength = 0;            // dots
  long formats = 0;                // formats in the receive buffer
  long labelsRemaining = 0;        // labels left in the batch
};

HostStatus ParseHostStatus(const std::uint8_t* reply, std::size_t count);

}  // namespace quintara::tools
