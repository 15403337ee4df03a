// Result codes and their descriptions.
#pragma once

#include <span>

#include "quintara.h"

namespace quintara {

struct ResultInfo {
  const char* name;  // the enum name in quintara.h
  int code;
  const char* text;  // one English sentence
};

// Every result code the library defines, in table order.
std::span<const ResultInfo> AllResults();

}  // namespace quintara
