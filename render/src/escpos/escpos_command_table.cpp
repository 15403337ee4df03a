// Finding a command's row among the groups, and naming it.
#include "escpos/escpos_command_table.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quintara::render::escpos {

const CommandRow* FindCommand(const Piece& command) {
  static const std::array<std::span<const CommandRow>, 5> kGroups = {
      CharacterCommands(), PaperCommands(), ImageCommands(), SymbolCommands(), PrinterCommands()};
  // The forms a third byte tells apart (GS ( k, GS v 0) have rows of their
  // own once that byte is read; the US ESC US frames are keyed by it.
  const int form = command.key.sub != -1              ? command.key.sub
                   : command.named && command.Have(3) ? command.B(2)
                                                      : -1;
  const CommandRow* any = nullptr;
  for (std::span<const CommandRow> group : kGroups) {
    for (const CommandRow& row : group) {
      if (row.key.prefix != command.key.prefix || row.key.code != command.key.code) continue;
      if (row.key.sub == -1)
        any = &row;
      else if (row.key.sub == form)
        return &row;
    }
  }
  return any;
}

std::string CommandName(const Piece& command, const CommandRow* row) {
  if (!command.name.empty()) return command.name;
  if (row == nullptr) return CodeName(command.key.prefix, command.key.code);
  if (command.named && row->formName != nullptr) return row->formName(command);
  return row->name != nullptr ? row->name : CodeName(command.key.prefix, command.key.code);
}

std::string Num(const char* what, int value) {
  return std::string(what) + " " + std::to_string(value);
}

int Dots(int units, double unit) {
  return static_cast<int>(std::lround(std::clamp(units * unit, -1e6, 1e6)));
}

std::string OnOff(const char* what, int n) {
  return std::string(what) + (n & 1 ? " on" : " off");
}

}  // namespace quintara::render::escpos
