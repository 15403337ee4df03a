// Reads a CPCL job line by line: a label opens with its "!" header (offset,
// resolutions, height, quantity) and prints at PRINT. Text, barcodes and
// symbols, boxes, lines and inverse lines are drawn in the order they come;
// graphics take their rows by count after the head. Settings that shape the
// picture (SETMAG, SETBOLD, SETSP, UNDERLINE, CENTER/LEFT/RIGHT,
// BARCODE-TEXT) apply to the fields after them.
#include "cpcl/cpcl_interpreter.h"

#include <zint.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/barcode_field.h"
#include "core/symbols.h"
#include "core/text_args.h"
#include "languages/cpcl.h"

namespace quintara::render {
namespace {

// A font's character cell in dots at 203 dpi; TextField and Barcode pass it through Scaled and
// then multiply it by the chosen size.
struct Cell {
  int width, height;
};
// The resident fonts 0-7 at 203 dpi, size 0.
constexpr Cell kFonts[8] = {{8, 9},   {17, 48}, {12, 20}, {12, 20},
                            {20, 47}, {12, 24}, {14, 27}, {12, 24}};

// Settings that draw nothing.
constexpr std::array<std::string_view, 27> kSettings = {
    "CONTRAST",      "SPEED",       "PREFEED",   "POSTFEED",   "TONE",
    "JOURNAL",       "SETFF",       "FORM",      "COUNTRY",    "NO-PACE",
    "PACE",          "WAIT",        "BEEP",      "ON-FEED",    "ON-OUT-OF-PAPER",
    "SET-TOF",       "GAP-SENSE",   "BAR-SENSE", "PRESENT-AT", "TIMEOUT",
    "CUT",           "PARTIAL-CUT", "CUT-AT",    "LABEL",      "MULTIPLE",
    "SETLP-TIMEOUT", "UTILITIES"};

// The quarter turns clockwise of a text command, nothing for another
// keyword. T90 turns the text a quarter counter-clockwise.
std::optional<int> TextTurns(const std::string& keyword) {
  if (keyword == "T" || keyword == "TEXT") return 0;
  if (keyword == "T90" || keyword == "TEXT90" || keyword == "VT" || keyword == "VTEXT") return 3;
  if (keyword == "T180" || keyword == "TEXT180") return 2;
  if (keyword == "T270" || keyword == "TEXT270") return 1;
  return std::nullopt;
}

// The wide-to-narrow ratio of a CPCL ratio code: 0-4 give 1.5:1 to 3.5:1,
// 20-30 give 2.0:1 to 3.0:1.
double Ratio(int code) {
  // Code 2 gives 1.5 + 0.5 * 2 = 2.5, and code 25 gives 25 / 10 = 2.5 as well. Codes outside both
  // ranges fall to 2.0 below.
  if (code >= 0 && code <= 4) return 1.5 + 0.5 * code;
  if (code >= 20 && code <= 30) return code / 10.0;
  return 2.0;
}

// Holds the place in the job, the label being drawn and the settings in force. Run calls Step
// until the text is used up; Step takes one line, or a graphics command with its data, and hands
// it to Header, Label or Graphics. Commands with data lines of their own read on with NextLine,
// which moves at_ along, so the next Step starts behind them. The job's bytes are only viewed and
// must outlive the Reader.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> job, Session& session)
      : text_(reinterpret_cast<const char*>(job.data()), job.size()), session_(session) {}

  void Run() {
    while (at_ < text_.size()) Step();
    // After PRINT, ABORT or END no label is open and the end of the job needs no note. A label
    // still open is printed only when a graphics command ran out of data.
    if (!inLabel_) return;
    if (cutShort_) {
      // The job ended inside a command: the label is drawn as far as it goes.
      session_.Note(text_.size(), "end of job",
                    "the job ends inside a command: drawn as far as it goes");
      Print(text_.size());
      return;
    }
    session_.Note(text_.size(), "end of job", "a label without PRINT is not printed");
  }

