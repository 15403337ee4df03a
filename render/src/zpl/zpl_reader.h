// What the command handlers share while a ZPL job is read: the session,
// the label format being composed, the lexer (for the delimiter in force)
// and the ^FH hex indicator.
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "zpl/zpl_format.h"
#include "zpl/zpl_lexer.h"

namespace quintara::render::zpl {

struct Reader {
  Reader(std::string_view text, Session& session)
      : session(session), format(session), lexer(text) {}

  Session& session;
  Format format;
  Lexer lexer;
  char hexIndicator = 0;  // set by ^FH for the next field data
  bool hexUsed = false;   // field data has been read with it since
};

// One command as its handler reads it.
struct Command {
  const Token& token;
  std::string label;        // "^FO", "~DG": the prefix as ZPL's defaults spell it
  std::string_view params;  // trimmed
  Args args;                // `params` split at the delimiter

  std::string_view Arg(std::size_t i) const {
    return i < args.size() ? args[i] : std::string_view();
  }
  std::size_t start() const { return token.start; }
};

// Lists the command with its parameters.
void Traced(Reader& reader, const Command& command);

}  // namespace quintara::render::zpl
