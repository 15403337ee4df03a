// Reads a TSPL job line by line. BITMAP and DOWNLOAD carry raw bytes after
// their head, which are taken by count, not by line; ESC ! and ~! status
// requests are three bytes anywhere.
#include "tspl/tspl_interpreter.h"

#include <algorithm>
#include <array>

#include "core/text_args.h"
#include "tspl/tspl_label.h"

namespace quintara::render {
namespace {

using tspl::Args;

// Commands that change settings or move the paper, and draw nothing.
constexpr std::array<std::string_view, 34> kSettings = {"GAP",
                                                        "BLINE",
                                                        "OFFSET",
                                                        "SPEED",
                                                        "DENSITY",
                                                        "SET",
                                                        "FORMFEED",
                                                        "HOME",
                                                        "FEED",
                                                        "BACKFEED",
                                                        "BACKUP",
                                                        "SELFTEST",
                                                        "AUTODETECT",
                                                        "GAPDETECT",
                                                        "BLINEDETECT",
                                                        "SOUND",
                                                        "CUT",
                                                        "LIMITFEED",
                                                        "INITIALPRINTER",
                                                        "EOP",
                                                        "KILL",
                                                        "MOVE",
                                                        "RUN",
                                                        "FILES",
                                                        "COUNTRY",
                                                        "DIGNOSTIC",
                                                        "OUT",
                                                        "GETSETTING",
                                                        "EOJ",
                                                        "DELAY",
                                                        "PEEL",
                                                        "NET",
                                                        "BT",
                                                        "WIFI"};
// Commands that draw, each within the page's budget.
constexpr std::array<std::string_view, 13> kDrawing = {
    "BAR",  "BOX",   "CIRCLE",  "ELLIPSE", "DIAGONAL", "REVERSE", "ERASE",
    "TEXT", "BLOCK", "BARCODE", "QRCODE",  "PDF417",   "DMATRIX"};
// Drawing commands this renderer does not draw.
constexpr std::array<std::string_view, 6> kNotDrawn = {"AZTEC",  "MAXICODE", "PUTBMP",
                                                       "PUTPCX", "PUTIMG",   "RSS"};

// Walks the job with one cursor, at_. Step frames a single item at the cursor, then either hands a
// text line to Line or lets BitmapCommand or Download consume a payload by its byte count. Each
// path must move at_ forward, or Run would not end. The label is a member, so size, origin and
// code page carry over from one label to the next within a job.
class Reader {
 public:
  // The job is viewed as characters, not copied, so its bytes must outlive the reader.
  Reader(std::span<const std::uint8_t> job, Session& session)
      : text_(reinterpret_cast<const char*>(job.data()), job.size()),
        session_(session),
        label_(session) {}

  void Run() {
    while (at_ < text_.size()) Step();
    // Runs after the last item, so that a label drawn but not yet printed is dealt with; cutShort_
    // tells it whether the job broke off inside a payload.
    label_.Finish(text_.size(), cutShort_);
  }

 private:
  void Step();
  void Line(std::string_view keyword, std::string_view args, std::size_t start);
  void BitmapCommand(std::size_t start);
  void Download(std::size_t start);
  int SizeValue(std::string_view arg) const;

