// The commands that set how characters are drawn: fonts, sizes, emphasis,
// underline, turns, code tables, tab stops and user-defined characters.
#include <algorithm>
#include <array>

#include "escpos/escpos_command_table.h"

namespace quintara::render::escpos {
namespace {

using namespace keys;

std::string PrintMode(Context& c, const Piece& command) {
  Printer& p = c.printer;
  // One byte sets five properties at once, and a clear bit switches its property off. For example
  // 56 (8 + 16 + 32) gives font A, bold, double height and double width, without underline.
  const int n = command.B(2);
  p.font = n & 1;
  p.bold = (n & 8) != 0;
  // These are the same two factors that CharacterSize sets, so whichever command comes later
  // decides the size.
  p.heightTimes = (n & 16) ? 2 : 1;
  p.widthTimes = (n & 32) ? 2 : 1;
  p.underline = (n & 128) ? 1 : 0;
  return Num("print mode", n);
}

std::string RightSpacing(Context& c, const Piece& command) {
  c.printer.rightSpacing = command.B(2);
  return Num("right spacing", command.B(2));
}

// Shared by the ESC and US ESC forms: `at` is the index of the first byte after the command's
// prefix and code, 2 for ESC and 3 for US ESC.
std::string UserCharactersOn(Context& c, const Piece& command, std::size_t at) {
  const int n = command.B(at);
  c.printer.userCharacters = (n & 1) != 0;
  return OnOff("user-defined characters", n);
}

std::string DefineUserCharacters(Context& c, const Piece& command, std::size_t at) {
  // The printer gets the parameters without the command's head, so it need not know which of the
  // two forms they came from.
  c.printer.DefineUserCharacters(command.bytes.subspan(at), command.offset);
  return "define user-defined characters";
}

std::string Underline(Context& c, const Piece& command) {
  const int n = command.B(2);
  // The remainder by 48 makes the digits '0' to '2' (48 to 50) equal to 0 to 2, so 49 gives
  // thickness 1. A remainder above 2, such as from 5, switches the underline off.
  c.printer.underline = (n % 48) > 2 ? 0 : n % 48;
  return Num("underline", n);
}

std::string CancelUserCharacter(Context& c, const Piece& command) {
  // Glyphs are stored by font and character code, so only the one of the font selected now is
  // removed. Erasing a code that has no glyph does nothing.
  c.printer.userGlyphs.erase({c.printer.font, command.B(2)});
  return Num("cancel user-defined character", command.B(2));
}

std::string TabStops(Context& c, const Piece& command) {
  // The stops run to the NUL, or to the 32nd without one.
  const std::size_t end = command.B(command.length - 1) == 0 ? command.length - 1 : command.length;
  // The new list replaces the old one. ESC D followed directly by NUL has its end at 2, so the
  // loop adds nothing and the printer is left without stops.
  c.printer.tabs.clear();
  for (std::size_t i = 2; i < end; ++i) c.printer.tabs.push_back(command.B(i));
  return Num("tab stops", static_cast<int>(end - 2));
}

std::string Emphasis(Context& c, const Piece& command) {
  // Only bit 0 counts, so 2 means off. ESC E and ESC G both come here and share one flag, so the
  // later of them wins.
  c.printer.bold = (command.B(2) & 1) != 0;
  return OnOff("emphasis", command.B(2));
}

std::string Font(Context& c, const Piece& command) {
  const int n = command.B(2);
  // Both the number 1 and the digit '1' (49) select font B; every other value selects font A.
  c.printer.font = (n == 1 || n == 49) ? 1 : 0;
  return std::string("font ") + (c.printer.font == 1 ? "B" : "A");
}

// Only listed: the printer state does not change, so the characters that follow are drawn as
// before.
std::string InternationalSet(Context&, const Piece& command) {
  return Num("international character set", command.B(2));
}

std::string Turned(Context& c, const Piece& command) {
  const int n = command.B(2);
  // Values 1 and 2, as numbers or digits, set the same flag, so the drawing code cannot tell them
  // apart.
  c.printer.turned = (n % 48) == 1 || (n % 48) == 2;
  return Num("90-degree rotation", n);
}

std::string CodeTable(Context& c, const Piece& command) {
  c.printer.codeTable = command.B(2);
  return Num("code table", command.B(2));
}

std::string UpsideDown(Context& c, const Piece& command) {
  // Bit 0 alone decides, and OnOff tests the same bit, so the listing agrees with the state.
  c.printer.upsideDown = (command.B(2) & 1) != 0;
  return OnOff("upside-down", command.B(2));
}

std::string Colour(Context&, const Piece& command) {
  return Num("colour", command.B(2));
}

std::string CharacterSize(Context& c, const Piece& command) {
  Printer& p = c.printer;
  const int n = command.B(2);
  // The width is in the high half of the byte and the height in the low half, three bits each and
  // stored less one. For example 0x12 gives width 2 and height 3, and both range from 1 to 8.
  p.widthTimes = ((n >> 4) & 7) + 1;
  p.heightTimes = (n & 7) + 1;
  return "character size " + std::to_string(p.widthTimes) + " x " + std::to_string(p.heightTimes);
}

std::string Reverse(Context& c, const Piece& command) {
  c.printer.reverse = (command.B(2) & 1) != 0;
  return OnOff("reverse", command.B(2));
}

std::string Kanji(Context&, const Piece& command) {
  // One handler serves FS & and FS . and tells them apart by the code byte. It returns text for
  // the listing and changes no state.
  return command.B(1) == '&' ? "kanji mode" : "cancel kanji mode";
}

// clang-format off
const CommandRow kRows[] = {
    {E('!'), nullptr, Kind::kSetting, PrintMode},
    {E(' '), nullptr, Kind::kSetting, RightSpacing},
    {E('%'), nullptr, Kind::kSetting, [](Context& c, const Piece& p) { return UserCharactersOn(c, p, 2); }},
    {E('&'), nullptr, Kind::kSetting, [](Context& c, const Piece& p) { return DefineUserCharacters(c, p, 2); }},
    {E('-'), nullptr, Kind::kSetting, Underline},
    {E('?'), nullptr, Kind::kSetting, CancelUserCharacter},
    {E('D'), nullptr, Kind::kSetting, TabStops},
    {E('E'), nullptr, Kind::kSetting, Emphasis},
    {E('G'), nullptr, Kind::kSetting, Emphasis},
    {E('M'), nullptr, Kind::kSetting, Font},
    {E('R'), nullptr, Kind::kSetting, InternationalSet},
    {E('V'), nullptr, Kind::kSetting, Turned},
    {E('t'), nullptr, Kind::kSetting, CodeTable},
    {E('{'), nullptr, Kind::kSetting, UpsideDown},
    {E('r'), nullptr, Kind::kSetting, Colour},
    {G('!'), nullptr, Kind::kSetting, CharacterSize},
    {G('B'), nullptr, Kind::kSetting, Reverse},
    {F('!'), nullptr, Kind::kSetting, nullptr, "kanji setting"},
    {F('C'), nullptr, Kind::kSetting, nullptr, "kanji setting"},
    {F('W'), nullptr, Kind::kSetting, nullptr, "kanji setting"},
    {F('-'), nullptr, Kind::kSetting, nullptr, "kanji setting"},
    {F('&'), nullptr, Kind::kSetting, Kanji},
    {F('.'), nullptr, Kind::kSetting, Kanji},
    {F('S'), nullptr, Kind::kSetting, nullptr, "kanji spacing"},
    {{kUs, '%'}, "US ESC %", Kind::kSetting, [](Context& c, const Piece& p) { return UserCharactersOn(c, p, 3); }},
    {{kUs, '&'}, "US ESC &", Kind::kSetting, [](Context& c, const Piece& p) { return DefineUserCharacters(c, p, 3); }},
};
// clang-format on

}  // namespace

std::span<const CommandRow> CharacterCommands() {
  // The rows have static storage, so the span, and pointers to its rows kept by the command index,
  // stay valid.
  return kRows;
}

}  // namespace quintara::render::escpos
