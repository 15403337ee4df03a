/*
 * Carries out one framed TSPL line by looking its keyword up in a constant table and running the
 * row's handler against the label being composed. RunLine is the way in: it settles unknown
 * keywords first, then the kind that is not drawn, then asks the label whether the page may still
 * be drawn on, and only then calls the handler. Handlers keep no state of their own; size, origin,
 * mirror flag and code page live in the Label, so a setting acts on the lines that follow it. A
 * false result becomes a "malformed" note, and a command that gets through is traced.
 */
#include "tspl/tspl_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/text_args.h"
#include "tspl/tspl_files.h"

namespace quintara::render::tspl {
namespace {

// A length in inches, or with "mm" or "dot" after the number.
int SizeValue(Session& session, std::string_view arg) {
  const double value = Real(arg, 0);
  // The whole argument is upper-cased and searched, so the unit is found in either case and with
  // or without a space before it, as in "100 mm" or "100MM".
  const std::string unit = Upper(arg);
  if (unit.find("MM") != std::string::npos) return session.DotsFromMm(value);
  // Dots are already the target unit, so the cast just drops a fraction: 812.7 dot becomes 812.
  if (unit.find("DOT") != std::string::npos) return static_cast<int>(value);
  return session.DotsFromInches(value);
}

bool Size(Label& label, Session& session, const Line& l) {
  if (l.a.empty()) return false;
  // A missing height is passed as 0, which Label::Size takes as "keep the page's present height";
  // a width of zero or less is treated the same way.
  label.Size(SizeValue(session, l.a[0]), l.a.size() > 1 ? SizeValue(session, l.a[1]) : 0, l.start);
  return true;
}

bool Clear(Label& label, Session&, const Line& l) {
  label.Clear(l.start);
  return true;
}

bool Print(Label& label, Session&, const Line& l) {
  // A count below 1 is raised to 1, so PRINT 0 still prints one label. Both counts are widened to
  // 64 bits before they are multiplied, since two large int values would overflow an int product.
  // PRINT 2,3 gives 2 * 3 = 6 copies.
  const std::int64_t sets = l.a.empty() ? 1 : std::max(1, Number(l.a[0], 1)),
                     copies = l.a.size() < 2 ? 1 : std::max(1, Number(l.a[1], 1));
  label.Print(l.start, sets * copies);
  return true;
}

bool Reference(Label& label, Session&, const Line& l) {
  // Both numbers are required before either is stored, so a malformed REFERENCE leaves the old
  // origin whole. The origin is added when a shape is drawn, so what is already in the buffer does
  // not move.
  if (l.a.size() < 2) return false;
  label.referenceX = Number(l.a[0], 0);
  label.referenceY = Number(l.a[1], 0);
  return true;
}

bool Shift(Label& label, Session&, const Line& l) {
  if (l.a.empty()) return false;
  // The vertical shift is the last argument, whichever form is used: SHIFT 20 and SHIFT 5,20 both
  // set 20, and the 5 is not used.
  label.shiftY = Number(l.a.back(), 0);
  return true;
}

bool Direction(Label& label, Session&, const Line& l) {
  // The direction turns the label on the roll, not the picture on it;
  // the mirror flag mirrors it.
  label.page().mirror = l.a.size() > 1 && Number(l.a[1], 0) == 1;
  return true;
}

bool CodePage(Label& label, Session&, const Line& l) {
  // The name is taken from the unsplit argument text. It then becomes a character set name: 8859-1
  // gives ISO-8859-1 and 1252 gives CP1252. Other names pass through in upper case, and no name is
  // reported as malformed here.
  const std::string page = Upper(Unquote(l.args));
  std::string& codePage = label.page().codePage;
  if (page == "UTF-8" || page == "UTF8")
    codePage = "UTF-8";
  else if (page.rfind("8859-", 0) == 0)
    codePage = "ISO-" + page;
  else if (IsNumber(page))
    codePage = "CP" + page;
  else
    codePage = page;
  return true;
}

// BITMAP and DOWNLOAD carry binary payloads: the lexer frames and runs them.
constexpr auto kDraws = Kind::kDraws;
// Rows of this kind skip the page budget check. Their handler may be null, in which case RunLine
// does nothing but trace the line.
constexpr auto kSetting = Kind::kSetting;
// RunLine answers this kind before it looks at the handler, so a null handler here leads to a note
// and not to a trace.
constexpr auto kNotDrawn = Kind::kNotDrawn;
// clang-format off
constexpr std::array<Command, 60> kCommands = {{
    // The label and where it is drawn.
    {"SIZE", kSetting, Size},
    {"CLS", kSetting, Clear},
    {"PRINT", kSetting, Print},
    {"REFERENCE", kSetting, Reference},
    {"SHIFT", kSetting, Shift},
    {"DIRECTION", kSetting, Direction},
    {"CODEPAGE", kSetting, CodePage},
    // Drawing.
    {"BAR", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Bar(l.a); }},
    {"BOX", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Box(l.a); }},
    {"CIRCLE", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Circle(l.a); }},
    {"ELLIPSE", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Ellipse(l.a); }},
    {"DIAGONAL", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Diagonal(l.a); }},
    {"REVERSE", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Area(l.a, Ink::kInvert); }},
    {"ERASE", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Area(l.a, Ink::kWhite); }},
    {"TEXT", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Text(l.a, l.start); }},
    {"BLOCK", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Block(l.a, l.start); }},
    {"BARCODE", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Barcode(l.a, l.start); }},
    {"QRCODE", kDraws,
     [](Label& label, Session&, const Line& l) { return label.QrCode(l.a, l.start); }},
    {"PDF417", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Pdf417(l.a, l.start); }},
    {"DMATRIX", kDraws,
     [](Label& label, Session&, const Line& l) { return label.DataMatrix(l.a, l.start); }},
    {"PUTBMP", kDraws, PutBmp},
    {"PUTPCX", kDraws, PutPcx},
    {"AZTEC", kDraws,
     [](Label& label, Session&, const Line& l) { return label.Aztec(l.a, l.start); }},
    {"MAXICODE", kDraws,
     [](Label& label, Session&, const Line& l) { return label.MaxiCode(l.a, l.start); }},
    {"RSS", kDraws,
     [](Label& label, Session&, const Line& l) { return label.DataBar(l.a, l.start); }},
    // Drawing this renderer leaves out.
    {"PUTIMG", kNotDrawn, nullptr},
    // Settings, paper movement and the printer's own business: nothing drawn.
    {"GAP", kSetting, nullptr},
    {"BLINE", kSetting, nullptr},
    {"OFFSET", kSetting, nullptr},
    {"SPEED", kSetting, nullptr},
    {"DENSITY", kSetting, nullptr},
    {"SET", kSetting, nullptr},
    {"FORMFEED", kSetting, nullptr},
    {"HOME", kSetting, nullptr},
    {"FEED", kSetting, nullptr},
    {"BACKFEED", kSetting, nullptr},
    {"BACKUP", kSetting, nullptr},
    {"SELFTEST", kSetting, nullptr},
    {"AUTODETECT", kSetting, nullptr},
    {"GAPDETECT", kSetting, nullptr},
    {"BLINEDETECT", kSetting, nullptr},
    {"SOUND", kSetting, nullptr},
    {"CUT", kSetting, nullptr},
    {"LIMITFEED", kSetting, nullptr},
    {"INITIALPRINTER", kSetting, nullptr},
    {"EOP", kSetting, nullptr},
    {"KILL", kSetting, nullptr},
    {"MOVE", kSetting, nullptr},
    {"RUN", kSetting, nullptr},
    {"FILES", kSetting, nullptr},
    {"COUNTRY", kSetting, nullptr},
    {"DIGNOSTIC", kSetting, nullptr},
    {"OUT", kSetting, nullptr},
    {"GETSETTING", kSetting, nullptr},
    {"EOJ", kSetting, nullptr},
    {"DELAY", kSetting, nullptr},
    {"PEEL", kSetting, nullptr},
    {"NET", kSetting, nullptr},
    {"BT", kSetting, nullptr},
    {"WIFI", kSetting, nullptr},
}};
// clang-format on

}  // namespace

