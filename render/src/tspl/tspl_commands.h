// TSPL's line commands as a table: one row per keyword, saying whether it
// draws (within the page's budget), sets something, or is a drawing command
// this renderer leaves out, and the handler that carries it out.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/session.h"
#include "tspl/tspl_label.h"

namespace quintara::render::tspl {

enum class Kind { kDraws, kSetting, kNotDrawn };

// One line as the lexer hands it over: its keyword (upper case), the text
// after it, that text split at its commas, where the line starts, and the
// job from there on.
struct Line {
  std::string_view keyword;
  std::string_view args;
  const Args& a;
  std::size_t start;
  std::string_view from;
};

// False when the arguments do not make the command (it is noted as
// malformed); null for a setting that changes nothing drawn.
using Handler = bool (*)(Label& label, Session& session, const Line& line);

struct Command {
  std::string_view name;
  Kind kind;
  Handler handler;
};

// The row of `keyword`, nullptr when TSPL has no such command.
const Command* FindCommand(std::string_view keyword);

// Carries out a line command: traced when done, noted when malformed, not
// drawn or unknown.
void RunLine(Label& label, Session& session, const Line& line);

}  // namespace quintara::render::tspl
