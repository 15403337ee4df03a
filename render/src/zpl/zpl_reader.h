// What the command handlers share while a ZPL job is read: the session,
// the label format being composed, the lexer (for the delimiter in force)
// and the ^FH hex indicator.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "zpl/zpl_format.h"
#include "zpl/zpl_lexer.h"

namespace quintara::render::zpl {

// Formats stored by ^DF, by name, as the commands ^XF reads again (views
// into the job, which outlives the render's reading of it).
struct StoredFormats {
  std::map<std::string, std::vector<Token>> formats;
  std::size_t commands = 0;  // in all the formats kept
  // The format being stored: its name and commands so far, and whether it
  // has been cut short.
  bool storing = false, cut = false;
  std::string name;
  std::vector<Token> pending;
  std::size_t storingAt = 0;  // its ^DF
  std::string recall;         // ^XF's format, recalled at the end of the format being read
  std::size_t recallAt = 0;
};

struct Reader {
  Reader(std::string_view text, Session& session)
      : session(session), format(session), lexer(text) {}

  Session& session;
  Format format;
  Lexer lexer;
  char hexIndicator = 0;  // set by ^FH for the next field data
  bool hexUsed = false;   // field data has been read with it since
  StoredFormats stored;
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

// Reads one command of the job, or of a stored format read again.
void Read(Reader& reader, const Token& token);

// ---- Stored formats (zpl_stored_formats.cpp) ----
// While a format is stored, takes its commands (true) instead of reading
// them.
bool Store(Reader& reader, const Token& token);
// At ^XZ: keeps the format stored, or draws the format recalled with the
// fields the format being ended filled in.
void EndStoredFormat(Reader& reader);

}  // namespace quintara::render::zpl