 private:
  // The next line from at_ (without its line end), moving at_ past it.
  std::string_view NextLine() {
    // LF or CR LF ends a line; a CR elsewhere stays in it. A last line without an end sets at_ one
    // past the text, so the reading loops compare at_ with the size before they read on.
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    return line;
  }
  void Step();
  void Header(const std::vector<std::string_view>& t, std::size_t start);
  void Label(const std::string& keyword, std::string_view line,
             const std::vector<std::string_view>& t, std::size_t start);
  void Text(int turns, const std::vector<std::string_view>& t, std::string_view line,
            std::size_t start);
  // Draws `data` in the font, size and position of the text command `t`,
  // `down` dots below its y.
  void TextField(int turns, const std::vector<std::string_view>& t, std::string_view data, int down,
                 std::size_t start);
  // ML height, a text command, its lines, ENDML.
  void MultiLine(int height, std::size_t start);
  void Barcode(bool vertical, const std::vector<std::string_view>& t, std::size_t start);
  void Qr(bool vertical, const std::vector<std::string_view>& t, std::size_t start);
  void Pdf417(bool vertical, const std::vector<std::string_view>& t, std::size_t start);
  void Graphics(bool vertical, bool hex, std::size_t keywordEnd, std::size_t start);
  void Shape(const std::vector<std::string_view>& t, bool box, Ink ink);
  // Puts a field turned by quarter turns (counter-clockwise 90 is 3) with its
  // top-left corner, before turning, at (x, y), justified as set.
  void Place(const Bitmap& field, int turns, int x, int y, int anchorX = 0);
  // The same for a field of width x height dots drawn by `paint` (DrawSeen)
  // only where it lands on the label.
  template <class Paint>
  void PlaceSeen(int width, int height, int turns, int x, int y, Paint&& paint, int anchorX = 0);
  // A length in the label's units, in dots.
  int Units(int value) const {
    // The product is made in 64 bits and then clamped: with unit_ 2, 6,000,000 becomes 12,000,000
    // and is held at 10,000,000.
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{value} * unit_, -kMaxNumber, kMaxNumber));
  }
  int U(std::string_view v) const { return Units(Number(v, 0)); }
  // The label becomes a page (one past kMaxPages is only counted).
  void Print(std::size_t offset) {
    // A page that is not kept is emitted as an empty bitmap and costs no canvas. A kept one goes
    // through Canvas, so a label on which nothing was drawn still gets its page.
    if (!session_.PageKept()) return session_.EmitPage(Bitmap(), 0, offset);
    Bitmap& canvas = Canvas(offset);
    session_.EmitPage(canvas, canvas.height(), offset);
  }
  Bitmap& Canvas(std::size_t offset) {
    // The canvas is made at the first drawing or at PRINT, not in the header, so a PAGE-WIDTH that
    // comes before any drawing still shapes this label.
    if (canvas_.empty())
      canvas_ =
          session_.NewCanvas(width_ > 0 ? width_ : session_.media().labelWidth, height_, offset);
    return canvas_;
  }

  std::string_view text_;
  Session& session_;
  std::size_t at_ = 0;
  bool inLabel_ = false;
  Bitmap canvas_;
  // unit_ is the number of dots in one unit of the header's resolution, applied by Units. width_
  // is 0 until a PAGE-WIDTH comes, and 0 stands for the media's width.
  int offset_ = 0, unit_ = 1, height_ = 0, width_ = 0;
  int magW_ = 1, magH_ = 1, bold_ = 0, spacing_ = 0, leftMargin_ = 0;
  bool underline_ = false;
  int justify_ = 0, justifyEnd_ = 0;  // 0 left, 1 centre, 2 right; the range's end (0: the width)
  bool barcodeText_ = false;
  int barcodeTextFont_ = 7, barcodeTextSize_ = 0, barcodeTextOffset_ = 5;
  std::string codePage_;
  bool cutShort_ = false;  // the job ended inside a command
};

