// A CPCL label being composed: the job's lines (some commands read lines
// of their own or bytes by count), the page from the "!" header to PRINT,
// the settings that shape the fields after them (SETMAG, SETBOLD, SETSP,
// UNDERLINE, CENTER/LEFT/RIGHT, LMARGIN, BARCODE-TEXT), and the fields.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bitmap.h"
#include "core/label_page.h"
#include "core/session.h"
#include "core/text_args.h"

namespace quintara::render::cpcl {

using Tokens = std::vector<std::string_view>;

struct Cell {
  int width, height;
};
// The resident fonts 0-7 at 203 dpi, size 0.
inline constexpr Cell kFonts[8] = {{8, 9},   {17, 48}, {12, 20}, {12, 20},
                                   {20, 47}, {12, 24}, {14, 27}, {12, 24}};

// The job as lines, read from a position that moves on.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  std::string_view text() const { return text_; }
  std::size_t at() const { return at_; }
  bool done() const { return at_ >= text_.size(); }
  void MoveTo(std::size_t at) { at_ = at; }
  // The next line from at() (without its line end), moving past it.
  std::string_view Next() {
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    return line;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

struct Label {
  Label(Session& s, Lines& l) : session(s), lines(l), page(s, "CP437", "ENCODING UTF-8") {}

  Session& session;
  Lines& lines;
  LabelPage page;    // its code page is ENCODING's
  int quantity = 1;  // the header's copies
  bool inLabel = false;
  bool cutShort = false;  // the job ended inside a command
  int offset = 0, unit = 1, width = 0;
  int magW = 1, magH = 1, bold = 0, spacing = 0, leftMargin = 0;
  bool underline = false;
  int justify = 0, justifyEnd = 0;  // 0 left, 1 centre, 2 right; the range's end (0: the width)
  bool barcodeText = false;
  int barcodeTextFont = 7, barcodeTextSize = 0, barcodeTextOffset = 5;

  // A length in the label's units, in dots.
  int Units(int value) const {
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{value} * unit, -kMaxNumber, kMaxNumber));
  }
  int U(std::string_view v) const;

  // ! offset hres vres height quantity: a new label.
  void Header(const Tokens& t, std::size_t start);
  // The label becomes a page for each copy its header asked for (one past
  // kMaxPages is only counted).
  void Print(std::size_t offset);
  // End of the job: a label still open is noted, and drawn as far as it
  // goes when the job ended inside a command.
  void Finish(std::size_t offset);

  // Puts a field turned by quarter turns (counter-clockwise 90 is 3) with its
  // top-left corner, before turning, at (x, y), justified as set.
  void Place(const Bitmap& field, int turns, int x, int y, int anchorX = 0);
  // The same for a field of width x height dots drawn by `paint` (DrawSeen)
  // only where it lands on the label.
  template <class Paint>
  void PlaceSeen(int fieldWidth, int fieldHeight, int turns, int x, int y, Paint&& paint,
                 int anchorX = 0) {
    std::int64_t at = std::int64_t{x} + offset + leftMargin;
    if (justify != 0 && turns % 2 == 0) {
      const std::int64_t end = justifyEnd > 0 ? justifyEnd : page.Canvas(0).width();
      const std::int64_t room = end - at;
      at += justify == 1 ? (room - fieldWidth) / 2 : room - fieldWidth;
    }
    page.PlaceSeen(0, fieldWidth, fieldHeight, turns, anchorX, 0, at, y, Put::kOr, paint);
  }
  // A symbol or image at (x, y) (before the label's offset), drawn upwards
  // from there when `vertical`; the left margin moves only what is across.
  void PlaceUpright(const Bitmap& field, bool vertical, int x, int y, std::size_t at);

  // ---- Fields (cpcl_text.cpp, cpcl_symbols.cpp, cpcl_graphics.cpp) ----
  // T font size x y data: the data is the rest of the line after y.
  void Text(int turns, const Tokens& t, std::string_view line, std::size_t start);
  // Draws `data` in the font, size and position of the text command `t`,
  // `down` dots below its y.
  void TextField(int turns, const Tokens& t, std::string_view data, int down, std::size_t start);
  // ML height, a text command, its lines, ENDML.
  void MultiLine(int height, std::size_t start);
  void Barcode(bool vertical, const Tokens& t, std::size_t start);
  void Qr(bool vertical, const Tokens& t, std::size_t start);
  void Pdf417(bool vertical, const Tokens& t, std::size_t start);
  // A graphics command whose keyword ends at `keywordEnd`: its head and
  // rows, read by count.
  void Graphics(bool vertical, bool hex, std::size_t keywordEnd, std::size_t start);
  void Shape(const Tokens& t, bool box, Ink ink);
};

// The quarter turns clockwise of a text command, -1 for another keyword.
int TextTurns(std::string_view keyword);

}  // namespace quintara::render::cpcl
