// ZPL's framing: where each command of a job starts and ends. A command is
// the caret (or tilde) and two letters (^A and its font letter), and its
// parameters run to the next caret or tilde; field data (^FD, ^FV, ^SN) and
// comments (^FX) run to the next caret only, as do ^BX's parameters, and
// ^GF binary data is taken by count. ^CC, ^CT and ^CD change the caret, the
// tilde and the delimiter for the rest of the job.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quintara::render::zpl {

enum class Framing {
  kParams,        // parameters to the next caret or tilde
  kToCaret,       // field data, a comment or ^BX's parameters: to the next caret
  kGraphicField,  // ^GF: its head, then its data
  kPrefixChange,  // ^CC, ^CT, ^CD: the new character, already in force
  kTruncated,     // the job ends inside the command's name
};

// ^GF's head: format, data bytes, total bytes, bytes per row.
struct GraphicHead {
  bool complete = false;  // all four parameters were there
  char format = 'A';      // A(SCII hex), B(inary), C(ompressed binary)
  long totalBytes = 0;
  int bytesPerRow = 0;
  bool cut = false;  // the job ends inside its binary data
};

struct Token {
  Framing framing = Framing::kParams;
  std::size_t start = 0;     // offset of the prefix
  char prefix = '^';         // the prefix as the job spells it
  bool caret = false;        // the prefix is the caret in force
  bool tilde = false;        // the prefix is the tilde in force (both, when they are one character)
  std::string name;          // upper case: "FO", "A"
  std::string_view spelled;  // kTruncated: the command as far as the job goes
  // The parameters as they stand: field data, ^GF's data, the character
  // that ^CC, ^CT or ^CD set.
  std::string_view params;
  GraphicHead graphic;
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // The next command into `token`; false at the end of the job.
  bool Next(Token& token);

  char delimiter() const { return delimiter_; }
  // The job ended inside a command's parameters or data.
  bool cutShort() const { return cutShort_; }

 private:
  bool IsPrefix(char c) const { return c == caret_ || c == tilde_; }
  // From `from` to the next caret or tilde.
  std::string_view ParamsFrom(std::size_t from);
  // From `from` to the next caret.
  std::string_view ToCaretFrom(std::size_t from);
  void GraphicField(Token& token, std::size_t paramsStart);

  std::string_view text_;
  std::size_t at_ = 0;
  char caret_ = '^', tilde_ = '~', delimiter_ = ',';
  bool cutShort_ = false;
};

}  // namespace quintara::render::zpl
