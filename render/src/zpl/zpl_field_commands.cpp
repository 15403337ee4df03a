// The format and its fields: ^XA and ^XZ, a field's origin, font, block,
// data and end.
#include <cctype>

#include "core/text_args.h"
#include "zpl/zpl_commands.h"

namespace quintara::render::zpl {
namespace {

char UpperChar(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

int HexDigit(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (!std::isxdigit(u)) return -1;
  return std::isdigit(u) ? c - '0' : std::toupper(u) - 'A' + 10;
}

// The field's data, its ^FH escapes decoded.
void SetData(Reader& reader, std::string_view data) {
  std::string bytes;
  if (reader.hexIndicator != 0) {
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (data[i] == reader.hexIndicator && i + 2 < data.size() && HexDigit(data[i + 1]) >= 0 &&
          HexDigit(data[i + 2]) >= 0) {
        bytes += static_cast<char>(HexDigit(data[i + 1]) * 16 + HexDigit(data[i + 2]));
        i += 2;
      } else {
        bytes += data[i];
      }
    }
  } else {
    bytes.assign(data);
  }
  reader.hexUsed = reader.hexIndicator != 0;
  // Line ends between commands are not data.
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  Field& field = reader.format.field;
  field.data = std::move(bytes);
  field.hasData = true;
  if (field.kind == FieldKind::kNone) field.kind = FieldKind::kText;
}

// A field's ^FH lasts until its data is used.
void ForgetHex(Reader& reader) {
  reader.hexIndicator = 0;
  reader.hexUsed = false;
}

}  // namespace

void StartFormat(Reader& reader, const Command& command) {
  if (reader.stored.storing) {
    reader.session.Note(reader.stored.storingAt, "^DF",
                        "format " + reader.stored.name + " has no ^XZ: not stored");
    reader.stored.storing = false;
    reader.stored.pending.clear();
  }
  reader.stored.recall.clear();
  reader.format.Start(command.start());
  Traced(reader, command);
}

void EndFormat(Reader& reader, const Command& command) {
  const bool stored = reader.stored.storing;
  EndStoredFormat(reader);
  reader.format.End(command.start(), !stored);
  ForgetHex(reader);
  Traced(reader, command);
}

void FieldSeparator(Reader& reader, const Command& command) {
  reader.format.FinishField();
  ForgetHex(reader);
  Traced(reader, command);
}

void FieldOrigin(Reader& reader, const Command& command) {
  // A new origin after a field with no ^FS ends that field: it is drawn
  // here, where it was placed, as the printer does. Its ^FH has been used
  // up by its data, unless a new one came after the data.
  Field& field = reader.format.field;
  const bool ended = field.HasContent();
  if (ended) {
    reader.format.FinishField();
    if (reader.hexUsed) reader.hexIndicator = 0;
    reader.hexUsed = false;
  }
  field.offset = command.start();
  field.x = command.args.size() > 0 ? Number(command.args[0], 0) : 0;
  field.y = command.args.size() > 1 ? Number(command.args[1], 0) : 0;
  field.baseline = command.token.name == "FT";
  reader.session.Trace(command.start(), command.label, [&] {
    const std::string where = command.params.empty() ? std::string() : Excerpt(command.params, 60);
    return ended ? where + (where.empty() ? "" : ", ") + "ends the field before it (no ^FS)"
                 : where;
  });
}

void FieldData(Reader& reader, const Command& command) {
  const std::string_view data = command.token.params;
  if (command.token.name == "SN") {
    // A space delimiter leaves no part for an empty start value.
    const auto parts = SplitArgs(data, reader.lexer.delimiter(), false);
    SetData(reader, parts.empty() ? std::string_view() : parts.front());
  } else {
    SetData(reader, data);
  }
  reader.session.Trace(command.start(), "^" + command.token.name, [&] { return Excerpt(data); });
}

void Comment(Reader& reader, const Command& command) {
  reader.session.Trace(command.start(), "^FX",
                       [&] { return "comment " + Excerpt(command.token.params); });
}

void FieldHex(Reader& reader, const Command& command) {
  reader.hexIndicator = command.params.empty() ? '_' : command.params[0];
  reader.hexUsed = false;
  Traced(reader, command);
}

void Font(Reader& reader, const Command& command) {
  // ^Afo,h,w: font letter (or @ and a file name last), orientation, height,
  // width.
  const std::string_view params = command.params;
  Field& field = reader.format.field;
  const char font = params.empty() ? '0' : UpperChar(command.token.params[0]);
  const std::string_view rest = params.empty() ? params : params.substr(1);
  const auto a = SplitArgs(rest, reader.lexer.delimiter(), false);
  if (!a.empty() && !a[0].empty()) field.orientation = UpperChar(a[0][0]);
  if (a.size() > 1) field.height = Number(a[1], 0);
  if (a.size() > 2) field.width = Number(a[2], 0);
  field.font = font == '@' ? "0" : std::string(1, font);
  if (field.kind == FieldKind::kNone) field.kind = FieldKind::kText;
  Traced(reader, command);
}

void FieldBlock(Reader& reader, const Command& command) {
  Field& field = reader.format.field;
  field.block = true;
  field.blockWidth = Number(command.Arg(0), 0);
  field.blockLines = Number(command.Arg(1), 1);
  field.blockSpacing = Number(command.Arg(2), 0);
  field.blockJustify = command.Arg(3).empty() ? 'L' : UpperChar(command.Arg(3)[0]);
  field.blockIndent = Number(command.Arg(4), 0);
  Traced(reader, command);
}

void TextBlock(Reader& reader, const Command& command) {
  Field& field = reader.format.field;
  field.block = true;
  if (!command.Arg(0).empty()) field.orientation = UpperChar(command.Arg(0)[0]);
  field.blockWidth = Number(command.Arg(1), 0);
  field.blockHeight = Number(command.Arg(2), 0);
  field.blockLines = 9999;
  Traced(reader, command);
}

void FieldReverse(Reader& reader, const Command& command) {
  reader.format.field.reverse = true;
  Traced(reader, command);
}

}  // namespace quintara::render::zpl