void Reader::Step() {
  const std::size_t start = at_;
  const std::size_t lineStart = at_;
  // Status requests are taken first since they end by their own length and not at a line end; the
  // text right behind one is read as a new command.
  if (const std::size_t length = StatusRequestLength(text_.substr(at_)); length > 0) {
    session_.Trace(start, text_[at_] == '~' ? "~!" : "ESC !",
                   [&] { return "status request " + Excerpt(text_.substr(at_ + 2, length - 2)); });
    at_ += length;
    return;
  }
  if (text_[at_] == '\r' || text_[at_] == '\n') {
    ++at_;
    return;
  }
  // The keyword decides whether the line is read whole or its data by count.
  std::size_t k = at_;
  while (k < text_.size() && (text_[k] == ' ' || text_[k] == '\t')) ++k;
  // Only the keyword is looked at here and at_ stays put: binary rows can hold LF bytes, so a
  // graphics command must not go through NextLine before its data has been counted off.
  std::size_t kEnd = k;
  while (kEnd < text_.size() && text_[kEnd] != ' ' && text_[kEnd] != '\r' && text_[kEnd] != '\n')
    ++kEnd;
  const std::string keyword = Upper(text_.substr(k, kEnd - k));
  // Outside a label an image is only decoded, for Images.
  if ((inLabel_ || session_.collectingImages()) &&
      (keyword == "COMPRESSED-GRAPHICS" || keyword == "CG" || keyword == "VCOMPRESSED-GRAPHICS" ||
       keyword == "VCG" || keyword == "EXPANDED-GRAPHICS" || keyword == "EG" ||
       keyword == "VEXPANDED-GRAPHICS" || keyword == "VEG")) {
    const bool vertical = keyword[0] == 'V';
    // The hex forms have an E as their first letter, or as the second after a V: EG has it at 0
    // and VEG at 1, while COMPRESSED-GRAPHICS has its first E at 5 and CG has none.
    const bool hex = keyword.find('E') == (vertical ? 1u : 0u);
    return Graphics(vertical, hex, kEnd, start);
  }
  const std::string_view line = NextLine();
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty()) return;
  const std::vector<std::string_view> t = SplitArgs(trimmed, ' ', false);
  if (t[0] == "!") {
    // These lines begin like a header but are only listed; they neither open nor close a label.
    if (t.size() > 1 && (Upper(t[1]) == "U1" || Upper(t[1]) == "U" || Upper(t[1]) == "UTILITIES"))
      return session_.Trace(start, "! U1", [&] { return Excerpt(trimmed, 60); });
    return Header(t, start);
  }
  if (!inLabel_) {
    return session_.Note(lineStart, keyword.empty() ? "line" : keyword,
                         "outside a label (no \"!\" header before it)");
  }
  Label(keyword, trimmed, t, start);
}

// Opens a label. Too few words leave everything as it was, so a label already open goes on.
// Otherwise the canvas is dropped and the magnification, boldness, spacing, margin, underline and
// justification fall back to their defaults, while width_ and codePage_ carry over from the label
// before. The vertical resolution and the quantity only show up in the trace.
void Reader::Header(const std::vector<std::string_view>& t, std::size_t start) {
  // ! offset hres vres height quantity
  if (t.size() < 6) return session_.Note(start, "!", "malformed label header");
  if (inLabel_)
    session_.Note(start, "!", "a new label before PRINT: the one before is not printed");
  inLabel_ = true;
  offset_ = Number(t[1], 0);
  const int resolution = std::clamp(Number(t[2], 200), 1, 1200);
  // Dots per unit, rounded and at least 1: a 203 dpi printer gives 1 for a resolution of 200
  // (1.015), 2 for 100 (2.03), and 1 for 600, where 0.34 rounds to 0. It has to be set before the
  // height, which Units multiplies by it.
  unit_ = std::max(1, static_cast<int>(std::lround(double(session_.media().dpi) / resolution)));
  height_ = Units(Number(t[4], 0));
  if (height_ <= 0) height_ = session_.media().labelHeight;
  canvas_ = Bitmap();
  magW_ = magH_ = 1;
  bold_ = spacing_ = leftMargin_ = 0;
  underline_ = false;
  justify_ = justifyEnd_ = 0;
  barcodeText_ = false;
  session_.Trace(start, "!", [&] {
    return "label: offset " + std::string(t[1]) + ", " + std::string(t[2]) + " x " +
           std::string(t[3]) + " dpi, height " + std::string(t[4]) + ", " + std::string(t[5]) +
           " copies";
  });
}

// Hands PlaceSeen a painter that copies from the finished bitmap: (px, py) is where the wanted
// part lies within the field, so a window of the part's own size is copied from that point.
void Reader::Place(const Bitmap& field, int turns, int x, int y, int anchorX) {
  PlaceSeen(
      field.width(), field.height(), turns, x, y,
      [&](Bitmap& part, std::int64_t px, std::int64_t py) {
        part.DrawPart(field, {px, py, px + part.width(), py + part.height()}, 0, 0, Put::kReplace);
      },
      anchorX);
}

// Works out the field's position along x, lets TurnedOrigin find the corner of the turned field,
// and has DrawSeen call `paint` for the part to be drawn. The position is summed in 64 bits, so
// far-off values do not overflow. Put::kOr adds the field's dark dots to those already on the
// canvas.
template <class Paint>
void Reader::PlaceSeen(int width, int height, int turns, int x, int y, Paint&& paint, int anchorX) {
  Bitmap& canvas = Canvas(0);
  std::int64_t at = std::int64_t{x} + offset_ + leftMargin_;
  // Only fields with an even number of turns, upright or upside down, are justified. With the end
  // at 400, `at` 20 and a width of 100 there are 380 dots of room: centre moves the field by 140
  // to 160, right by 280 to 300, where its right edge meets the end.
  if (justify_ != 0 && turns % 2 == 0) {
    const std::int64_t end = justifyEnd_ > 0 ? justifyEnd_ : canvas.width();
    const std::int64_t room = end - at;
    at += justify_ == 1 ? (room - width) / 2 : room - width;
  }
  std::int64_t left, top;
  TurnedOrigin(width, height, turns, anchorX, 0, at, y, left, top);
  DrawSeen(canvas, width, height, turns, left, top, Put::kOr, paint);
}

