// The ESC/POS commands the renderer reads, one row each: its name, what kind
// of command it is, and the handler that applies it to the printer. The
// rows stand beside their handlers, one file for each group (characters,
// paper, images, symbols, the printer's own commands); the lexer
// (escpos_lexer.h) has already found where each command ends.
#pragma once

#include <span>
#include <string>

#include "core/session.h"
#include "escpos/escpos_lexer.h"
#include "escpos/escpos_printer.h"

namespace quintara::render::escpos {

enum class Kind {
  kDraws,     // puts something on the paper (or prints what is stored)
  kSetting,   // changes how what follows is drawn
  kNotDrawn,  // does something on a printer that a picture does not show
  kQuery,     // asks the printer for its status: nothing to draw
};

struct Context {
  Session& session;
  Printer& printer;
};

// Applies a whole command (or, for a row that reads cut commands, what the
// job holds of one) and gives the detail its listing shows.
using Handler = std::string (*)(Context& context, const Piece& command);
// The name of a command whose bytes tell its form apart, once they are read.
using Namer = std::string (*)(const Piece& command);

struct CommandRow {
  // A sub of -1 matches any form; else, for the GS forms (GS ( k, GS v 0,
  // GS 8 L) the byte after the code, for the US ESC US frames the byte after them.
  Key key;
  const char* name;  // nullptr: its prefix and code ("ESC !")
  Kind kind;
  Handler handler;  // nullptr: nothing to apply, `detail` lists it
  const char* detail = "";
  Namer formName = nullptr;
  bool readsCut = false;  // the handler draws what arrived of a cut command
};

// Each group's rows.
std::span<const CommandRow> CharacterCommands();
std::span<const CommandRow> PaperCommands();
std::span<const CommandRow> ImageCommands();
std::span<const CommandRow> SymbolCommands();
std::span<const CommandRow> PrinterCommands();

// The row of a command as lexed, nullptr when no row has it.
const CommandRow* FindCommand(const Piece& command);

// The name a command is listed and noted by.
std::string CommandName(const Piece& command, const CommandRow* row);

// ---- For the handlers ----
// "what value".
std::string Num(const char* what, int value);
// `units` motion units of `unit` dots, rounded, within the renderer's limits.
int Dots(int units, double unit);
// "on" or "off" after `what`, by bit 0 of `n`.
std::string OnOff(const char* what, int n);

}  // namespace quintara::render::escpos
