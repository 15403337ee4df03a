// Finding a command's row among the groups, and naming it.
#include "escpos/escpos_command_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quintara::render::escpos {

namespace {

struct CommandIndex {
  // The rows by KeySlot and KeyByte.
  std::array<std::array<const CommandRow*, 256>, kKeySlots> rows{};
  // The forms a third byte tells apart (GS ( k, GS v 0), with rows of their own.
  std::vector<const CommandRow*> forms;
};

CommandIndex BuildIndex() {
  CommandIndex index;
  for (std::span<const CommandRow> group :
       {CharacterCommands(), PaperCommands(), ImageCommands(), SymbolCommands(), PrinterCommands()})
    for (const CommandRow& row : group) {
      // US rows go into the table even when they have a sub, while other rows with a sub go into
      // the list. Two rows on the same table place would leave only the later one.
      if (row.key.sub != -1 && row.key.prefix != kUs)
        index.forms.push_back(&row);
      else
        index.rows[KeySlot(row.key)][KeyByte(row.key)] = &row;
    }
  return index;
}

}  // namespace

const CommandRow* FindCommand(const Piece& command) {
  // Built once, at the first lookup, and only read after that.
  static const CommandIndex kIndex = BuildIndex();
  const Key key = command.key;
  // A sub above 0xFF cannot equal a single byte of the command, so these keys are compared whole.
  if (key.sub > 0xFF)
    for (const CommandRow* row : kIndex.forms)
      if (row->key == key) return row;
  // Have(3) must come first, since B(2) is the third byte. A form without a row of its own falls
  // through to the general row of its code, or to nullptr.
  if (command.named && command.Have(3) && key.prefix != kUs)
    for (const CommandRow* row : kIndex.forms)
      if (row->key.prefix == key.prefix && row->key.code == key.code &&
          row->key.sub == command.B(2))
        return row;
  return kIndex.rows[KeySlot(key)][KeyByte(key)];
}

std::string CommandName(const Piece& command, const CommandRow* row) {
  // A name already given by the lexer comes first, then the row's naming function, then its fixed
  // name, and last the prefix and code.
  if (!command.name.empty()) return command.name;
  if (row == nullptr) return CodeName(command.key.prefix, command.key.code);
  if (command.named && row->formName != nullptr) return row->formName(command);
  return row->name != nullptr ? row->name : CodeName(command.key.prefix, command.key.code);
}

std::string Num(const char* what, int value) {
  return std::string(what) + " " + std::to_string(value);
}

int Dots(int units, double unit) {
  // The clamp to a million either way comes before the rounding, so the result fits an int.
  return static_cast<int>(std::lround(std::clamp(units * unit, -1e6, 1e6)));
}

std::string OnOff(const char* what, int n) {
  return std::string(what) + (n & 1 ? " on" : " off");
}

}  // namespace quintara::render::escpos
