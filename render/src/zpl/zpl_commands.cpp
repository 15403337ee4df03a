/*
 * Looks up a ZPL command by its name and prefix mark in one constant table that gives its kind and
 * handler. FindCommand walks the rows from the top and Matches judges each one, testing the mark
 * before the name, so the first row that fits wins. Row order therefore carries meaning: the
 * barcode wildcard stands last and takes just the names that no exact row claimed. Nothing here
 * runs a handler or changes state; the caller gets a row and acts on it.
 */
#include "zpl/zpl_commands.h"

#include <array>

namespace quintara::render::zpl {
namespace {

// Kind has to be given in each row because it can't be inferred from the handler: FX and MU both
// have a handler and still count as kNotDrawn.
constexpr Kind kDraws = Kind::kDraws, kSetting = Kind::kSetting, kNotDrawn = Kind::kNotDrawn;
// A kEither row is found under both marks, so ~FO and ^FO share one. The other two limit a row to
// a single mark: ~FD and ^DG find nothing.
constexpr Prefix kEither = Prefix::kEither, kCaret = Prefix::kCaret, kTilde = Prefix::kTilde;

// clang-format off
constexpr CommandRow kCommands[] = {
    // The format and its fields.
    {"XA", kEither, kDraws, StartFormat},
    {"XZ", kEither, kDraws, EndFormat},
    {"FO", kEither, kDraws, FieldOrigin},
    {"FT", kEither, kDraws, FieldOrigin},
    {"FS", kEither, kDraws, FieldSeparator},
    {"FD", kCaret, kDraws, FieldData},
    {"FV", kCaret, kDraws, FieldData},
    {"SN", kCaret, kDraws, FieldData},
    {"FX", kCaret, kNotDrawn, Comment},
    {"FH", kEither, kSetting, FieldHex},
    {"A", kEither, kSetting, Font},
    {"FB", kEither, kSetting, FieldBlock},
    {"TB", kEither, kSetting, TextBlock},
    {"FR", kEither, kSetting, FieldReverse},
    // Shapes and graphics.
    {"GB", kEither, kDraws, Shape},
    {"GC", kEither, kDraws, Shape},
    {"GE", kEither, kDraws, Shape},
    {"GD", kEither, kDraws, Shape},
    {"GS", kEither, kDraws, Shape},
    {"GF", kCaret, kDraws, GraphicField},
    {"XG", kEither, kDraws, RecallGraphic},
    {"IM", kEither, kDraws, RecallGraphic},
    {"DG", kTilde, kSetting, DownloadGraphic},
    // Stored formats and the fields a recalling format fills.
    {"DF", kCaret, kSetting, DownloadFormat},
    {"XF", kCaret, kDraws, RecallFormat},
    {"FN", kCaret, kSetting, FieldNumber},
    // Settings that last from field to field and format to format.
    {"LH", kEither, kSetting, LabelHome},
    {"LS", kEither, kSetting, LabelShift},
    {"LT", kEither, kSetting, LabelTop},
    {"PW", kEither, kSetting, PrintWidth},
    {"LL", kEither, kSetting, LabelLength},
    {"PO", kEither, kSetting, PrintOrientation},
    {"PM", kEither, kSetting, PrintMirror},
    {"LR", kEither, kSetting, ReversePrint},
    {"FW", kEither, kSetting, DefaultOrientation},
    {"CF", kEither, kSetting, DefaultFont},
    {"CW", kEither, kSetting, FontAlias},
    {"CI", kEither, kSetting, CharacterSet},
    {"BY", kEither, kSetting, BarcodeDefaults},
    // Each copy of the label is a page.
    {"PQ", kEither, kSetting, PrintQuantity},
    // Serial numbers, field direction, clock: their effect is not drawn;
    // nor are units other than dots.
    {"SF", kEither, kNotDrawn, nullptr},
    {"FP", kEither, kNotDrawn, nullptr},
    {"FC", kEither, kNotDrawn, nullptr},
    {"MU", kEither, kNotDrawn, Units},
    // Commands that set up the printer or the job and draw nothing.
    {"MM", kEither, kNotDrawn, nullptr}, {"MN", kEither, kNotDrawn, nullptr},
    {"MT", kEither, kNotDrawn, nullptr}, {"MD", kEither, kNotDrawn, nullptr},
    {"PR", kEither, kNotDrawn, nullptr}, {"SD", kEither, kNotDrawn, nullptr},
    {"TA", kEither, kNotDrawn, nullptr}, {"JU", kEither, kNotDrawn, nullptr},
    {"JZ", kEither, kNotDrawn, nullptr}, {"JM", kEither, kNotDrawn, nullptr},
    {"JB", kEither, kNotDrawn, nullptr}, {"KD", kEither, kNotDrawn, nullptr},
    {"KL", kEither, kNotDrawn, nullptr}, {"KN", kEither, kNotDrawn, nullptr},
    {"KP", kEither, kNotDrawn, nullptr}, {"ML", kEither, kNotDrawn, nullptr},
    {"MF", kEither, kNotDrawn, nullptr}, {"MP", kEither, kNotDrawn, nullptr},
    {"MW", kEither, kNotDrawn, nullptr}, {"NC", kEither, kNotDrawn, nullptr},
    {"NI", kEither, kNotDrawn, nullptr}, {"NS", kEither, kNotDrawn, nullptr},
    {"PF", kEither, kNotDrawn, nullptr}, {"PP", kEither, kNotDrawn, nullptr},
    {"SE", kEither, kNotDrawn, nullptr}, {"SL", kEither, kNotDrawn, nullptr},
    {"SO", kEither, kNotDrawn, nullptr}, {"SP", kEither, kNotDrawn, nullptr},
    {"SQ", kEither, kNotDrawn, nullptr}, {"SR", kEither, kNotDrawn, nullptr},
    {"SS", kEither, kNotDrawn, nullptr}, {"ST", kEither, kNotDrawn, nullptr},
    {"SX", kEither, kNotDrawn, nullptr}, {"SZ", kEither, kNotDrawn, nullptr},
    {"HS", kEither, kNotDrawn, nullptr}, {"JC", kEither, kNotDrawn, nullptr},
    {"JD", kEither, kNotDrawn, nullptr}, {"JE", kEither, kNotDrawn, nullptr},
    {"JR", kEither, kNotDrawn, nullptr}, {"PH", kEither, kNotDrawn, nullptr},
    {"HI", kEither, kNotDrawn, nullptr}, {"HM", kEither, kNotDrawn, nullptr},
    {"HH", kEither, kNotDrawn, nullptr}, {"HF", kEither, kNotDrawn, nullptr},
    {"HG", kEither, kNotDrawn, nullptr}, {"HR", kEither, kNotDrawn, nullptr},
    {"HV", kEither, kNotDrawn, nullptr}, {"HW", kEither, kNotDrawn, nullptr},
    {"HY", kEither, kNotDrawn, nullptr}, {"HZ", kEither, kNotDrawn, nullptr},
    {"JA", kEither, kNotDrawn, nullptr}, {"PS", kEither, kNotDrawn, nullptr},
    {"WC", kEither, kNotDrawn, nullptr}, {"JT", kEither, kNotDrawn, nullptr},
    {"JW", kEither, kNotDrawn, nullptr}, {"LF", kEither, kNotDrawn, nullptr},
    {"NN", kEither, kNotDrawn, nullptr}, {"NP", kEither, kNotDrawn, nullptr},
    {"NT", kEither, kNotDrawn, nullptr}, {"NW", kEither, kNotDrawn, nullptr},
    {"PA", kEither, kNotDrawn, nullptr}, {"TO", kEither, kNotDrawn, nullptr},
    {"SC", kEither, kNotDrawn, nullptr},
    // Every other ^B command is a barcode field; the symbology's row says
    // at the field's end whether it is drawn.
    {"B*", kCaret, kDraws, BarcodeField},
};
// clang-format on

bool Matches(const CommandRow& row, const Token& token) {
  // The token carries a separate flag for each mark, and a limited row looks only at its own. A
  // token with neither flag set can fit only kEither rows.
  if ((row.prefix == Prefix::kCaret && !token.caret) ||
      (row.prefix == Prefix::kTilde && !token.tilde))
    return false;
  // B3 and BC fit "B*", while a lone B or a three-letter name does not. BY fits as well, so its
  // exact row must stay above the wildcard; otherwise ^BY would reach BarcodeField instead of
  // BarcodeDefaults.
  if (row.name.size() == 2 && row.name[1] == '*')
    return token.name.size() == 2 && token.name[0] == row.name[0];
  // The whole name must be equal, letter case included. The "A" row thus needs a token named just
  // "A", with the font letter left at the front of its params, where Font reads it.
  return token.name == row.name;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and is not the
// caller's to free. A found row may still have a null handler, which must be tested before calling
// it.
const CommandRow* FindCommand(const Token& token) {
  // A linear scan keeps the table's order as the only priority; a sorted or hashed lookup would
  // need its own rule for the wildcard.
  for (const CommandRow& row : kCommands)
    if (Matches(row, token)) return &row;
  // Also reached by a name that is listed only under the other mark, such as ~XF.
  return nullptr;
}

}  // namespace quintara::render::zpl