// Carries out one line of the open label. Each matching branch returns, so a keyword that matches
// none of them is noted as unknown at the end. Drawing commands ask MayDraw before they work;
// those with data lines ask once they are past the lines they must consume.
void Reader::Label(const std::string& keyword, std::string_view line,
                   const std::vector<std::string_view>& t, std::size_t start) {
  auto traced = [&] {
    session_.Trace(start, keyword, [&] {
      const std::string_view args = Trim(line.substr(std::min(line.size(), keyword.size())));
      return args.empty() ? std::string() : Excerpt(args, 60);
    });
  };
  auto arg = [&](std::size_t i, int fallback) {
    return i < t.size() ? Number(t[i], fallback) : fallback;
  };
  if (keyword == "PRINT") {
    Print(start);
    inLabel_ = false;
    return traced();
  }
  if (keyword == "ABORT" || keyword == "END") {
    inLabel_ = false;
    return traced();
  }
  if (const auto turns = TextTurns(keyword)) {
    if (!session_.MayDraw(start, keyword)) return;
    return Text(*turns, t, line, start);
  }
  if (keyword == "ML" || keyword == "MULTILINE") return MultiLine(Units(arg(1, 0)), start);
  if (keyword == "B" || keyword == "BARCODE" || keyword == "VB" || keyword == "VBARCODE") {
    const bool vertical = keyword[0] == 'V';
    const std::string type = t.size() > 1 ? Upper(t[1]) : "";
    // These two come before the budget check because their data lines must be consumed in any
    // case; unread, they would be run as commands of the label.
    if (type == "QR") return Qr(vertical, t, start);
    if (type == "PDF-417") return Pdf417(vertical, t, start);
    if (!session_.MayDraw(start, keyword)) return;
    return Barcode(vertical, t, start);
  }
  if (keyword == "BARCODE-TEXT" || keyword == "BT") {
    // Font, size and offset must all be there, and a shorter line switches the text off like OFF.
    // BT 7 0 5 chooses font 7, size 0 and a gap of 5.
    barcodeText_ = t.size() >= 4 && Upper(t[1]) != "OFF";
    if (barcodeText_) {
      barcodeTextFont_ = arg(1, 7);
      barcodeTextSize_ = arg(2, 0);
      barcodeTextOffset_ = arg(3, 5);
    }
    return traced();
  }
  if (keyword == "BOX" || keyword == "LINE" || keyword == "L" || keyword == "INVERSE-LINE" ||
      keyword == "IL") {
    if (!session_.MayDraw(start, keyword)) return;
    Shape(t, keyword == "BOX",
          keyword == "INVERSE-LINE" || keyword == "IL" ? Ink::kInvert : Ink::kBlack);
    return traced();
  }
  if (keyword == "SETMAG") {
    magW_ = std::clamp(arg(1, 1), 0, 16);
    magH_ = std::clamp(arg(2, 1), 0, 16);
    magW_ = std::max(1, magW_);
    magH_ = std::max(1, magH_);
    return traced();
  }
  if (keyword == "SETBOLD") {
    bold_ = std::clamp(arg(1, 0), 0, 5);
    return traced();
  }
  if (keyword == "SETSP") {
    spacing_ = std::clamp(arg(1, 0), 0, 255);
    return traced();
  }
  if (keyword == "UNDERLINE") {
    underline_ = t.size() > 1 && Upper(t[1]) == "ON";
    return traced();
  }
  if (keyword == "CENTER" || keyword == "LEFT" || keyword == "RIGHT") {
    justify_ = keyword == "CENTER" ? 1 : keyword == "RIGHT" ? 2 : 0;
    justifyEnd_ = Units(arg(1, 0));
    return traced();
  }
  if (keyword == "LMARGIN" || keyword == "LEFT-MARGIN") {
    leftMargin_ = Units(arg(1, 0));
    return traced();
  }
  if (keyword == "PAGE-WIDTH" || keyword == "PW") {
    // Kept at 1 or more, because Canvas takes 0 to mean that no width was set.
    width_ = std::max(1, Units(arg(1, 0)));
    if (!canvas_.empty())
      session_.Note(start, keyword, "width set after drawing: takes effect on the next label");
    return traced();
  }
  if (keyword == "ENCODING") {
    const std::string e = t.size() > 1 ? Upper(t[1]) : "";
    codePage_ = e == "UTF-8" ? "UTF-8" : e == "ASCII" ? "CP437" : e;
    return traced();
  }
  for (std::string_view s : kSettings)
    if (keyword == s) return traced();
  session_.Note(start, keyword, "unknown command");
}

