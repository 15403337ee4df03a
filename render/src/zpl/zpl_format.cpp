// A ZPL label format: its start and end (the page printed as far as it was
// drawn), the end of a job inside one, and the field's end, which draws it
// by its kind. A field's origin (^FO) is the top left of its turned box;
// ^FT puts text by its baseline and barcodes by the bottom of their bars.
#include "zpl/zpl_format.h"

#include <cctype>

#include "core/symbols.h"
#include "core/text_args.h"

namespace quintara::render::zpl {

char FlagArg(const std::vector<std::string>& args, std::size_t i, char fallback) {
  if (i >= args.size() || args[i].empty()) return fallback;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(args[i][0])));
}

int IntArg(const std::vector<std::string>& args, std::size_t i, int fallback) {
  if (i >= args.size() || Trim(args[i]).empty()) return fallback;
  return Number(args[i], fallback);
}

Format::Format(Session& session) : page(session, "CP850", "^CI28"), session_(session) {}

// 0 stands for a field that names no orientation and takes the format's default. N is a choice of
// its own and stays unturned even when the default is R.
int Format::Turns(char orientation) const {
  switch (orientation == 0 ? defaultOrientation : orientation) {
    case 'R': return 1;
    case 'I': return 2;
    case 'B': return 3;
    default: return 0;
  }
}

void Format::Start(std::size_t offset) {
  (void)offset;
  inFormat_ = true;
  copies = 1;
  keepFilled = filling = false;
  filled.clear();
  page.Drop();
  field = Field{};
}

void Format::End(std::size_t offset, bool print) {
  FinishOpenField();
  if (print && page.drawn()) page.PrintCopies(offset, copies, "^PQ");
  inFormat_ = false;
  page.Drop();
  field = Field{};
}

void Format::Finish(std::size_t offset, bool cutShort) {
  page.Finish(offset, inFormat_ && (page.drawn() || field.kind != FieldKind::kNone), cutShort,
              {.cutShort = "the job ends inside a format: drawn as far as it goes",
               .unprinted = "a format without ^XZ is not printed"},
              [&] { End(offset); });
}

render::Put Format::FieldPut() const {
  return (field.reverse || reversePrint) ? render::Put::kXor : render::Put::kOr;
}

void Format::Put(const Bitmap& drawn, int turns, int anchorX, int anchorY, bool byBaseline) {
  if (byBaseline)
    return page.Place(field.offset, drawn, turns, anchorX, anchorY, OriginX(), OriginY(),
                      FieldPut());
  DrawTurnedAt(page.DrawOn(field.offset), drawn, turns, OriginX(), OriginY(), FieldPut());
}

void Format::FinishField() {
  if (field.number >= 0 && keepFilled && !filling) {
    // The recalling format's data for a stored field: kept, not drawn here.
    if (field.hasData) filled[field.number] = field.data;
    field = Field{};
    return;
  }
  if (field.number >= 0 && filling) {
    const auto fill = filled.find(field.number);
    if (fill != filled.end()) {
      field.data = fill->second;
      field.hasData = true;
      if (field.kind == FieldKind::kNone) field.kind = FieldKind::kText;
    }
  }
  const bool content = field.hasData || field.kind != FieldKind::kNone;
  if (content && !page.MayDraw(field.offset, FieldName())) {
    // Not drawn, but the label is still printed with what it has.
    field = Field{};
    return;
  }
  switch (field.kind) {
    case FieldKind::kBarcode: DrawBarcodeField(); break;
    case FieldKind::kBox:
    case FieldKind::kCircle:
    case FieldKind::kEllipse:
    case FieldKind::kDiagonal:
    case FieldKind::kSymbol: DrawShape(); break;
    case FieldKind::kGraphic: DrawGraphic(); break;
    case FieldKind::kText:
    case FieldKind::kNone:
      if (field.hasData) DrawText();
      break;
  }
  // The font and orientation of ^A last for the field only; the rest of
  // the format keeps its defaults.
  field = Field{};
}

std::string Format::FieldName() const {
  if (!field.command.empty()) return "^" + field.command;
  if (field.kind == FieldKind::kGraphic) return "^GF";
  return "^FD";
}
}  // namespace quintara::render::zpl
