// How a command fails: an exception that carries the exit status and the
// message main prints, so every command reports failures the same way.
#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitPrinter = 1;  // a printer, port, file or network failure
inline constexpr int kExitUsage = 2;    // bad arguments

class CliError : public std::runtime_error {
 public:
  CliError(int exitCode, const std::string& message, int resultCode = 0)
      : std::runtime_error(message), exitCode_(exitCode), resultCode_(resultCode) {}
  int exitCode() const { return exitCode_; }
  // The library's result code behind the failure, 0 when there is none.
  int resultCode() const { return resultCode_; }

 private:
  int exitCode_;
  int resultCode_;
};

// GetResultText(code) as a clause: first letter in lower case, no final period.
std::string ResultClause(int code);

// "what: <result text> (code)", exit status 1.
[[noreturn]] void FailPrinter(const std::string& what, int code);
// "what: why (code)" and "; hint" when one is given, exit status 1: for a
// code whose result text covers several causes when the tool knows which
// one it was.
[[noreturn]] void FailBecause(const std::string& what, const std::string& why, int code,
                              const std::string& hint = {});
// A failure without a result code (exit status 1).
[[noreturn]] void Fail(const std::string& message);
// Bad usage (exit status 2).
[[noreturn]] void FailUsage(const std::string& message);

}  // namespace cli