void Reader::Text(int turns, const std::vector<std::string_view>& t, std::string_view line,
                  std::size_t start) {
  // T font size x y data: the data is the rest of the line after y.
  if (t.size() < 5) return session_.Note(start, std::string(t[0]), "malformed text command");
  // The data is cut from the line and not put together from the words of t, which have lost the
  // spaces between them. Five words are passed over and then a single space, so further spaces
  // belong to the data: "T 7 0 10 20  AB" draws a space and then AB.
  std::size_t pos = 0;
  for (int field = 0; field < 5; ++field) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
  }
  if (pos < line.size()) ++pos;  // the one space before the data
  const std::string_view data = line.substr(std::min(pos, line.size()));
  TextField(turns, t, data, 0, start);
  session_.Trace(start, std::string(t[0]), [&] {
    return "font " + std::string(t[1]) + " size " + std::string(t[2]) + " at " + std::string(t[3]) +
           "," + std::string(t[4]) + " " + Excerpt(data);
  });
}

void Reader::TextField(int turns, const std::vector<std::string_view>& t, std::string_view data,
                       int down, std::size_t start) {
  // The clamp keeps the index within kFonts, so font 9 is drawn as font 7.
  const int font = IsNumber(t[1]) ? std::clamp(Number(t[1], 0), 0, 7) : 0;
  if (!IsNumber(t[1]))
    session_.Note(start, std::string(t[0]), "font \"" + std::string(t[1]) + "\" drawn as font 0");
  const int size = std::clamp(Number(t[2], 0), 0, 7);
  // Size and magnification multiply: font 7 at size 1 under SETMAG 2 3, where Scaled leaves its 12
  // x 24 cell as it is, gives 12 * 2 * 2 = 48 by 24 * 3 * 2 = 144 dots.
  const int cellW = session_.Scaled(kFonts[font].width) * magW_ * (size + 1);
  const int cellH = session_.Scaled(kFonts[font].height) * magH_ * (size + 1);
  const std::u32string chars = session_.codePages().Decode(data, codePage_, "CP437");
  const Face face = bold_ > 0 ? Face::kMonoBold : Face::kMono;
  Fonts& fonts = session_.fonts();
  const LineSize line = fonts.CellsSize(chars, cellW, cellH, spacing_, face);
  // Bold is the line again a dot further right for each step, underline a
  // bar below the baseline: all cut to the line's box, and drawn only where
  // the line lands on the label.
  const int underlineTop = std::min(line.height - 1, line.baseline + 2),
            underlineRows = std::max(1, cellH / 16);
  PlaceSeen(line.width, line.height, turns, U(t[3]),
            static_cast<int>(
                std::clamp<std::int64_t>(std::int64_t{U(t[4])} + down, -kMaxNumber, kMaxNumber)),
            [&](Bitmap& part, std::int64_t px, std::int64_t py) {
              // SETBOLD 3 draws the line at 0, 1 and 2 dots to the right. 0 and 1 both draw it
              // once and differ only in the face.
              for (int b = 0; b < std::max(1, bold_); ++b)
                fonts.DrawCells(part, b - px, -py, chars, cellW, cellH, spacing_, face);
              if (underline_)
                part.FillRect(static_cast<int>(-px), static_cast<int>(underlineTop - py),
                              line.width, underlineRows);
            });
}

// `height` is the distance between lines in dots. The text command below ML supplies the turn,
// font, size and position, and TextField draws each line `lines * height` dots further down: from
// y 20 with a height of 47 the first three lie at 20, 67 and 114. The lines are not trimmed for
// drawing, so their leading spaces stay.
void Reader::MultiLine(int height, std::size_t start) {
  const std::string_view command = Trim(NextLine());
  const std::vector<std::string_view> t = SplitArgs(command, ' ', false);
  const auto turns = t.empty() ? std::nullopt : TextTurns(Upper(t[0]));
  if (!turns || t.size() < 5)
    session_.Note(start, "ML", "no text command after it: its lines are not drawn");
  bool drawing = turns && t.size() >= 5 && session_.MayDraw(start, "ML");
  std::int64_t lines = 0;
  // `drawing` stays false once it is false, but the loop reads on to ENDML so that the remaining
  // lines are not run as commands.
  while (at_ < text_.size()) {
    const std::string_view line = NextLine();
    if (Upper(Trim(line)) == "ENDML") break;
    // Each line is drawn only where it lands on the label; all are read.
    drawing = drawing && session_.KeepDrawing(start, "ML");
    if (drawing)
      TextField(*turns, t, line,
                static_cast<int>(std::clamp<std::int64_t>(lines * height, -kMaxNumber, kMaxNumber)),
                start);
    ++lines;
  }
  session_.Trace(start, "ML",
                 [&] { return std::to_string(lines) + " lines, " + Excerpt(command); });
}

