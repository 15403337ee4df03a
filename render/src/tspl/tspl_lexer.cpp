// TSPL's framing: a job is read line by line, each line run through the
// command table. BITMAP and DOWNLOAD carry raw bytes after their head,
// which are taken by count, not by line; ESC ! and ~! status requests are
// three bytes anywhere.
#include "tspl/tspl_interpreter.h"

#include <algorithm>

#include "core/text_args.h"
#include "tspl/tspl_commands.h"
#include "tspl/tspl_label.h"

namespace quintara::render {
namespace {

using tspl::Args;

class Reader {
 public:
  Reader(std::span<const std::uint8_t> job, Session& session)
      : text_(reinterpret_cast<const char*>(job.data()), job.size()),
        session_(session),
        label_(session) {}

  void Run() {
    while (at_ < text_.size()) Step();
    label_.Finish(text_.size(), cutShort_);
  }

 private:
  void Step();
  void BitmapCommand(std::size_t start);
  void Download(std::size_t start);

  std::string_view text_;
  Session& session_;
  tspl::Label label_;
  std::size_t at_ = 0;
  bool cutShort_ = false;  // the job ended inside a command
};

void Reader::Step() {
  const char c = text_[at_];
  if (c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0') {
    ++at_;
    return;
  }
  const std::size_t start = at_;
  // Status requests: ESC ! x and ~! x.
  if (const std::size_t length = StatusRequestLength(text_.substr(at_)); length > 0) {
    session_.Trace(start, c == 0x1B ? "ESC !" : "~!",
                   [&] { return "status request " + Excerpt(text_.substr(at_ + 2, length - 2)); });
    at_ += length;
    return;
  }
  std::size_t end = at_;
  while (end < text_.size() && text_[end] != ' ' && text_[end] != '\r' && text_[end] != '\n') ++end;
  const std::string keyword = Upper(text_.substr(at_, end - at_));
  if (keyword == "BITMAP") return BitmapCommand(start);
  if (keyword == "DOWNLOAD") return Download(start);
  std::size_t lineEnd = text_.find('\n', end);
  if (lineEnd == std::string_view::npos) lineEnd = text_.size();
  at_ = lineEnd + 1;
  const std::string_view args = Trim(text_.substr(end, lineEnd - end));
  const Args a = SplitArgs(args, ',', true);
  tspl::RunLine(label_, session_, {keyword, args, a, start, text_.substr(start)});
}

void Reader::BitmapCommand(std::size_t start) {
  // BITMAP x,y,bytes per row,rows,mode, then the raster.
  std::size_t p = at_ + 6;
  int commas = 0;
  while (p < text_.size() && commas < 5 && p - at_ < 80) {
    if (text_[p] == ',') ++commas;
    ++p;
  }
  if (commas < 5) {
    session_.Note(start, "BITMAP", "truncated or malformed head");
    at_ = p;
    return;
  }
  const Args a = SplitArgs(text_.substr(at_ + 6, p - 1 - (at_ + 6)), ',', false);
  const int bytesPerRow = std::clamp(Number(a[2], 0), 0, 1 << 16);
  const int rows = std::clamp(Number(a[3], 0), 0, 1 << 20);
  const std::size_t size = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(rows);
  const std::size_t left = text_.size() - p;
  // What arrived of the rows is drawn when the job ends inside them.
  const int whole = bytesPerRow <= 0 ? 0
                    : size <= left   ? rows
                                   : static_cast<int>(left / static_cast<std::size_t>(bytesPerRow));
  session_.AddImage(start, Number(a[0], 0), Number(a[1], 0),
                    reinterpret_cast<const std::uint8_t*>(text_.data() + p),
                    static_cast<std::size_t>(bytesPerRow), bytesPerRow * 8, whole, true);
  if (bytesPerRow > 0 && rows > 0 && label_.MayDraw(start, "BITMAP")) {
    label_.Raster(Number(a[0], 0), Number(a[1], 0), bytesPerRow, whole, Number(a[4], 0),
                  reinterpret_cast<const std::uint8_t*>(text_.data() + p));
  }
  if (size > left) {
    session_.Note(start, "BITMAP", "truncated: the job ends inside its raster");
    at_ = text_.size();
    cutShort_ = true;
    return;
  }
  session_.Trace(start, "BITMAP", [&] {
    return std::to_string(bytesPerRow * 8) + " x " + std::to_string(rows) + " at " +
           std::string(a[0]) + "," + std::string(a[1]) + ", mode " + std::string(a[4]);
  });
  at_ = p + size;
}

void Reader::Download(std::size_t start) {
  // DOWNLOAD [memory,]"NAME",SIZE, and SIZE bytes: a file for the printer,
  // kept for the pictures the job puts on its labels.
  std::size_t p = at_ + 8;
  std::size_t lastComma = std::string_view::npos, previousComma = std::string_view::npos;
  bool quoted = false;
  while (p < text_.size() && p - at_ < 300 && text_[p] != '\n') {
    if (text_[p] == '"') quoted = !quoted;
    if (!quoted && text_[p] == ',') {
      previousComma = lastComma;
      lastComma = p;
      if (previousComma != std::string_view::npos &&
          IsNumber(text_.substr(previousComma + 1, lastComma - previousComma - 1)))
        break;
    }
    ++p;
  }
  if (previousComma != std::string_view::npos && lastComma != std::string_view::npos &&
      IsNumber(text_.substr(previousComma + 1, lastComma - previousComma - 1))) {
    const auto size = static_cast<std::size_t>(
        std::max(0, Number(text_.substr(previousComma + 1, lastComma - previousComma - 1), 0)));
    const std::size_t data = lastComma + 1;
    const std::size_t length = std::min(size, text_.size() - data);
    session_.Trace(start, "DOWNLOAD", [&] {
      return Excerpt(text_.substr(at_ + 9, previousComma - at_ - 9)) + ", " + std::to_string(size) +
             " bytes stored in the printer";
    });
    if (length < size) {
      session_.Note(start, "DOWNLOAD", "truncated: the job ends inside the file");
      cutShort_ = true;
    } else {
      // The name is the last argument before the size (a memory may come first).
      const Args head = SplitArgs(text_.substr(at_ + 8, previousComma - at_ - 8), ',', true);
      label_.files.Store(Unquote(Trim(head.empty() ? std::string_view() : head.back())),
                         {reinterpret_cast<const std::uint8_t*>(text_.data() + data), length},
                         start, session_);
    }
    at_ = data + length;
    return;
  }
  // A program download runs to its EOP line; nothing in it is drawn here.
  const std::size_t eop = text_.find("EOP", at_);
  session_.Note(start, "DOWNLOAD", "stored program not run by this renderer");
  at_ = eop == std::string_view::npos ? text_.size() : eop + 3;
}

}  // namespace

void RenderTspl(std::span<const std::uint8_t> job, Session& session) {
  Reader reader(job, session);
  reader.Run();
}

}  // namespace quintara::render
