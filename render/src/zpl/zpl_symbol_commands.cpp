// The commands that give a field what it draws: a barcode, a shape, a
// graphic in the field (^GF) or stored in the job (~DG) and recalled by
// name (^XG, ^IM).
#include <algorithm>
#include <cstdint>

#include "core/text_args.h"
#include "zpl/zpl_commands.h"

namespace quintara::render::zpl {
namespace {

// A graphic is kept to at most a page's dots.
int MaxGraphicRows(int bytesPerRow) {
  return static_cast<int>(
      std::min<std::int64_t>(kMaxPageHeight, kMaxPageDots / 8 / std::max(1, bytesPerRow)));
}

// A stored graphic's name, the device letter and extension dropped.
std::string GraphicName(std::string_view name) {
  std::string key = Upper(name);
  if (auto colon = key.find(':'); colon != std::string::npos) key = key.substr(colon + 1);
  if (auto dot = key.find('.'); dot != std::string::npos) key = key.substr(0, dot);
  return key;
}

// The symbol's command and parameters, drawn at the field's end.
void SetSymbol(Field& field, FieldKind kind, const Command& command) {
  field.kind = kind;
  field.command = command.token.name;
  field.args.assign(command.args.begin(), command.args.end());
}

}  // namespace

void BarcodeField(Reader& reader, const Command& command) {
  SetSymbol(reader.format.field, FieldKind::kBarcode, command);
  Traced(reader, command);
}

void Shape(Reader& reader, const Command& command) {
  const std::string_view name = command.token.name;
  Field& field = reader.format.field;
  SetSymbol(field,
            name == "GB"   ? FieldKind::kBox
            : name == "GC" ? FieldKind::kCircle
            : name == "GE" ? FieldKind::kEllipse
            : name == "GD" ? FieldKind::kDiagonal
                           : FieldKind::kSymbol,
            command);
  if (field.offset == 0) field.offset = command.start();
  Traced(reader, command);
}

void GraphicField(Reader& reader, const Command& command) {
  // ^GFa,b,c,d,data: format, data bytes, total bytes, bytes per row.
  Session& session = reader.session;
  const std::size_t start = command.start();
  const GraphicHead& head = command.token.graphic;
  if (!head.complete) return session.Note(start, "^GF", "truncated or malformed head");
  if (head.cut) session.Note(start, "^GF", "truncated: the job ends inside its data");
  Field& field = reader.format.field;
  field.kind = FieldKind::kGraphic;
  if (field.offset == 0) field.offset = start;
  // Run-length data can ask for a page of dots in a few bytes: decoding is
  // drawing work, within the page's budget.
  if (!session.MayDraw(start, "^GF")) {
    field.graphic.reset();
    return;
  }
  std::string note;
  field.graphic = std::make_shared<const Bitmap>(
      DecodeGraphic(head.format, command.token.params, head.bytesPerRow, head.totalBytes,
                    MaxGraphicRows(head.bytesPerRow), note));
  if (!note.empty()) session.Note(start, "^GF", note);
  session.AddImage(start, field.x, field.y, *field.graphic);
  session.Trace(start, "^GF", [&] {
    return std::string(1, head.format) + ", " + std::to_string(field.graphic->width()) + " x " +
           std::to_string(field.graphic->height()) + " dots";
  });
}

void DownloadGraphic(Reader& reader, const Command& command) {
  // ~DGname,total bytes,bytes per row,hex data
  Session& session = reader.session;
  const std::size_t start = command.start();
  const char delimiter = reader.lexer.delimiter();
  const std::string_view params = command.token.params;
  const auto a = SplitArgs(params, delimiter, false);
  if (a.size() < 4) return session.Note(start, "~DG", "malformed");
  const std::string key = GraphicName(a[0]);
  const std::size_t dataStart =
      params.find(delimiter, params.find(delimiter, params.find(delimiter) + 1) + 1) + 1;
  if (!session.MayDraw(start, "~DG")) return;
  std::string note;
  Bitmap graphic =
      DecodeGraphic('A', params.substr(std::min(dataStart, params.size())), Number(a[2], 0),
                    std::max(0, Number(a[1], 0)), MaxGraphicRows(Number(a[2], 0)), note);
  if (!note.empty()) session.Note(start, "~DG", note);
  // The graphics stored hold at most a page's dots in all.
  auto& graphics = reader.format.graphics;
  std::int64_t stored = std::int64_t{graphic.width()} * graphic.height();
  for (const auto& [name, kept] : graphics)
    if (name != key) stored += std::int64_t{kept->width()} * kept->height();
  if (stored > kMaxPageDots) {
    session.Note(
        start, "~DG",
        "graphics stored past " + std::to_string(kMaxPageDots) + " dots in all: not stored");
    return;
  }
  graphics[key] = std::make_shared<const Bitmap>(std::move(graphic));
  session.Trace(start, "~DG", [&] { return "store graphic " + key; });
}

void RecallGraphic(Reader& reader, const Command& command) {
  const std::string key = GraphicName(command.Arg(0));
  const auto found = reader.format.graphics.find(key);
  if (found == reader.format.graphics.end())
    return reader.session.Note(command.start(), command.label,
                               "graphic " + key + " not stored in this job");
  Field& field = reader.format.field;
  field.kind = FieldKind::kGraphic;
  field.graphic = found->second;
  field.magnifyX = std::clamp(Number(command.Arg(1), 1), 1, 10);
  field.magnifyY = std::clamp(Number(command.Arg(2), 1), 1, 10);
  Traced(reader, command);
}

}  // namespace quintara::render::zpl