void Reader::Barcode(bool vertical, const std::vector<std::string_view>& t, std::size_t start) {
  // B type width ratio height x y data
  const std::string name = vertical ? "VBARCODE" : "BARCODE";
  if (t.size() < 8) return session_.Note(start, name, "malformed barcode command");
  const std::string type = Upper(t[1]);
  const languages::cpcl::Barcode* found = languages::cpcl::FindBarcode(type);
  if (found == nullptr) return session_.Note(start, name, "symbology \"" + type + "\" not drawn");
  SymbolSpec wanted;
  wanted.symbology = found->zint;
  wanted.option2 = found->check;
  std::string data(t[7]);
  for (std::size_t i = 8; i < t.size(); ++i) {
    data += ' ';  // not `" " + std::string(...)`: a false GCC 12 -Wrestrict (bug 105329)
    data += t[i];
  }
  // Zint wants the add-on set apart by a plus sign: with addOn 2, 01234567890512 becomes
  // 012345678905+12. Data no longer than the add-on is left as it is.
  if (found->addOn > 0 && data.size() > static_cast<std::size_t>(found->addOn)) {
    const std::size_t n = data.size() - static_cast<std::size_t>(found->addOn);
    std::string joined(data, 0, n);
    joined.push_back('+');
    joined.append(data, n, std::string::npos);
    data = std::move(joined);
  }
  // GS1PARENS_MODE makes Zint read application identifiers in round brackets, as in (01), instead
  // of its usual square ones.
  if (wanted.symbology == BARCODE_GS1_128) wanted.inputMode = GS1_MODE | GS1PARENS_MODE;
  wanted.data = data;
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty())
    return session_.Note(start, name, "not drawn: " + error);
  BarcodeLook look;
  look.narrow = std::clamp(Number(t[2], 1), 1, kMaxModule) * unit_;
  // Rounded to whole dots: a narrow bar of 3 dots with ratio code 2 gives 3 * 2.5 = 7.5, drawn as
  // 8. The unit is already in look.narrow and must not be applied again.
  look.wide = static_cast<int>(std::lround(look.narrow * Ratio(Number(t[3], 1))));
  look.height = std::clamp(Number(t[4], 50), 1, kMaxPageHeight) * unit_;
  if (barcodeText_) {
    const int font = std::clamp(barcodeTextFont_, 0, 7);
    const int size = std::clamp(barcodeTextSize_, 0, 7) + 1;
    look.readable = Readable::kBelow;
    look.textCellWidth = session_.Scaled(kFonts[font].width) * size;
    look.textCellHeight = session_.Scaled(kFonts[font].height) * size;
    look.textGap = std::clamp(barcodeTextOffset_, 0, 1000);
  }
  const bool twoWidths = HasTwoWidths(wanted.symbology);
  const DrawnBarcode drawn = DrawBarcode(modules, twoWidths, look, session_.fonts());
  // A vertical barcode reads upwards from (x, y), its bottom left corner.
  Place(drawn.bitmap, vertical ? 3 : 0, U(t[5]), U(t[6]), drawn.barsLeft);
  session_.Trace(start, name, [&] {
    return type + " at " + std::string(t[5]) + "," + std::string(t[6]) + " " + Excerpt(data);
  });
}

