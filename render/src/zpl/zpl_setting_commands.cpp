// The settings that last from field to field and from format to format:
// the label's home, shift, top, width and length, its orientation, mirror
// and reverse printing, the default font and orientation, font aliases,
// the character set and the barcode defaults.
#include <algorithm>
#include <cctype>

#include "core/text_args.h"
#include "languages/zpl.h"
#include "zpl/zpl_commands.h"

namespace quintara::render::zpl {
namespace {

char UpperChar(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

void LabelHome(Reader& reader, const Command& command) {
  reader.format.homeX = Number(command.Arg(0), 0);
  reader.format.homeY = Number(command.Arg(1), 0);
  Traced(reader, command);
}

void LabelShift(Reader& reader, const Command& command) {
  reader.format.shift = Number(command.Arg(0), 0);
  Traced(reader, command);
}

void LabelTop(Reader& reader, const Command& command) {
  reader.format.top = Number(command.Arg(0), 0);
  Traced(reader, command);
}

void PrintWidth(Reader& reader, const Command& command) {
  LabelPage& page = reader.format.page;
  page.SetSize(Number(command.Arg(0), 0), page.height());
  Traced(reader, command);
}

void LabelLength(Reader& reader, const Command& command) {
  LabelPage& page = reader.format.page;
  page.SetSize(page.width(), Number(command.Arg(0), 0));
  Traced(reader, command);
}

void PrintOrientation(Reader& reader, const Command& command) {
  reader.format.page.upsideDown = Upper(command.Arg(0)) == "I";
  Traced(reader, command);
}

void PrintMirror(Reader& reader, const Command& command) {
  reader.format.page.mirror = Upper(command.Arg(0)) == "Y";
  Traced(reader, command);
}

void ReversePrint(Reader& reader, const Command& command) {
  reader.format.reversePrint = Upper(command.Arg(0)) == "Y";
  Traced(reader, command);
}

void DefaultOrientation(Reader& reader, const Command& command) {
  if (!command.Arg(0).empty()) reader.format.defaultOrientation = UpperChar(command.Arg(0)[0]);
  Traced(reader, command);
}

void DefaultFont(Reader& reader, const Command& command) {
  Format& f = reader.format;
  if (!command.Arg(0).empty()) f.defaultFont = std::string(1, UpperChar(command.Arg(0)[0]));
  f.defaultHeight = Number(command.Arg(1), f.defaultHeight);
  f.defaultWidth = Number(command.Arg(2), f.defaultHeight);
  Traced(reader, command);
}

void FontAlias(Reader& reader, const Command& command) {
  // Every font a job names is drawn as the scalable one.
  if (!command.Arg(0).empty())
    reader.format.fontAliases[UpperChar(command.Arg(0)[0])].assign(1, '0');
  Traced(reader, command);
}

void CharacterSet(Reader& reader, const Command& command) {
  reader.format.page.codePage = languages::zpl::CodePageOfSet(Number(command.Arg(0), 0));
  Traced(reader, command);
}

void BarcodeDefaults(Reader& reader, const Command& command) {
  Format& f = reader.format;
  f.moduleWidth = std::clamp(Number(command.Arg(0), f.moduleWidth), 1, 10);
  f.ratio = std::clamp(Real(command.Arg(1), f.ratio), 2.0, 3.0);
  f.barHeight = std::max(1, Number(command.Arg(2), f.barHeight));
  Traced(reader, command);
}

void PrintQuantity(Reader& reader, const Command& command) {
  // ^PQq,p,r,o: q labels in all. The pause count only stops the printer
  // between them, and the replicates only say how many share a serial
  // number: neither changes the pages.
  reader.format.copies = std::max(1, Number(command.Arg(0), 1));
  Traced(reader, command);
}

void Units(Reader& reader, const Command& command) {
  if (!command.params.empty() && UpperChar(command.params[0]) != 'D')
    return reader.session.Note(command.start(), command.label, "units other than dots not drawn");
  Traced(reader, command);
}

}  // namespace quintara::render::zpl
