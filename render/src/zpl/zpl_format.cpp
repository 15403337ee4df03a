// A ZPL label format: its canvas, made when a field is first drawn, the
// format's start and end (the page printed, inverted or mirrored), and the
// field's end, which draws it by its kind. A field's origin (^FO) is the top
// left of its turned box; ^FT puts text by its baseline and barcodes by the
// bottom of their bars. ^LH adds, ^LS shifts left, ^LT moves down.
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

Format::Format(Session& session) : session_(session) {}

int Format::Turns(char orientation) const {
  switch (orientation == 0 ? defaultOrientation : orientation) {
    case 'R': return 1;
    case 'I': return 2;
    case 'B': return 3;
    default: return 0;
  }
}

Bitmap& Format::Canvas(std::size_t offset) {
  if (canvas_.empty()) {
    const int w = width > 0 ? width : session_.media().labelWidth;
    const int h = length > 0 ? length : session_.media().labelHeight;
    canvas_ = session_.NewCanvas(w, h, offset);
  }
  return canvas_;
}

void Format::Start(std::size_t offset) {
  (void)offset;
  inFormat_ = true;
  drawn_ = false;
  canvas_ = Bitmap();
  field = Field{};
}

void Format::End(std::size_t offset) {
  if (field.kind != FieldKind::kNone || field.hasData) FinishField();
  if (drawn_ && !session_.PageKept()) {
    session_.EmitPage(Bitmap(), 0, offset);  // counted, not made
  } else if (drawn_) {
    Bitmap& canvas = Canvas(offset);
    Bitmap out = invert ? Rotate(canvas, 2) : canvas;
    if (mirror) out = Mirror(out);
    session_.EmitPage(out, out.height(), offset);
  }
  inFormat_ = false;
  drawn_ = false;
  canvas_ = Bitmap();
  field = Field{};
}

void Format::Finish(std::size_t offset, bool cutShort) {
  if (!inFormat_ || (!drawn_ && field.kind == FieldKind::kNone)) return;
  if (cutShort) {
    session_.Note(offset, "end of job", "the job ends inside a format: drawn as far as it goes");
    End(offset);
    return;
  }
  session_.Note(offset, "end of job", "a format without ^XZ is not printed");
}

std::u32string Format::Decode(const std::string& bytes) {
  return session_.codePages().Decode(bytes, codePage, "CP850");
}

void Format::Origin(int turns, std::int64_t width, std::int64_t height, std::int64_t anchorX,
                    std::int64_t anchorY, bool byBaseline, std::int64_t& fieldLeft,
                    std::int64_t& fieldTop) const {
  const std::int64_t x = homeX + field.x - shift, y = homeY + field.y + top;
  if (byBaseline) {
    TurnedOrigin(width, height, turns, anchorX, anchorY, x, y, fieldLeft, fieldTop);
  } else {
    // ^FO: the turned field's top-left.
    fieldLeft = x;
    fieldTop = y;
  }
}

render::Put Format::FieldPut() const {
  return (field.reverse || reversePrint) ? render::Put::kXor : render::Put::kOr;
}

void Format::Put(const Bitmap& drawn, int turns, int anchorX, int anchorY, bool byBaseline) {
  Bitmap& canvas = Canvas(field.offset);
  std::int64_t left, turnedTop;
  Origin(turns, drawn.width(), drawn.height(), anchorX, anchorY, byBaseline, left, turnedTop);
  DrawTurnedAt(canvas, drawn, turns, left, turnedTop, FieldPut());
  drawn_ = true;
}

void Format::FinishField() {
  const bool content = field.hasData || field.kind != FieldKind::kNone;
  if (content && !session_.MayDraw(field.offset, FieldName())) {
    // Not drawn, but the label is still printed with what it has.
    drawn_ = true;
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