void Reader::Qr(bool vertical, const std::vector<std::string_view>& t, std::size_t start) {
  // B QR x y M model U unit, then data lines ("MA,data") until ENDQR.
  const std::string name = vertical ? "VBARCODE QR" : "BARCODE QR";
  int unit = 6;
  // Options are looked for from the fifth word on, each with its value behind it: in "B QR 10 20 M
  // 2 U 4" the module size becomes 4.
  for (std::size_t i = 4; i + 1 < t.size(); ++i)
    if (Upper(t[i]) == "U") unit = Number(t[i + 1], 6);
  std::string data;
  char level = 'M';
  bool first = true;
  while (at_ < text_.size()) {
    const std::string_view line = NextLine();
    if (Upper(Trim(line)) == "ENDQR") break;
    std::string_view d = line;
    const std::size_t comma = d.find(',');
    // What stands before an early comma is not data: a first line "HA,123" sets level H and adds
    // 123. Only the first line can set the level.
    if (comma != std::string_view::npos && comma <= 3) {
      if (first && comma >= 1)
        level = static_cast<char>(std::toupper(static_cast<unsigned char>(d[0])));
      d = d.substr(comma + 1);
    }
    data.append(d);
    first = false;
  }
  if (!session_.MayDraw(start, name)) return;
  SymbolSpec wanted;
  wanted.symbology = BARCODE_QRCODE;
  wanted.data = data;
  // Zint numbers the levels L, M, Q and H from 1 to 4; a letter other than these gives 2, which is
  // M.
  wanted.option1 = level == 'L' ? 1 : level == 'Q' ? 3 : level == 'H' ? 4 : 2;
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty())
    return session_.Note(start, name, "not drawn: " + error);
  const int module = std::clamp(unit, 1, 32) * unit_;
  const Bitmap symbol = DrawMatrix(modules, module, module);
  Bitmap& canvas = Canvas(start);
  const int x = t.size() > 2 ? U(t[2]) : 0, y = t.size() > 3 ? U(t[3]) : 0;
  if (vertical)
    DrawTurned(canvas, symbol, 3, 0, 0, x + offset_, y);
  else
    canvas.Draw(symbol, x + offset_ + leftMargin_, y);
  session_.Trace(start, name, [&] {
    return "at " + std::to_string(x) + "," + std::to_string(y) + " " + Excerpt(data);
  });
}

void Reader::Pdf417(bool vertical, const std::vector<std::string_view>& t, std::size_t start) {
  // B PDF-417 x y XD n YD n C n S n, then the data until ENDPDF.
  const std::string name = vertical ? "VBARCODE PDF-417" : "BARCODE PDF-417";
  int xd = 2, yd = 6, columns = 0, security = -1;
  // The options may come in any order after x and y. A key that ends the line without a value is
  // passed over and its default stays.
  for (std::size_t i = 4; i + 1 < t.size(); ++i) {
    const std::string key = Upper(t[i]);
    if (key == "XD") xd = Number(t[i + 1], 2);
    if (key == "YD") yd = Number(t[i + 1], 6);
    if (key == "C") columns = Number(t[i + 1], 0);
    if (key == "S") security = Number(t[i + 1], -1);
  }
  std::string data;
  while (at_ < text_.size()) {
    const std::string_view line = NextLine();
    if (Upper(Trim(line)) == "ENDPDF") break;
    if (!data.empty()) data += "\r\n";
    data.append(line);
  }
  if (!session_.MayDraw(start, name)) return;
  SymbolSpec wanted;
  wanted.symbology = BARCODE_PDF417;
  wanted.data = data;
  // -1 leaves the security level to Zint, and 0 columns leaves their number to it, so a negative
  // column count, clamped to 0, means automatic too.
  wanted.option1 = security >= 0 ? std::clamp(security, 0, 8) : -1;
  wanted.option2 = std::clamp(columns, 0, 30);
  Modules modules;
  if (std::string error = Encode(wanted, modules); !error.empty())
    return session_.Note(start, name, "not drawn: " + error);
  const Bitmap symbol = DrawMatrix(modules, std::clamp(xd, 1, kMaxModule) * unit_,
                                   std::clamp(yd, 1, kMaxModule) * unit_);
  Bitmap& canvas = Canvas(start);
  const int x = t.size() > 2 ? U(t[2]) : 0, y = t.size() > 3 ? U(t[3]) : 0;
  if (vertical)
    DrawTurned(canvas, symbol, 3, 0, 0, x + offset_, y);
  else
    canvas.Draw(symbol, x + offset_ + leftMargin_, y);
  session_.Trace(start, name, [&] {
    return "at " + std::to_string(x) + "," + std::to_string(y) + " " + Excerpt(data);
  });
}

