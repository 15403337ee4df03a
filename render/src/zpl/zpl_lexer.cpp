/*
 * Splits the job into tokens by moving one cursor forward through the text. Each Next call skips
 * to the next prefix, reads the name, and picks the framing that decides where the parameters end,
 * leaving the cursor there for the following call. Changes of caret, tilde or delimiter apply at
 * once, so commands must be read in job order. Parameters are views into the job's text, which
 * must outlive the tokens.
 */
#include "zpl/zpl_lexer.h"

#include <algorithm>
#include <cctype>

#include "core/text_args.h"

namespace quintara::render::zpl {
namespace {

char UpperChar(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// ^GF's head is four short numbers and a letter: a head that runs longer
// is not one.
constexpr std::size_t kMaxGraphicHead = 64;

}  // namespace

std::string_view Lexer::ParamsFrom(std::size_t from) {
  std::size_t end = from;
  while (end < text_.size() && !IsPrefix(text_[end])) ++end;
  at_ = end;
  return text_.substr(from, end - from);
}

std::string_view Lexer::ToCaretFrom(std::size_t from) {
  // With no caret left, find returns npos and the minimum turns that into the end of the job.
  const std::size_t end = std::min(text_.find(caret_, from), text_.size());
  at_ = end;
  return text_.substr(from, end - from);
}

bool Lexer::Next(Token& token) {
  if (at_ >= text_.size()) return false;
  const std::size_t start = text_.find_first_of(std::string{caret_, tilde_}, at_);
  if (start == std::string_view::npos) {
    at_ = text_.size();
    return false;
  }
  // The caller may pass the same token again, so the reset keeps the last command's framing,
  // parameters and graphic head out of this one.
  token = Token{};
  token.start = start;
  token.prefix = text_[start];
  token.caret = token.prefix == caret_;
  token.tilde = token.prefix == tilde_;
  // Tested before the length check below because ^A is complete in two characters: a job ending in
  // ^A gives empty parameters, not a truncated command.
  if (start + 1 < text_.size() && token.caret && UpperChar(text_[start + 1]) == 'A') {
    // ^A is followed by its font's letter, which opens the parameters.
    token.name.assign(1, 'A');
    token.params = ParamsFrom(start + 2);
    return true;
  }
  if (start + 2 >= text_.size()) {
    token.framing = Framing::kTruncated;
    token.spelled = text_.substr(start);
    at_ = text_.size();
    return true;
  }
  token.name = {UpperChar(text_[start + 1]), UpperChar(text_[start + 2])};
  const std::size_t paramsStart = start + 3;
  const std::string_view name = token.name;
  if (token.caret && name == "GF") {
    GraphicField(token, paramsStart);
    return true;
  }
  if (name == "CC" || name == "CT" || name == "CD") {
    // The new character is the one parameter, whatever it is; without one
    // the job is over.
    if (paramsStart >= text_.size()) {
      at_ = text_.size();
      return false;
    }
    const char c = text_[paramsStart];
    (name == "CC" ? caret_ : name == "CT" ? tilde_ : delimiter_) = c;
    token.framing = Framing::kPrefixChange;
    token.params = text_.substr(paramsStart, 1);
    at_ = paramsStart + 1;
    return true;
  }
  // ^BX names its escape character among its parameters, often the tilde
  // itself.
  if (token.caret &&
      (name == "FD" || name == "FV" || name == "SN" || name == "FX" || name == "BX")) {
    token.framing = Framing::kToCaret;
    token.params = ToCaretFrom(paramsStart);
    return true;
  }
  token.params = ParamsFrom(paramsStart);
  return true;
}

void Lexer::GraphicField(Token& token, std::size_t paramsStart) {
  token.framing = Framing::kGraphicField;
  std::size_t p = paramsStart;
  int delimiters = 0;
  // Stops just past the fourth delimiter; a prefix, the job's end or 64 characters without it
  // leave the head incomplete.
  while (p < text_.size() && delimiters < 4 && p - paramsStart < kMaxGraphicHead &&
         !IsPrefix(text_[p])) {
    if (text_[p] == delimiter_) ++delimiters;
    ++p;
  }
  GraphicHead& head = token.graphic;
  if (delimiters < 4) {
    at_ = p;
    return;
  }
  head.complete = true;
  auto a = SplitArgs(text_.substr(paramsStart, p - 1 - paramsStart), delimiter_, false);
  // A space delimiter drops empty parameters.
  a.resize(4);
  head.format = a[0].empty() ? 'A' : UpperChar(a[0][0]);
  const long dataBytes = std::max(0, Number(a[1], 0));
  head.totalBytes = std::max(0, Number(a[2], 0));
  head.bytesPerRow = Number(a[3], 0);
  if (head.format == 'B' || head.format == 'C') {
    // Binary data may contain caret or tilde bytes, so it is taken by count: 100 bytes asked with
    // 40 left takes 40 and marks the cut.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(dataBytes), text_.size() - p);
    token.params = text_.substr(p, n);
    at_ = p + n;
    if (n < static_cast<std::size_t>(dataBytes)) {
      head.cut = true;
      cutShort_ = true;
    }
    return;
  }
  // Any other format ignores the byte count, and its data ends at the next prefix.
  token.params = ParamsFrom(p);
}

}  // namespace quintara::render::zpl