// Matches exactly, so the keyword must already be in upper case. The pointer refers to the
// constant table and stays valid for the whole run. Keep the array's size equal to its number of
// rows: a spare row would have an empty name and match an empty keyword.
const Command* FindCommand(std::string_view keyword) {
  for (const Command& command : kCommands)
    if (command.name == keyword) return &command;
  return nullptr;
}

void RunLine(Label& label, Session& session, const Line& line) {
  const Command* command = FindCommand(line.keyword);
  if (command == nullptr) {
    const std::string_view keyword = line.keyword;
    return session.Note(line.start,
                        keyword.empty() ? Excerpt(line.from.substr(0, 8)) : std::string(keyword),
                        "unknown command");
  }
  if (command->kind == Kind::kNotDrawn)
    return session.Note(line.start, line.keyword, "not drawn by this renderer");
  // The budget is asked before the handler runs, because the handler draws straight into the page.
  // A refused command ends here with neither a trace nor a "malformed" note.
  if (command->kind == Kind::kDraws && !label.MayDraw(line.start, line.keyword)) return;
  if (command->handler != nullptr && !command->handler(label, session, line))
    return session.Note(line.start, line.keyword, "malformed: " + Excerpt(line.args, 40));
  // Reached only when the handler succeeded or there was none, so a line is not both traced and
  // noted as malformed.
  session.Trace(line.start, line.keyword,
                [&] { return line.args.empty() ? std::string() : Excerpt(line.args, 60); });
}

}  // namespace quintara::render::tspl
