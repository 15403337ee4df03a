// CPCL's label commands as a table: one row per keyword, saying whether it
// draws or sets something, and the handler that carries it out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cpcl/cpcl_label.h"

namespace quintara::render::cpcl {

enum class Kind {
  kDraws,           // within the page's budget, checked before the handler runs
  kDrawsAfterData,  // the handler reads its data lines first, then checks the budget
  kSetting,         // draws nothing
};

// One line of a label as the lexer hands it over: its keyword (upper case),
// the line without its outer blanks, its words, and where it starts.
struct Line {
  const std::string& keyword;
  std::string_view text;
  const Tokens& t;
  std::size_t start;
};

// Null for a setting that changes nothing drawn (the line is only listed).
using Handler = void (*)(Label& label, const Line& line);

struct Command {
  std::string_view name;
  Kind kind;
  Handler handler;
};

// The row of `keyword`, nullptr when CPCL has no such label command.
const Command* FindCommand(std::string_view keyword);

// Carries out a line inside a label; an unknown keyword is noted.
void RunLine(Label& label, const Line& line);

}  // namespace quintara::render::cpcl
