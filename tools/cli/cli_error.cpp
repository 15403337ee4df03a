/*
 * Builds the messages for failed commands and throws them as CliError, so control never returns to
 * the caller; the two functions that take a result code put it in the message and also in the
 * exception.
 */
#include "cli_error.h"

#include <quintara.h>

#include <cctype>

namespace cli {

std::string ResultClause(int code) {
  // A null text becomes "unknown result".
  const char* text = GetResultText(code);
  std::string clause = text != nullptr ? text : "unknown result";
  while (!clause.empty() && (clause.back() == '.' || clause.back() == ' ')) clause.pop_back();
  // Lower-case a leading capital unless it starts an acronym ("USB ...").
  if (clause.size() > 1 && std::isupper(static_cast<unsigned char>(clause[0])) &&
      !std::isupper(static_cast<unsigned char>(clause[1]))) {
    // "Write failed." would become "write failed"; the unsigned char casts matter because a
    // negative char is undefined behaviour for these functions.
    clause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(clause[0])));
  }
  return clause;
}

void FailPrinter(const std::string& what, int code) {
  throw CliError(kExitPrinter, what + ": " + ResultClause(code) + " (" + std::to_string(code) + ")",
                 code);
}

void FailBecause(const std::string& what, const std::string& why, int code,
                 const std::string& hint) {
  throw CliError(
      kExitPrinter,
      what + ": " + why + " (" + std::to_string(code) + ")" + (hint.empty() ? "" : "; " + hint),
      code);
}

void Fail(const std::string& message) {
  throw CliError(kExitPrinter, message);
}

void FailUsage(const std::string& message) {
  throw CliError(kExitUsage, message);
}

}  // namespace cli
