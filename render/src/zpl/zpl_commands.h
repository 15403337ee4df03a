// The ZPL commands the renderer reads, one row each: the name, the prefix
// it takes, what it does to the label, and the handler that reads it. A
// command no row has is noted as unknown.
#pragma once

#include <string_view>

#include "zpl/zpl_reader.h"

namespace quintara::render::zpl {

enum class Kind {
  kDraws,     // makes, fills or ends what is drawn: a format, a field, its data
  kSetting,   // changes how the fields after it are drawn
  kNotDrawn,  // read, but nothing of it shows in the picture
};

enum class Prefix { kEither, kCaret, kTilde };

using Handler = void (*)(Reader&, const Command&);

struct CommandRow {
  // Two letters, "A" for the font command; "B*" stands for every ^B
  // barcode command no row before it names.
  std::string_view name;
  Prefix prefix;
  Kind kind;
  Handler handler;  // nullptr: the command is only listed
};

// The row of a command read with this prefix, nullptr for none.
const CommandRow* FindCommand(const Token& token);

// ---- Handlers ----
// The format and its fields (zpl_field_commands.cpp).
void StartFormat(Reader&, const Command&);     // ^XA
void EndFormat(Reader&, const Command&);       // ^XZ
void FieldSeparator(Reader&, const Command&);  // ^FS
void FieldOrigin(Reader&, const Command&);     // ^FO, ^FT
void FieldData(Reader&, const Command&);       // ^FD, ^FV, ^SN
void Comment(Reader&, const Command&);         // ^FX
void FieldHex(Reader&, const Command&);        // ^FH
void Font(Reader&, const Command&);            // ^A
void FieldBlock(Reader&, const Command&);      // ^FB
void TextBlock(Reader&, const Command&);       // ^TB
void FieldReverse(Reader&, const Command&);    // ^FR
// Settings that last from field to field (zpl_setting_commands.cpp).
void LabelHome(Reader&, const Command&);           // ^LH
void LabelShift(Reader&, const Command&);          // ^LS
void LabelTop(Reader&, const Command&);            // ^LT
void PrintWidth(Reader&, const Command&);          // ^PW
void LabelLength(Reader&, const Command&);         // ^LL
void PrintOrientation(Reader&, const Command&);    // ^PO
void PrintMirror(Reader&, const Command&);         // ^PM
void ReversePrint(Reader&, const Command&);        // ^LR
void DefaultOrientation(Reader&, const Command&);  // ^FW
void DefaultFont(Reader&, const Command&);         // ^CF
void FontAlias(Reader&, const Command&);           // ^CW
void CharacterSet(Reader&, const Command&);        // ^CI
void BarcodeDefaults(Reader&, const Command&);     // ^BY
void Units(Reader&, const Command&);               // ^MU
void PrintQuantity(Reader&, const Command&);       // ^PQ
// Barcodes, shapes and graphics (zpl_symbol_commands.cpp).
void BarcodeField(Reader&, const Command&);     // ^B*
void Shape(Reader&, const Command&);            // ^GB, ^GC, ^GE, ^GD, ^GS
void GraphicField(Reader&, const Command&);     // ^GF
void DownloadGraphic(Reader&, const Command&);  // ~DG
void RecallGraphic(Reader&, const Command&);    // ^XG, ^IM
// Stored formats (zpl_stored_formats.cpp).
void DownloadFormat(Reader&, const Command&);  // ^DF
void RecallFormat(Reader&, const Command&);    // ^XF
void FieldNumber(Reader&, const Command&);     // ^FN

}  // namespace quintara::render::zpl
