// CPCL's framing: a job is read line by line. A label opens with its "!"
// header (offset, resolutions, height, quantity) and prints at PRINT; each
// line inside it runs through the command table. Graphics take their rows
// by count after the head; ESC ! and ~! status requests are three bytes
// anywhere.
#include "cpcl/cpcl_interpreter.h"

#include "core/text_args.h"
#include "cpcl/cpcl_commands.h"
#include "cpcl/cpcl_label.h"
#include "languages/cpcl.h"

namespace quintara::render {
namespace {

class Reader {
 public:
  Reader(std::span<const std::uint8_t> job, Session& session)
      : text_(reinterpret_cast<const char*>(job.data()), job.size()),
        session_(session),
        lines_(text_),
        label_(session, lines_) {}

  void Run() {
    while (!lines_.done()) Step();
    label_.Finish(text_.size());
  }

 private:
  void Step();

  std::string_view text_;
  Session& session_;
  cpcl::Lines lines_;
  cpcl::Label label_;
};

void Reader::Step() {
  const std::size_t start = lines_.at();
  if (const std::size_t length = StatusRequestLength(text_.substr(start)); length > 0) {
    session_.Trace(start, text_[start] == '~' ? "~!" : "ESC !", [&] {
      return "status request " + Excerpt(text_.substr(start + 2, length - 2));
    });
    lines_.MoveTo(start + length);
    return;
  }
  if (text_[start] == '\r' || text_[start] == '\n') {
    lines_.MoveTo(start + 1);
    return;
  }
  // The keyword decides whether the line is read whole or its data by count.
  std::size_t k = start;
  while (k < text_.size() && (text_[k] == ' ' || text_[k] == '\t')) ++k;
  std::size_t kEnd = k;
  while (kEnd < text_.size() && text_[kEnd] != ' ' && text_[kEnd] != '\r' && text_[kEnd] != '\n')
    ++kEnd;
  const std::string keyword = Upper(text_.substr(k, kEnd - k));
  // Outside a label an image is only decoded, for Images.
  if (label_.inLabel || session_.collectingImages()) {
    if (const auto* graphics = languages::cpcl::FindGraphicsCommand(keyword))
      return label_.Graphics(graphics->vertical, graphics->hex, kEnd, start);
  }
  const std::string_view line = lines_.Next();
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty()) return;
  const cpcl::Tokens t = SplitArgs(trimmed, ' ', false);
  if (t[0] == "!") {
    if (t.size() > 1 && (Upper(t[1]) == "U1" || Upper(t[1]) == "U" || Upper(t[1]) == "UTILITIES"))
      return session_.Trace(start, "! U1", [&] { return Excerpt(trimmed, 60); });
    return label_.Header(t, start);
  }
  if (!label_.inLabel) {
    return session_.Note(start, keyword.empty() ? "line" : keyword,
                         "outside a label (no \"!\" header before it)");
  }
  cpcl::RunLine(label_, {keyword, trimmed, t, start});
}

}  // namespace

void RenderCpcl(std::span<const std::uint8_t> job, Session& session) {
  Reader reader(job, session);
  reader.Run();
}

}  // namespace quintara::render
