// The commands that move the paper and the print position: line feeds and
// spacing, positions and margins, page mode and its area, cuts.
#include <algorithm>

#include "escpos/escpos_command_table.h"

namespace quintara::render::escpos {
namespace {

using namespace keys;

std::string LineFeed(Context& c, const Piece&) {
  c.printer.paper.PrintLine();
  return "print the line and feed";
}

std::string Tab(Context& c, const Piece& command) {
  c.printer.Tab(command.offset);
  return {};
}

std::string FormFeed(Context& c, const Piece& command) {
  Paper& paper = c.printer.paper;
  if (paper.inPageMode()) {
    paper.PrintPage(command.offset);
    // Leaving drops the buffer, so the page has to be printed first.
    paper.LeavePageMode();
    return "print the page and return to standard mode";
  }
  paper.EndPage(command.offset);
  return "print and feed to the next label";
}

std::string Cancel(Context& c, const Piece&) {
  c.printer.paper.ClearPage();
  return "page data cancelled";
}

std::string Initialize(Context& c, const Piece&) {
  // Page data not yet printed is dropped here, not put on the roll.
  if (c.printer.paper.inPageMode()) c.printer.paper.LeavePageMode();
  c.printer.Initialize();
  return "initialise printer";
}

std::string AbsolutePosition(Context& c, const Piece& command) {
  // The parameter is in motion units, low byte first: 2C 01 is 300 units, turned into dots by
  // unitX. The listing shows the units as sent.
  c.printer.paper.SetLinePosition(Dots(command.Word(2), c.printer.unitX));
  return Num("absolute position", command.Word(2));
}

std::string RelativePosition(Context& c, const Piece& command) {
  Paper& paper = c.printer.paper;
  // The 16 bits are signed: F6 FF is -10, a move to the left. SetLinePosition stops it at the
  // area's left edge.
  const int offset = static_cast<std::int16_t>(command.Word(2));
  paper.SetLinePosition(paper.linePosition() + Dots(offset, c.printer.unitX));
  return Num("relative position", offset);
}

std::string DefaultLineSpacing(Context& c, const Piece&) {
  // Goes through the session's scale and not unitY, so GS P has no effect on it.
  c.printer.paper.lineSpacing = c.session.Scaled(30);
  return "default line spacing";
}

std::string LineSpacing(Context& c, const Piece& command) {
  // Converted to dots at once; a later GS P leaves a spacing already set as it is.
  c.printer.paper.lineSpacing = Dots(command.B(2), c.printer.unitY);
  return Num("line spacing", command.B(2));
}

std::string FeedDots(Context& c, const Piece& command) {
  c.printer.paper.Feed(Dots(command.B(2), c.printer.unitY));
  return Num("print and feed dots", command.B(2));
}

// Serves both ESC K and ESC e. The roll position only moves down, so the request is listed and
// nothing else changes.
std::string ReverseFeed(Context&, const Piece& command) {
  return Num("reverse feed (paper not drawn backwards)", command.B(2));
}

std::string PageMode(Context& c, const Piece&) {
  c.printer.paper.EnterPageMode();
  return "page mode";
}

std::string StandardMode(Context& c, const Piece&) {
  // LeavePageMode also clears the current line, so without this check ESC S in standard mode would
  // lose text waiting to be printed.
  if (c.printer.paper.inPageMode()) c.printer.paper.LeavePageMode();
  return "standard mode";
}

std::string PageDirection(Context& c, const Piece& command) {
  c.printer.paper.SetPageDirection(command.B(2));
  return Num("page direction", command.B(2) & 3);
}

// Four 16-bit values in motion units: x and width scale by unitX, y and height by unitY. The
// listing shows them as sent, before SetPageArea cuts them to the paper.
std::string PageArea(Context& c, const Piece& command) {
  const Printer& p = c.printer;
  const int x = command.Word(2), y = command.Word(4), w = command.Word(6), h = command.Word(8);
  c.printer.paper.SetPageArea(Dots(x, p.unitX), Dots(y, p.unitY), Dots(w, p.unitX),
                              Dots(h, p.unitY), command.offset);
  return "page area " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) +
         " x " + std::to_string(h);
}

std::string Justification(Context& c, const Piece& command) {
  // The remainder maps ASCII digits onto binary values: '1' is 49 and gives 1. Results above 2 are
  // treated as right, though the listing shows them uncapped.
  c.printer.paper.justification = std::clamp(command.B(2) % 48, 0, 2);
  return Num("justification", command.B(2) % 48);
}

std::string FeedLines(Context& c, const Piece& command) {
  Paper& paper = c.printer.paper;
  const int n = command.B(2);
  // Printing a pending line counts as the first of the n feeds, so n = 3 is PrintLine plus two
  // feeds, and on an empty line three feeds. With n = 0 a pending line is still printed, while an
  // empty one feeds nothing.
  if (!paper.LineEmpty())
    paper.PrintLine();
  else if (n > 0)
    paper.Feed(paper.lineSpacing);
  for (int i = 1; i < n; ++i) paper.Feed(paper.lineSpacing);
  return Num("print and feed lines", n);
}

// Shared by ESC i and ESC m. EndPage prints a pending line first, so text without a line feed
// still lands above the cut.
std::string PartialCut(Context& c, const Piece& command) {
  c.printer.paper.EndPage(command.offset);
  return "cut";
}

// Only listed: the paper's leftMargin is not changed.
std::string LeftMarginColumns(Context&, const Piece& command) {
  return Num("left margin", command.B(2));
}

std::string PrintPage(Context& c, const Piece& command) {
  // Unlike FF, this stays in page mode with the buffer intact, so a job can print the page several
  // times.
  c.printer.paper.PrintPage(command.offset);
  return "print the page";
}

std::string PageVertical(Context& c, const Piece& command) {
  c.printer.paper.SetPageVertical(Dots(command.Word(2), c.printer.unitY));
  return Num("page vertical position", command.Word(2));
}

std::string LeftMargin(Context& c, const Piece& command) {
  // Stored without a limit; Paper clamps it to the paper's width whenever it is used.
  c.printer.paper.leftMargin = Dots(command.Word(2), c.printer.unitX);
  return Num("left margin", command.Word(2));
}

std::string MotionUnits(Context& c, const Piece& command) {
  const int dpi = c.session.media().dpi;
  // Dots per unit: at 200 dpi a parameter of 100 gives 2.0. Zero selects one dot per unit and also
  // avoids dividing by zero. Settings already converted to dots keep their values.
  c.printer.unitX = command.B(2) == 0 ? 1.0 : double(dpi) / command.B(2);
  c.printer.unitY = command.B(3) == 0 ? 1.0 : double(dpi) / command.B(3);
  return "motion units";
}

// GS V m [n]: the four-byte forms feed n units first.
std::string FeedAndCut(Context& c, const Piece& command) {
  // The lexer trims the piece to its length, so a three-byte form has no B(3) to read.
  const int feedUnits = command.length == 4 ? command.B(3) : 0;
  // Feeding before EndPage puts the blank rows on the receipt being cut, not on the next one.
  if (feedUnits > 0) c.printer.paper.Feed(Dots(feedUnits, c.printer.unitY));
  c.printer.paper.EndPage(command.offset);
  return feedUnits > 0 ? Num("feed and cut, units", feedUnits) : "cut";
}

std::string AreaWidth(Context& c, const Piece& command) {
  // Capped to the room beside the margin only when read, so GS W and GS L may come in either
  // order.
  c.printer.paper.areaWidth = Dots(command.Word(2), c.printer.unitX);
  return Num("print area width", command.Word(2));
}

// clang-format off
const CommandRow kRows[] = {
    {Control(kLf), "LF", Kind::kDraws, LineFeed},
    {Control(kCr), "CR", Kind::kNotDrawn, nullptr},
    {Control(kHt), "HT", Kind::kSetting, Tab},
    {Control(kNul), "NUL", Kind::kNotDrawn, nullptr},
    {Control(kFf), "FF", Kind::kDraws, FormFeed},
    {Control(kCan), "CAN", Kind::kSetting, Cancel},
    {E('@'), nullptr, Kind::kSetting, Initialize},
    {E('$'), nullptr, Kind::kSetting, AbsolutePosition},
    {E('\\'), nullptr, Kind::kSetting, RelativePosition},
    {E('2'), nullptr, Kind::kSetting, DefaultLineSpacing},
    {E('3'), nullptr, Kind::kSetting, LineSpacing},
    {E('J'), nullptr, Kind::kDraws, FeedDots},
    {E('K'), nullptr, Kind::kNotDrawn, ReverseFeed},
    {E('e'), nullptr, Kind::kNotDrawn, ReverseFeed},
    {E('L'), nullptr, Kind::kSetting, PageMode},
    {E('S'), nullptr, Kind::kSetting, StandardMode},
    {E('T'), nullptr, Kind::kSetting, PageDirection},
    {E('W'), nullptr, Kind::kSetting, PageArea},
    {E('a'), nullptr, Kind::kSetting, Justification},
    {E('d'), nullptr, Kind::kDraws, FeedLines},
    {E('i'), nullptr, Kind::kDraws, PartialCut},
    {E('m'), nullptr, Kind::kDraws, PartialCut},
    {E('l'), nullptr, Kind::kSetting, LeftMarginColumns},
    {E(kFf), nullptr, Kind::kDraws, PrintPage},
    {G('$'), nullptr, Kind::kSetting, PageVertical},
    {G('L'), nullptr, Kind::kSetting, LeftMargin},
    {G('P'), nullptr, Kind::kSetting, MotionUnits},
    {G('V'), "GS V", Kind::kDraws, FeedAndCut},
    {G('W'), nullptr, Kind::kSetting, AreaWidth},
    {G('\\'), nullptr, Kind::kNotDrawn, nullptr, "relative vertical position"},
    {G('T'), nullptr, Kind::kNotDrawn, nullptr, "position to the line start"},
};
// clang-format on

}  // namespace

std::span<const CommandRow> PaperCommands() {
  // The array has static storage, so the span stays valid for the whole run.
  return kRows;
}

}  // namespace quintara::render::escpos