  std::string_view text_;
  Session& session_;
  tspl::Label label_;
  // Offset of the next unread byte. It can end up one past the text's size after a last line
  // without a newline, which is why Run compares with < and not with !=.
  std::size_t at_ = 0;
  bool cutShort_ = false;  // the job ended inside a command
};

void Reader::Step() {
  const char c = text_[at_];
  // Separators are skipped one byte per step, so blank lines and zero padding between commands are
  // not looked up as keywords.
  if (c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0') {
    ++at_;
    return;
  }
  // Kept apart from at_, which moves on before the line is carried out; notes and traces need the
  // place where the command began.
  const std::size_t start = at_;
  // Status requests: ESC ! x and ~! x.
  if (const std::size_t length = StatusRequestLength(text_.substr(at_)); length > 0) {
    session_.Trace(start, c == 0x1B ? "ESC !" : "~!",
                   [&] { return "status request " + Excerpt(text_.substr(at_ + 2, length - 2)); });
    // Only the request's own bytes are consumed, with no search for a line end, so a command
    // directly behind it is read in the next step.
    at_ += length;
    return;
  }
  std::size_t end = at_;
  while (end < text_.size() && text_[end] != ' ' && text_[end] != '\r' && text_[end] != '\n') ++end;
  // Upper-casing here lets the comparisons below use plain equality while jobs may write keywords
  // in either case.
  const std::string keyword = Upper(text_.substr(at_, end - at_));
  // These two must branch off before the newline search: their payload is raw bytes, in which a
  // newline value is ordinary data and would cut the command short.
  if (keyword == "BITMAP") return BitmapCommand(start);
  if (keyword == "DOWNLOAD") return Download(start);
  std::size_t lineEnd = text_.find('\n', end);
  if (lineEnd == std::string_view::npos) lineEnd = text_.size();
  // The cursor is moved before the line is carried out, so each early return in Line leaves it
  // correctly placed.
  at_ = lineEnd + 1;
  Line(keyword, Trim(text_.substr(end, lineEnd - end)), start);
}

int Reader::SizeValue(std::string_view arg) const {
  // A length in inches, or with "mm" or "dot" after the number.
  const double value = Real(arg, 0);
  const std::string unit = Upper(arg);
  // The units are tested in the order mm, dot, and then inches as the default: "4" counts as four
  // inches, "4 mm" as four millimetres and "4 dot" as 4.
  if (unit.find("MM") != std::string::npos) return session_.DotsFromMm(value);
  if (unit.find("DOT") != std::string::npos) return static_cast<int>(value);
  return session_.DotsFromInches(value);
}

// Carries out one text line through a chain of keyword tests, each returning once it matches.
// Settings come first, then the budget check, then the shapes, and last the keywords that are
// merely recognised. A new drawing command belongs in kDrawing as well as in the chain, or it
// would bypass the budget.
void Reader::Line(std::string_view keyword, std::string_view args, std::size_t start) {
  const Args a = SplitArgs(args, ',', true);
  auto traced = [&] {
    session_.Trace(start, keyword,
                   [&] { return args.empty() ? std::string() : Excerpt(args, 60); });
  };
  auto malformed = [&] { session_.Note(start, keyword, "malformed: " + Excerpt(args, 40)); };
  // Turns a shape method's result into its report: true is traced, and false, meaning the
  // arguments do not make the command, is noted as malformed.
  auto draw = [&](bool ok) { ok ? traced() : malformed(); };
  if (keyword == "SIZE") {
    if (a.empty()) return malformed();
    // A height left out goes in as 0, and Label::Size then keeps the height the page has.
    label_.Size(SizeValue(a[0]), a.size() > 1 ? SizeValue(a[1]) : 0, start);
    return traced();
  }
  if (keyword == "CLS") {
    label_.Clear(start);
    return traced();
  }
  if (keyword == "PRINT") {
    label_.Print(start);
    return traced();
  }
  if (keyword == "REFERENCE") {
    if (a.size() < 2) return malformed();
    label_.referenceX = Number(a[0], 0);
    label_.referenceY = Number(a[1], 0);
    return traced();
  }
  if (keyword == "SHIFT") {
    if (a.empty()) return malformed();
    // Taking the last argument covers both forms: SHIFT 8 and SHIFT 3,8 each set a vertical shift
    // of 8.
    label_.shiftY = Number(a.back(), 0);
    return traced();
  }
  if (keyword == "DIRECTION") {
    // The direction turns the label on the roll, not the picture on it;
    // the mirror flag mirrors it.
    label_.page().mirror = a.size() > 1 && Number(a[1], 0) == 1;
    return traced();
  }
  if (keyword == "CODEPAGE") {
    // Uses the raw argument text, not the split list. For example, 850 becomes CP850 and 8859-2
    // becomes ISO-8859-2.
    const std::string page = Upper(Unquote(args));
    if (page == "UTF-8" || page == "UTF8")
      label_.page().codePage = "UTF-8";
    else if (page.rfind("8859-", 0) == 0)
      label_.page().codePage = "ISO-" + page;
    else if (IsNumber(page))
      label_.page().codePage = "CP" + page;
    else
      label_.page().codePage = page;
    return traced();
  }
  // The list test comes first so that MayDraw is asked only for drawing commands. Settings have
  // returned by now or fall through to the tables below, so a spent budget does not hold them
  // back.
  if (std::find(kDrawing.begin(), kDrawing.end(), keyword) != kDrawing.end() &&
      !label_.MayDraw(start, keyword))
    return;
  if (keyword == "BAR") return draw(label_.Bar(a));
  if (keyword == "BOX") return draw(label_.Box(a));
  if (keyword == "CIRCLE") return draw(label_.Circle(a));
  if (keyword == "ELLIPSE") return draw(label_.Ellipse(a));
  if (keyword == "DIAGONAL") return draw(label_.Diagonal(a));
  if (keyword == "REVERSE") return draw(label_.Area(a, Ink::kInvert));
  if (keyword == "ERASE") return draw(label_.Area(a, Ink::kWhite));
  if (keyword == "TEXT") return draw(label_.Text(a, start));
  if (keyword == "BLOCK") return draw(label_.Block(a, start));
  if (keyword == "BARCODE") return draw(label_.Barcode(a, start));
  if (keyword == "QRCODE") return draw(label_.QrCode(a, start));
  if (keyword == "PDF417") return draw(label_.Pdf417(a, start));
  if (keyword == "DMATRIX") return draw(label_.DataMatrix(a, start));
  // These keywords have no effect on the picture; the trace shows that they were recognised and
  // not overlooked.
  for (std::string_view s : kSettings)
    if (keyword == s) return traced();
  for (std::string_view s : kNotDrawn)
    if (keyword == s) return session_.Note(start, keyword, "not drawn by this renderer");
  // The note names the keyword, or quotes the first 8 bytes at the command's start if the keyword
  // is empty.
  session_.Note(start, keyword.empty() ? Excerpt(text_.substr(start, 8)) : std::string(keyword),
                "unknown command");
}

void Reader::BitmapCommand(std::size_t start) {
  // BITMAP x,y,bytes per row,rows,mode, then the raster.
  std::size_t p = at_ + 6;
  int commas = 0;
  // Stops just past the fifth comma, where the raster begins, or at 80 bytes counted from the
  // keyword, so a broken head cannot make the search run through the rest of the job. For "BITMAP
  // 10,20,2,3,0," p ends at at_ + 19.
  while (p < text_.size() && commas < 5 && p - at_ < 80) {
    if (text_[p] == ',') ++commas;
    ++p;
  }
  if (commas < 5) {
    session_.Note(start, "BITMAP", "truncated or malformed head");
    // Reading resumes after the bytes already searched, so the cursor still moves forward on a bad
    // head.
    at_ = p;
    return;
  }
  // The slice leaves out the keyword and the fifth comma. It therefore holds four commas, and the
  // indexes 0 to 4 used below rely on the five pieces between them.
  const Args a = SplitArgs(text_.substr(at_ + 6, p - 1 - (at_ + 6)), ',', false);
  // The clamps turn negative numbers into 0 and keep bytesPerRow * 8 within an int: at most 65536
  // * 8 = 524288.
  const int bytesPerRow = std::clamp(Number(a[2], 0), 0, 1 << 16);
  const int rows = std::clamp(Number(a[3], 0), 0, 1 << 20);
  // Multiplied as size_t because the clamped maxima give 2^16 * 2^20 = 2^36, more than a 32-bit
  // int holds.
  const std::size_t size = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(rows);
  const std::size_t left = text_.size() - p;
  // What arrived of the rows is drawn when the job ends inside them.
  const int whole = bytesPerRow <= 0 ? 0
                    : size <= left   ? rows
                                   : static_cast<int>(left / static_cast<std::size_t>(bytesPerRow));
  // The image is reported before the budget is asked, so it is listed even when the page may no
  // longer be drawn on. Its position is as the command gives it, without the origin and shift that
  // Raster adds.
  session_.AddImage(start, Number(a[0], 0), Number(a[1], 0),
                    reinterpret_cast<const std::uint8_t*>(text_.data() + p),
                    static_cast<std::size_t>(bytesPerRow), bytesPerRow * 8, whole, true);
  if (bytesPerRow > 0 && rows > 0 && label_.MayDraw(start, "BITMAP")) {
    label_.Raster(Number(a[0], 0), Number(a[1], 0), bytesPerRow, whole, Number(a[4], 0),
                  reinterpret_cast<const std::uint8_t*>(text_.data() + p));
  }
  // With 10 bytes a row, 100 rows and 255 bytes left, 25 whole rows have been drawn and the last 5
  // bytes are passed over. Moving the cursor to the end stops Run, and cutShort_ tells Finish why.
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
  // The raster is skipped by its declared size even when it was not drawn; otherwise its bytes
  // would be read as commands.
  at_ = p + size;
}

void Reader::Download(std::size_t start) {
  // DOWNLOAD [memory,]"NAME",SIZE, and SIZE bytes: a file for the printer.
  std::size_t p = at_ + 8;
  // The size is the number between two neighbouring commas, so the last two seen are remembered.
  // In DOWNLOAD F,"A.BMP",1234, the second comma closes the quoted name, which is no number; the
  // third closes 1234, and the search stops there.
  std::size_t lastComma = std::string_view::npos, previousComma = std::string_view::npos;
  bool quoted = false;
  // A head must fit on its line and within 300 bytes of the keyword; a search that ends without a
  // size leads to the stored program case below.
  while (p < text_.size() && p - at_ < 300 && text_[p] != '\n') {
    if (text_[p] == '"') quoted = !quoted;
    // Commas inside quotes belong to the name and do not count as separators.
    if (!quoted && text_[p] == ',') {
      previousComma = lastComma;
      lastComma = p;
      if (previousComma != std::string_view::npos &&
          IsNumber(text_.substr(previousComma + 1, lastComma - previousComma - 1)))
        break;
    }
    ++p;
  }
  // Tested again because the loop also ends at a newline, at the length limit or at the end of the
  // job, where the last two commas need not enclose a number.
  if (previousComma != std::string_view::npos && lastComma != std::string_view::npos &&
      IsNumber(text_.substr(previousComma + 1, lastComma - previousComma - 1))) {
    // Raising the number to at least 0 matters before the cast, since a negative value would
    // become a huge size_t.
    const auto size = static_cast<std::size_t>(
        std::max(0, Number(text_.substr(previousComma + 1, lastComma - previousComma - 1), 0)));
    const std::size_t data = lastComma + 1;
    // lastComma lies inside the text, so data is at most the text's size and the subtraction
    // cannot wrap.
    const std::size_t length = std::min(size, text_.size() - data);
    // Must run while at_ still marks the keyword. The offset 9 steps over DOWNLOAD and the one
    // separator byte that ended it, which also means previousComma is at least at_ + 9.
    session_.Trace(start, "DOWNLOAD", [&] {
      return Excerpt(text_.substr(at_ + 9, previousComma - at_ - 9)) + ", " + std::to_string(size) +
             " bytes stored in the printer";
    });
    if (length < size) {
      session_.Note(start, "DOWNLOAD", "truncated: the job ends inside the file");
      cutShort_ = true;
    }
    // Skips the file's bytes, so that nothing in them is taken for a command. If the file was cut
    // short this is the end of the text, and Run stops.
    at_ = data + length;
    return;
  }
  // A program download runs to its EOP line; nothing in it is drawn here.
  const std::size_t eop = text_.find("EOP", at_);
  session_.Note(start, "DOWNLOAD", "stored program not run by this renderer");
  // Without an EOP the rest of the job counts as the program and is skipped; otherwise reading
  // goes on right after those three letters.
  at_ = eop == std::string_view::npos ? text_.size() : eop + 3;
}

}  // namespace

// A new Reader is made for each call, so label settings do not carry over from one job to another.
void RenderTspl(std::span<const std::uint8_t> job, Session& session) {
  Reader reader(job, session);
  reader.Run();
}

}  // namespace quintara::render