// Reads from keywordEnd on in the text itself and moves at_ past the data only when done. Outside
// a label the rows are still decoded and passed to AddImage, but not drawn. The head "CG 2 3 10 20
// " is followed by 6 bytes, "EG 2 3 10 20 " by 12 hex digits.
void Reader::Graphics(bool vertical, bool hex, std::size_t keywordEnd, std::size_t start) {
  // CG width-in-bytes height x y data: four numbers, one space, the rows.
  std::size_t p = keywordEnd;
  int numbers[4] = {0, 0, 0, 0};
  for (int& n : numbers) {
    while (p < text_.size() && text_[p] == ' ') ++p;
    const std::size_t s = p;
    while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9' && p - s < 9) ++p;
    if (p == s) {
      session_.Note(start, "COMPRESSED-GRAPHICS", "malformed head");
      NextLine();
      return;
    }
    n = Number(text_.substr(s, p - s), 0);
  }
  if (p < text_.size() && text_[p] == ' ') ++p;
  const int bytesPerRow = std::clamp(numbers[0], 0, kMaxPageWidth / 8 * 2);
  const int rows = std::clamp(numbers[1], 0, kMaxPageHeight);
  const std::size_t size = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(rows);
  std::vector<std::uint8_t> raster;
  std::size_t used;
  if (hex) {
    raster.reserve(std::min(size, (text_.size() - std::min(p, text_.size())) / 2));
    std::size_t q = p;
    auto value = [](char c) {
      return c >= '0' && c <= '9'   ? c - '0'
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                    : -1;
    };
    while (raster.size() < size && q + 1 < text_.size() && value(text_[q]) >= 0 &&
           value(text_[q + 1]) >= 0) {
      raster.push_back(static_cast<std::uint8_t>(value(text_[q]) * 16 + value(text_[q + 1])));
      q += 2;
    }
    used = q - p;
  } else {
    const std::size_t n = std::min(size, text_.size() - std::min(p, text_.size()));
    raster.assign(text_.begin() + static_cast<std::ptrdiff_t>(p),
                  text_.begin() + static_cast<std::ptrdiff_t>(p + n));
    used = n;
  }
  const std::string name =
      std::string(vertical ? "V" : "") + (hex ? "EXPANDED-GRAPHICS" : "COMPRESSED-GRAPHICS");
  if (raster.size() < size) {
    session_.Note(start, name, "graphics data shorter than its size");
    // Binary rows are short only at the end of the job, and Run then prints the open label as it
    // stands; hex rows can stop early in mid-job, where more commands may follow.
    cutShort_ = !hex;
  }
  const int whole =
      bytesPerRow > 0 ? static_cast<int>(raster.size() / static_cast<std::size_t>(bytesPerRow)) : 0;
  session_.AddImage(start, Units(numbers[2]), Units(numbers[3]), raster.data(),
                    static_cast<std::size_t>(bytesPerRow), bytesPerRow * 8, whole);
  if (whole > 0 && inLabel_ && session_.MayDraw(start, name)) {
    Bitmap image(bytesPerRow * 8, whole);
    image.DrawRows(raster.data(), static_cast<std::size_t>(bytesPerRow), bytesPerRow * 8, whole, 0,
                   0, Put::kReplace);
    Bitmap& canvas = Canvas(start);
    if (vertical)
      DrawTurned(canvas, image, 3, 0, 0, Units(numbers[2]) + offset_, Units(numbers[3]));
    else
      canvas.Draw(image, Units(numbers[2]) + offset_ + leftMargin_, Units(numbers[3]));
  }
  session_.Trace(start, name, [&] {
    return std::to_string(bytesPerRow * 8) + " x " + std::to_string(rows) + " at " +
           std::to_string(numbers[2]) + "," + std::to_string(numbers[3]);
  });
  at_ = std::min(text_.size(), p + used);
  // The rest of the line (its CR LF) ends the command.
  NextLine();
}

// Takes two points and a thickness. Both ends count as part of the shape, so 10 to 109 is 100
// dots, and a box may name its corners in any order. When the two points are the same, the
// horizontal case applies: one dot wide and w high.
void Reader::Shape(const std::vector<std::string_view>& t, bool box, Ink ink) {
  if (t.size() < 6) return session_.Note(at_, std::string(t[0]), "malformed");
  Bitmap& canvas = Canvas(0);
  const int x0 = U(t[1]) + offset_ + leftMargin_, y0 = U(t[2]),
            x1 = U(t[3]) + offset_ + leftMargin_, y1 = U(t[4]);
  const int w = std::clamp(Number(t[5], 1), 1, kMaxPageHeight) * unit_;
  if (box) {
    canvas.Frame(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1,
                 w, 0, ink);
  } else if (y0 == y1) {
    // A horizontal line is `w` dots thick downwards from its y, a vertical
    // one rightwards from its x.
    canvas.FillRect(std::min(x0, x1), y0, std::abs(x1 - x0) + 1, w, ink);
  } else if (x0 == x1) {
    canvas.FillRect(x0, std::min(y0, y1), w, std::abs(y1 - y0) + 1, ink);
  } else {
    canvas.Line(x0, y0, x1, y1, w, ink);
  }
}

}  // namespace

// The Reader lives only for this call, so its settings do not pass from one job to the next.
void RenderCpcl(std::span<const std::uint8_t> job, Session& session) {
  Reader reader(job, session);
  reader.Run();
}

}  // namespace quintara::render
